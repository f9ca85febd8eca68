// A drive program's global variables: the bytes of their element and allocation requests, their
// description files and exchange blocks, and the list that holds them.
#include "quorvance/merrix/programming/ZRVariable.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRVarOptions.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVarValueIndexSelection.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace unit_ZRVariableTest {

namespace {

using namespace merrix;
using Bytes = std::vector<uint8_t>;

// A variable as "Insert Variable..." makes it, not yet stored.
std::unique_ptr<ZRVariable> Made(const std::string& name, int32_t size, const char* type) {
    auto variable = std::make_unique<ZRVariable>();
    variable->Init();
    variable->GetName().SetValue(name);
    variable->GetSizeAttribute()->SetValue(size);
    variable->GetTypeSelection()->SetAsString(type);
    return variable;
}

// The list under a drive at the root of the drive's file system (path empty), on line.
class VariablesOnLine : public testing::Test {
protected:
    // The factory is set before the list is used and the calls are reset last, so a test counts
    // only what it causes itself, not what attaching the list sent.
    VariablesOnLine() {
        ZRObject::SetFactory(&factory);
        list.Init();
        list.Attach(&device, -1);
        // Low byte first, the four bytes are 0x3FC00000. The reply does not depend on the index,
        // so an element read as a float gets 1.5 whichever it is.
        storage.serviceReplies[variable::svc::kReadElement] = {0, 0, 0xC0, 0x3F}; // 1.5f
        storage.ResetCalls();
    }
    // The factory pointer is static while the factory is a member of the fixture, so it must be
    // cleared before the member goes.
    ~VariablesOnLine() override { ZRObject::SetFactory(nullptr); }

    ZRVariable* Add(std::unique_ptr<ZRVariable> variable) {
        // The pointer is taken before the move, which empties the unique_ptr. The list owns the
        // variable from then on, so the result is valid only while the list keeps it.
        ZRVariable* kept = variable.get();
        list.AddChild(std::move(variable), true);
        return kept;
    }

    // Members are destroyed in reverse order: the list goes first, while the device and storage it
    // was attached to still exist.
    ZRMasterFactory factory;
    FakeStorage storage;
    TestDevice device{&storage, false};
    ZRVariablesList list;
};

} // namespace

// An index up to 254 takes one byte. From 255 on, a byte of 255 comes first and the index follows
// in four bytes, low byte first, so 255 becomes 255, 255, 0, 0, 0. Then comes the type and, in a
// write, the value in four bytes. A fraction is cut off for an integer: 7.9 is sent as 7.
TEST(ZRVarValue, ElementRequestsCarryTheIndexTypeAndValue) {
    // No drive is needed, since the requests are composed here and not sent.
    ZRDevice* device = nullptr;
    const struct {
        int32_t type, index;
        double value;
        Bytes read, write;
    } cases[] = {
        {variable::kLongType, 254, 7.9, {254, 1}, {254, 1, 7, 0, 0, 0}},
        {variable::kLongType,
         255,
         -1,
         {255, 255, 0, 0, 0, 1},
         {255, 255, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {variable::kFloatType, 0, 1.5, {0, 2}, {0, 2, 0, 0, 0xC0, 0x3F}},
        // Beyond 32 bits an integer is held at its end, not wrapped into another value.
        {variable::kLongType, 1, 1e12, {1, 1}, {1, 1, 0xFF, 0xFF, 0xFF, 0x7F}},
        {variable::kLongType, 1, -1e12, {1, 1}, {1, 1, 0, 0, 0, 0x80}},
    };
    for (const auto& c : cases) {
        ZRVarValue element(device, c.type, c.index);
        // Without a value the request is a read; with a pointer to one it is the write, which
        // begins with the same bytes.
        EXPECT_EQ(element.RequestData(nullptr), c.read) << c.index;
        EXPECT_EQ(element.RequestData(&c.value), c.write) << c.value;
    }
    // An allocation puts the type first and then the size, written in the same short or long form
    // as an index: 300 is 44 + 1 * 256, hence 255, 44, 1, 0, 0.
    EXPECT_EQ(ZRVariable::AllocateData(variable::kFloatType, 254), (Bytes{2, 254}));
    EXPECT_EQ(ZRVariable::AllocateData(variable::kLongType, 300), (Bytes{1, 255, 44, 1, 0, 0}));
}

// The format picks the number base for an integer and does not matter to a float: 2.5 is accepted
// as hexadecimal. A decimal text may have a tail, so 12abc gives 12, but a bad hexadecimal digit
// refuses the whole text. Values out of range are held at the limit of the type, 2147483647 for a
// long and about 3.40282E+38 either way for a float.
TEST(ZRVarValue, TextsFollowTheElementsTypeAndFormat) {
    ZRDevice* device = nullptr;
    ZRVarValue integer(device, variable::kLongType, 0);
    ZRVarValue real(device, variable::kFloatType, 0);
    const struct {
        ZRVarValue* element;
        const char* text;
        int format;
        const char* shown; // null: refused with "Invalid Entry"
    } cases[] = {
        {&integer, "0x7F", ZRAttribute::Hexadecimal, "127"},
        {&integer, "12abc", ZRAttribute::Decimal, "12"},
        {&integer, "101", ZRAttribute::Binary, "5"},
        {&integer, "99999999999", ZRAttribute::Hexadecimal, "2147483647"},
        {&integer, "1e12", ZRAttribute::Decimal, "2147483647"},
        {&integer, "abc", ZRAttribute::Decimal, nullptr},
        {&integer, "0x7G", ZRAttribute::Hexadecimal, nullptr},
        {&real, "2.5", ZRAttribute::Hexadecimal, "2.5"},
        {&real, "1e300", ZRAttribute::Decimal, "3.40282E+38"},
        {&real, "-1e300", ZRAttribute::Decimal, "-3.40282E+38"},
    };
    for (const auto& c : cases) {
        // The rows share two elements, so a refused text must leave what the row before it set:
        // "abc" still shows 2147483647 from the 1e12 row.
        const std::string before = c.element->GetAsString();
        ModalScript modals;
        if (!c.shown)
            modals.ExpectMessage("Invalid Entry", platform::core::IDOK);
        c.element->SetFormattedString(c.text, c.format);
        EXPECT_EQ(c.element->GetAsString(), c.shown ? c.shown : before) << c.text;
    }
    // A negative integer is shown in hexadecimal as its 32-bit two's complement.
    integer.SetValue(-1);
    EXPECT_EQ(integer.GetFormattedString(ZRAttribute::Hexadecimal), "0xFFFFFFFF");
}

TEST(ZRVarValueIndexSelection, AChoiceTheOptionsRejectKeepsTheCurrentOne) {
    ZRDevice* device = nullptr;
    ZRVarValue element(device, variable::kLongType, 0);
    ZRObject owner;
    ZRVarValueIndexSelection selection(device);
    auto options = std::make_unique<ZRVarOptions>(&owner, &element, 0);
    options->Add(125, "125K");
    options->Add(250, "250K");
    selection.SetOptions(std::move(options));
    // The selection's value is the position of the choice, counted from 0, not the number behind
    // it: 1 stands for 250K. Position 7 is past the two choices and is turned down below.
    ASSERT_TRUE(selection.SetValue(1));
    EXPECT_FALSE(selection.SetValue(7));
    EXPECT_EQ(selection.GetValue(), 1);
    EXPECT_EQ(selection.GetAsString(), "250K");
}

// Options whose read fails with an error of the storage, and that count the choices written.
class FailingOptions : public ZRVarOptions {
public:
    using ZRVarOptions::ZRVarOptions;
    // The error text becomes part of the message the user sees, so the rows below repeat it word
    // for word.
    bool ReadValue(ZRStorage*, int, int, int, int&) override { throw ZRError(1, "Data doesn't exist"); }
    bool WriteValue(ZRStorage*, int, int, int, int index) override {
        // What is recorded is the position of the choice, so a saved 250K appears as 1.
        written.push_back(index);
        return true;
    }
    std::vector<int> written;
};

// A choice that cannot be read: off line the error is shown and the choice saved; on line the user
// is asked whether to save it (Yes) or to read the parameter no more (No).
TEST(ZRVarValueIndexSelection, AReadErrorIsShownOffLineAndAsksOnLine) {
    const struct {
        bool offLine;
        const char* name;
        const char* message;
        int answer;
        bool result, saved, readable;
    } cases[] = {
        {true, "Baud Rate", "Baud Rate: Data doesn't exist", platform::core::IDOK, false, true, true},
        {false, "Baud Rate", "Baud Rate: Data doesn't exist\nDo you want to save this parameter?",
         platform::core::IDYES, true, true, true},
        {false, "", "Data doesn't exist\nDo you want to save this parameter?", platform::core::IDNO, false,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FakeStorage storage;
        TestDevice drive{&storage, c.offLine};
        ZRDevice* device = &drive;
        ZRObject owner;
        ZRVarValue element(device, variable::kLongType, 0);
        ZRVarValueIndexSelection selection(device);
        auto options = std::make_unique<FailingOptions>(&owner, &element, 0);
        options->Add(125, "125K");
        options->Add(250, "250K");
        // The selection takes the options over, so this pointer is the way to look at the written
        // choices afterwards. It holds as long as the selection does.
        FailingOptions* kept = options.get();
        selection.SetObject(&owner);
        selection.SetOptions(std::move(options));
        // Setting the choice at this point writes nothing: the row answered with No expects an
        // empty record. A 1 found there after the refresh therefore comes from the saving.
        selection.SetValue(1);
        // With an empty name the message starts with the error itself, without the colon.
        selection.SetName(c.name);
        selection.Define(variable::kElement);
        {
            ModalScript script;
            script.Expect(platform::core::ModalKind::MessageBox, {}, [&c](platform::core::ModalRequest& r) {
                EXPECT_EQ(r.text, c.message);
                return c.answer;
            });
            // Off line the refresh reports failure even though the choice was saved. On line it
            // succeeds if the user saves; a No writes nothing and leaves the selection unreadable.
            EXPECT_EQ(selection.Refresh(false), c.result);
        }
        EXPECT_EQ(kept->written, c.saved ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(selection.IsReadable(), c.readable);
        EXPECT_EQ(selection.GetValue(), 1);
    }
}

// A record in the file is the element's index in two bytes, high byte first, then the text and a
// line feed. That is the opposite byte order to the requests sent to the drive. Elements without a
// description get no record: 1 and 2 are absent from the expected bytes.
TEST(ZRVariable, DescriptionsGoToTheFileAndComeBackSkippingStrangeRecords) {
    auto variable = Made("Gains", 4, "Long");
    FakeStorage storage;
    TestDevice device{&storage, false};
    // Create gives the variable its elements and the instance number that names its file, so both
    // are used only after it.
    variable->Create(&device);
    variable->GetElement(0)->SetDescription("first");
    variable->GetElement(3)->SetDescription("forth");
    variable->SaveDescriptions();
    // This variable is in no list, so its file has no directory in front; under the list the path
    // starts with Arrays/.
    const std::string path = std::to_string(variable->GetInstance()) + ".dsc";
    const Bytes expected{0, 0, 'f', 'i', 'r', 's', 't', 10, 0, 3, 'f', 'o', 'r', 't', 'h', 10};
    EXPECT_EQ(storage.files[path], expected);

    // A record of an element the variable lacks (index 9), and an empty one.
    storage.files[path] = {0, 9, 'x', 10, 0, 1, 10, 0, 2, 'o', 'k', 10};
    auto again = std::make_unique<ZRVariable>();
    again->Init();
    // Attach learns the size and type from the drive, not from the new object, which was told
    // neither. These two values are what give it four elements.
    storage.longs[{kVariableType, variable->GetInstance(), variable::kSize}] = 4;
    storage.longs[{kVariableType, variable->GetInstance(), variable::kType}] = variable::kLongType;
    again->Attach(&device, variable->GetInstance());
    ASSERT_EQ(again->GetElementCount(), 4u);
    EXPECT_EQ(again->GetElement(1)->GetDescription(), "");
    // The record for element 2 comes last, so it is found only if the reader skips the strange
    // record up to its line feed and goes on after the empty one.
    EXPECT_EQ(again->GetElement(2)->GetDescription(), "ok");
}

TEST(ZRVariable, AnExchangeBlockComesBackAndABrokenOneIsRefused) {
    auto source = Made("Pair", 2, "Long");
    // The block gives the source its two elements, both 0, so that values can be set before the
    // export. Type:0 is the position of Long in the type selection; the request to the drive uses
    // another code, 1 for the same type.
    std::istringstream block(
        "BeginAttributes:\nEndAttributes:\nBeginChildren:\nEndChildren:\nBeginVariableData:\n"
        "Size:2\nType:0\n0:0\n1:0\nEndVariableData:\n");
    // The import version is static and so shared by every object; the end of the test sets it to
    // 1.0 again.
    ZRObject::SetImportVersion(2.0f);
    ASSERT_TRUE(source->Import(block));
    source->GetElement(0)->SetValue(5);
    source->GetElement(1)->SetValue(-1);
    std::ostringstream out;
    source->Export(out);
    const std::string text = out.str();
    // Only the variable's own section is compared, as the export also writes the sections for
    // attributes and children around it.
    EXPECT_NE(text.find("BeginVariableData:\nSize:2\nType:0\n0:5\n1:-1\nEndVariableData:\n"),
              std::string::npos)
        << text;

    // The copy is given no size, type or name, so whatever it has after the import came from the
    // text.
    auto copy = std::make_unique<ZRVariable>();
    copy->Init();
    std::istringstream in(text);
    EXPECT_TRUE(copy->Import(in));
    ASSERT_EQ(copy->GetElementCount(), 2u);
    EXPECT_EQ(copy->GetElement(1)->GetAsString(), "-1");
    EXPECT_EQ(copy->GetTypeSelection()->GetAsString(), "Long");

    // A size no variable has is refused before anything is made.
    for (const char* size : {"-5", "4000000000", "99999999"}) {
        // The three sizes fail in different ways: one is negative, 4000000000 does not fit a
        // signed 32-bit integer, and 99999999 does fit but is still too large for a variable.
        // Replacing six characters swaps exactly "Size:2" and leaves the rest of the block valid.
        std::string broken = text;
        broken.replace(broken.find("Size:2"), 6, std::string("Size:") + size);
        auto refused = std::make_unique<ZRVariable>();
        refused->Init();
        std::istringstream bad(broken);
        ModalScript modals;
        modals.ExpectMessage("Import file is corrupted. Unable to complete import.", platform::core::IDOK);
        EXPECT_FALSE(refused->Import(bad)) << size;
        EXPECT_EQ(refused->GetElementCount(), 0u) << size;
    }
    ZRObject::SetImportVersion(1.0f);
}

TEST_F(VariablesOnLine, ANewVariableIsAllocatedAndAFailedAllocationSaysSo) {
    ZRVariable* speeds = Add(Made("Speeds", 300, "Float"));
    // One allocation and 300 element writes make 301 calls. The count is exact because the fixture
    // cleared the calls made while attaching.
    ASSERT_EQ(storage.serviceCalls.size(), 1u + 300u) << "the allocation, then each element written";
    EXPECT_EQ(storage.serviceCalls[0].service, variable::svc::kAllocate);
    EXPECT_EQ(storage.serviceCalls[0].data, (Bytes{2, 255, 44, 1, 0, 0}));
    EXPECT_EQ(speeds->GetElementCount(), 300u);
    // The description file is made along with the variable, even though no element has a
    // description yet.
    EXPECT_TRUE(storage.files.count("Arrays/" + std::to_string(speeds->GetInstance()) + ".dsc"));
    EXPECT_EQ(speeds->GetPath(), "Arrays");

    // What the drive answers for the array it made and could not fill.
    storage.longs[{kVariableType, speeds->GetInstance() + 1, variable::kSize}] = 0;
    // The next service call is the allocation of the new variable, so that is the one to fail. Two
    // messages must follow in this order: the drive's own reason, then the name of the variable
    // that got no memory.
    storage.FailNext(ZRError(-12, "no room"), "InvokeService");
    ModalScript modals;
    modals.ExpectMessage("no room", platform::core::IDOK);
    modals.ExpectMessage("Failed to allocate memory for Global Variable: Big", platform::core::IDOK);
    // The variable stays in the list after the failure. It asked for 100 elements but follows the
    // size the drive reports, 0, and so has none.
    ZRVariable* big = Add(Made("Big", 100, "Long"));
    EXPECT_EQ(big->GetElementCount(), 0u);
}

TEST_F(VariablesOnLine, TheListAttachesEachArrayOfTheDrive) {
    // The arrays are put straight into the storage, as if they were in the drive before the
    // program connected. Instance 3 is given no description file on purpose.
    for (int32_t instance : {3, 7}) {
        storage.objects.insert({kVariableType, instance});
        storage.strings[{kVariableType, instance, attr::kName}] = "V" + std::to_string(instance);
        storage.longs[{kVariableType, instance, variable::kSize}] = 1;
        storage.longs[{kVariableType, instance, variable::kType}] = variable::kFloatType;
    }
    storage.files["Arrays/7.dsc"] = {0, 0, 'h', 'i', 10};
    // The fixture's list was attached while the drive was still empty, so a new one is needed to
    // find the two arrays.
    ZRVariablesList fresh;
    fresh.Init();
    fresh.Attach(&device, -1);
    ASSERT_EQ(fresh.GetChildren().size(), 2u);
    auto* seven = dynamic_cast<ZRVariable*>(fresh.GetChildren()[1]);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->GetName().GetValue(), "V7");
    ASSERT_EQ(seven->GetElementCount(), 1u);
    EXPECT_EQ(seven->GetElement(0)->GetName(), "Value");
    EXPECT_EQ(seven->GetElement(0)->GetDescription(), "hi");
    // The description came with attaching, while the value is read here, through the reply the
    // fixture prepared.
    EXPECT_TRUE(seven->GetElement(0)->Refresh(false));
    EXPECT_EQ(seven->GetElement(0)->GetAsString(), "1.5");
    // The one without a description file gets an empty one.
    EXPECT_EQ(storage.files["Arrays/3.dsc"], Bytes{});

    // Both arrays are still in the storage, so the empty list at the end comes from the failed
    // query alone. The message joins a fixed first line with the text of the error.
    storage.FailNext(ZRError(-2, "link down"), "GetInstanceList");
    ModalScript modals;
    modals.ExpectMessage("Error reading the list of variables in the drive.\nlink down",
                         platform::core::IDOK);
    ZRVariablesList failed;
    failed.Init();
    failed.Attach(&device, -1);
    EXPECT_TRUE(failed.GetChildren().empty());
}

} // namespace unit_ZRVariableTest
