// The Merrix drive object: its children and values as made, a whole drive in a saved project, the
// on-line attach against a simulated drive, the fault log, and a copy that is cancelled part way.
#include "MerrixCatalogue.h"
#include "PyrraStorageFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRDeviceNetMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/ZRResetPeaksMerrix.h"
#include "quorvance/merrix/ZRSequencerFrame.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "quorvance/shell/ZRMonitor.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/ProjectDb.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace unit_ZRPyrraTest {

namespace {

using namespace merrix;
using pyrratest::Bytes;
using pyrratest::Text;
using wiresim::MerrixDriveSim;
using Strings = std::vector<std::string>;

// The program's factory over the Merrix family, installed for the test's lifetime.
class Factory {
public:
    // The families are registered before the master factory is made over them, and SetFactory
    // comes last, when the factory is complete. ZRObject holds it statically, so a test that makes
    // objects needs a Factory alive first.
    Factory() {
        RegisterMerrix(m_families);
        m_factory = std::make_unique<ZRMasterFactory>(m_families);
        ZRObject::SetFactory(m_factory.get());
    }
    // The destructor body runs before the members are destroyed, so ZRObject lets go of the
    // pointer while the factory still exists.
    ~Factory() { ZRObject::SetFactory(nullptr); }
    ZRFactory* Get() const { return m_factory.get(); }

private:
    // Declared before m_factory and so destroyed after it, which keeps the registry alive as long
    // as the factory made over it.
    ZRFamilyRegistry m_families;
    std::unique_ptr<ZRMasterFactory> m_factory;
};

// Without a name the drive keeps what Init gave it. The attach and import tests use this form, so
// a name such as "Press" found later must have come from the stored data.
std::unique_ptr<ZRPyrra> MadeDrive(const std::string& name = {}) {
    auto drive = std::make_unique<ZRPyrra>();
    drive->Init();
    if (!name.empty())
        drive->GetName().SetValue(name);
    return drive;
}

// A variable of the drive's list, made as "Insert Variable..." makes it.
ZRVariable* AddVariable(ZRPyrra& drive, const std::string& name, int32_t size, const char* type = "Long") {
    // Name, size and type are set before the variable joins the list. The list owns it from then
    // on, and the returned pointer is good only while the list keeps the variable.
    auto variable = std::make_unique<ZRVariable>();
    variable->Init();
    variable->GetName().SetValue(name);
    variable->GetSizeAttribute()->SetValue(size);
    variable->GetTypeSelection()->SetAsString(type);
    ZRVariable* kept = variable.get();
    drive.GetGlobalVariables()->AddChild(std::move(variable), true);
    return kept;
}

// Every stored property of the tree, "path/name=text", depth first.
void CollectTexts(ZRObject& object, const std::string& path, Strings& texts) {
    // The root's own name is not part of the path: a drive named "Press" gives "/Name=Press", and
    // the values of its motion object start with "/Motion/". Trees of drives with different names
    // can thus be compared line by line. Properties with kNoAttribute have no stored value and are
    // left out.
    for (ZRAttribute* a : object.GetProperties()) {
        if (a->GetAttribute() == ZRObject::kNoAttribute)
            continue;
        // The value is refreshed before its text is taken, since an attached object may not have
        // read it yet.
        a->Refresh(false);
        texts.push_back(path + "/" + a->GetName() + "=" + a->GetAsString());
    }
    for (ZRObject* child : object.GetChildren())
        CollectTexts(*child, path + "/" + child->GetName().GetValue(), texts);
}

Strings TreeTexts(ZRObject& object) {
    Strings texts;
    CollectTexts(object, "", texts);
    return texts;
}

// Every writable stored value but the names set to another value of its own kind.
void ChangeValues(ZRObject& object) {
    // Names are passed over because TreeTexts builds its paths from them and the tests find
    // children by them.
    for (ZRAttribute* a : object.GetProperties()) {
        if (a->GetAttribute() == ZRObject::kNoAttribute || a->GetAttribute() == attr::kName ||
            !a->IsWritable())
            continue;
        std::string other;
        // The loop does not stop at the first match, so the last option that is neither the
        // present one nor the invalid text is taken. With no such option "other" stays empty and
        // the value is kept.
        if (auto* selection = dynamic_cast<ZRIndexSelection*>(a)) {
            for (const std::string& text : selection->GetOptions()->GetStrings())
                if (text != a->GetAsString() && text != ZROptions::InvalidText)
                    other = text;
        } else if (dynamic_cast<ZRValAttribute*>(a)) {
            // Starts from 7 and moves just inside the limits when 7 lies outside them: a maximum
            // of 5 gives 4, a minimum of 100 gives 101.
            double value = 7;
            if (value > a->GetMax())
                value = a->GetMax() - 1;
            if (value < a->GetMin())
                value = a->GetMin() + 1;
            other = platform::core::Format("%g", value);
        } else if (dynamic_cast<ZRStringAttribute*>(a)) {
            other = "X" + a->GetAsString();
        }
        // An attribute of none of the three kinds, or a selection without a second choice, arrives
        // here with an empty text and keeps its value.
        if (!other.empty())
            a->SetAsString(other);
    }
    for (ZRObject* child : object.GetChildren())
        ChangeValues(*child);
}

} // namespace

// Looks at a drive that has had Init but neither Create nor Attach, so what is checked here is the
// state the other tests start from.
TEST(ZRPyrra, IsMadeWithItsChildrenInTreeOrderAndItsValues) {
    Factory factory;
    auto drive = MadeDrive();
    EXPECT_EQ(drive->GetClass(), kDriveType);
    EXPECT_EQ(drive->GetVersion(), 8u);
    EXPECT_EQ(drive->GetName().GetAttribute(), attr::kName);

    const struct {
        int32_t type;
        const char* name;
    } children[] = {
        {kMotionType, "Motion"},
        {kAxisType, "Tuning"},
        {kProgramsFolderType, "Programs"},
        {kEncodersType, "Encoders"},
        {kDigInBankType, "Digital Inputs"},
        {kDigOutBankType, "Digital Outputs"},
        {kAnaInBankType, "Analog Inputs"},
        {kAnaOutBankType, "Analog Outputs"},
        {kProjectsFolderType, "Archives"},
        {kFilesFolderType, "Files"},
        {kDriversFolderType, "Drivers"},
        {kVariablesListType, "Global Variables"},
        {kMotorType, "Motor"},
        {kScopeType, "Oscilloscope"},
        {kFaultsType, "Faults"},
        {kServiceInfoType, "Service Info"},
        {kSequencerFrameType, ""},
        {kSequencerFrameType, ""},
        {kSequencerFrameType, ""},
        {kSequencerFrameType, ""},
        {kMonitorType, "Monitor"},
        {kDriveSettingsType, ""},
    };
    // An assertion that ends the test, because the loop below indexes the drive's children by the
    // table and would run past the end of a shorter list.
    ASSERT_EQ(drive->GetChildren().size(), std::size(children));
    for (size_t i = 0; i < std::size(children); ++i) {
        ZRObject* child = drive->GetChildren()[i];
        EXPECT_EQ(child->GetClass(), children[i].type) << i;
        EXPECT_EQ(child->GetName().GetValue(), children[i].name) << i;
        EXPECT_EQ(child->GetParent(), drive.get());
    }
    // Frames are counted from 0 in the code and from 1 in the names the user sees.
    EXPECT_EQ(drive->GetFrame(3)->GetPeakLoad().GetName(), "Frame 4 Peak Load");
    EXPECT_EQ(drive->GetFrame(0)->GetLoad().GetName(), "Frame 1 Load");
    // The monitor refers to the drive's own reset object and has no second one.
    EXPECT_EQ(drive->GetMonitor()->GetResetPeaks(), drive->GetResetPeaks());

    // Commands: the five of an on-line drive, then the two it only lists; all disabled off line.
    Strings services;
    // Each command is noted as "service@first version", so "137@3" is service 137 from version 3
    // on. The order of the list is checked as well.
    for (ZRCommand* command : drive->GetCommands()) {
        services.push_back(std::to_string(command->GetService()) + "@" +
                           std::to_string(command->GetFirstVersion()));
        EXPECT_FALSE(command->GetEnabled()) << command->GetService();
    }
    EXPECT_EQ(services, (Strings{"128@0", "134@0", "131@0", "130@0", "136@0", "137@3", "135@3"}));
    EXPECT_EQ(drive->GetSavePowerUpValuesCommand()->GetService(), 128);
    EXPECT_EQ(drive->GetClearFaultsCommand()->GetService(), 134);

    Strings properties;
    for (ZRAttribute* a : drive->GetProperties())
        properties.push_back(a->GetName());
    EXPECT_EQ(properties, (Strings{"Name", "Digital I/O Type", "Digital Output State"}));
    ASSERT_EQ(drive->GetMiscAttributes().size(), 1u);
    EXPECT_EQ(drive->GetMiscAttributes()[0], drive->GetDriveType());
    EXPECT_EQ(drive->GetStatus().size(), 15u + 6u + 1u + 9u + 9u);
    for (ZRAttribute* a : drive->GetStatus())
        EXPECT_FALSE(a->IsWritable()) << a->GetName();
    // State, fault, versions, currents and the address are in no list.
    for (const char* unlisted : {"State", "Fault", "Firmware Version", "Peak Current", "Drive Address"}) {
        // Find reaches these attributes by name although block::FindAttribute, given the same
        // name, does not. Being in no list must not make them unreachable.
        ZRAttribute* a = drive->Find(unlisted);
        ASSERT_TRUE(a) << unlisted;
        EXPECT_EQ(block::FindAttribute(drive.get(), std::string(unlisted)), nullptr) << unlisted;
    }

    const struct {
        const char* name;
        const char* stored;
        const char* shown;
    } texts[] = {
        {"Service Clock", "3725", "1:02:05"},
        {"ASA Serial Number", "255", "0xff"},
    };
    // SetInternalAsString takes the stored form and GetAsString gives the shown one. The clock
    // counts seconds: 3725 is 1 * 3600 + 2 * 60 + 5, shown as 1:02:05. The serial number 255 is
    // shown in hexadecimal as 0xff.
    for (const auto& t : texts) {
        ZRAttribute* a = drive->Find(t.name);
        ASSERT_TRUE(a) << t.name;
        a->SetInternalAsString(t.stored);
        EXPECT_EQ(a->GetAsString(), t.shown) << t.name;
    }
    // Before any attach the drive type can be written. Attaching to a project hides it, and on
    // line the service info version decides.
    EXPECT_EQ(drive->GetDriveType()->GetValue(), 2);
    EXPECT_TRUE(drive->GetDriveType()->IsWritable());
}

// Fills a drive in one project, saves that under a path, reopens the saved file and attaches a
// fresh drive to the same instance. The two trees are then compared as texts.
TEST(ZRPyrra, AWholeDriveComesBackFromASavedProject) {
    Factory factory;
    merrix_test::Catalogue catalogue; // the motor's commutation choices
    TempDir saved;
    const std::string path = (saved.Path() / "drive.qdb").string();
    ProjectDb project;
    Strings expected;
    int32_t instance = 0;
    {
        // The inner scope destroys this drive before the database is closed. Only the texts in
        // "expected" and the instance number outlive it, so what is found later was read from the
        // file.
        auto drive = MadeDrive("Press");
        drive->Create(&project.device);
        instance = drive->GetInstance();
        ASSERT_GT(instance, 0);
        // The values are changed after Create, so they have to reach the project through an object
        // that is already stored. Left as Init made them, they would match in a fresh drive even
        // if nothing had been saved.
        ChangeValues(*drive);
        ZRVariable* gains = AddVariable(*drive, "Gains", 3);
        // Elements 0 and 2 get values and element 1 a description, so a shift by one index would
        // show in the checks below.
        gains->GetElement(0)->SetValue(5);
        gains->GetElement(2)->SetValue(-1);
        gains->GetElement(1)->SetDescription("middle");
        // Descriptions are kept in a file of their own, named after the variable's instance with
        // ".dsc", and are written by this call and not by SetDescription.
        gains->SaveDescriptions();
        auto program = std::make_unique<ZRProgram>();
        program->Init();
        program->GetName().SetValue("MAIN.EXE");
        // The zero byte in the middle and the 0xFF at the end show that the contents are kept as
        // bytes: treated as a C string they would end after 0x0A.
        program->GetContents() = {0x0A, 0x00, 0xFF};
        drive->GetPrograms()->AddChild(std::move(program), true);
        // Taken last, when the variable and the program are in the tree, so the comparison covers
        // them too.
        expected = TreeTexts(*drive);
        project.db->SaveDBAs(path);
    }
    // The working database is closed and the saved copy opened in its place. The same
    // project.device then serves the new drive.
    project.db->Close();
    project.db->OpenDB(path);

    auto drive = MadeDrive();
    drive->Attach(&project.device, instance);
    EXPECT_EQ(drive->GetName().GetValue(), "Press");
    EXPECT_EQ(drive->GetChildren().size(), 22u);
    EXPECT_EQ(TreeTexts(*drive), expected);
    // A positive instance means that the child is tied to an object in the project and was not
    // merely left over from Init.
    for (ZRObject* child : drive->GetChildren())
        EXPECT_GT(child->GetInstance(), 0) << child->GetName().GetValue();
    // Off line the drive shows neither its type nor an address.
    EXPECT_TRUE(drive->GetDriveType()->IsHidden());
    EXPECT_TRUE(drive->GetDriveAddress()->IsHidden());

    auto* gains = dynamic_cast<ZRVariable*>(drive->GetGlobalVariables()->FindChild("Gains"));
    ASSERT_TRUE(gains);
    ASSERT_EQ(gains->GetElementCount(), 3u);
    // The elements are read when they are shown.
    gains->Refresh();
    EXPECT_EQ(gains->GetElement(0)->GetAsString(), "5");
    EXPECT_EQ(gains->GetElement(2)->GetAsString(), "-1");
    EXPECT_EQ(gains->GetElement(1)->GetDescription(), "middle");
    EXPECT_EQ(gains->GetDescriptionFile()->GetName().GetValue(),
              std::to_string(gains->GetInstance()) + ".dsc");
    auto* program = dynamic_cast<ZRProgram*>(drive->GetPrograms()->FindChild("MAIN.EXE"));
    ASSERT_TRUE(program);
    // Like the elements above, the contents are asked for only after a Refresh.
    program->Refresh();
    EXPECT_EQ(program->GetContents(), (ZRFile::Bytes{0x0A, 0x00, 0xFF}));
    EXPECT_EQ(program->GetPathAttribute()->GetValue(), program->GetPath());
}

// Damages the links of a stored drive in two ways, with one child too many and with one that does
// not exist, and checks that an attach copes with both.
TEST(ZRPyrra, AProjectAttachesFourFramesAndDropsALinkThatNamesNothing) {
    Factory factory;
    ProjectDb project;
    auto made = MadeDrive("Press");
    made->Create(&project.device);
    const int32_t instance = made->GetInstance();
    std::vector<int32_t> frames;
    // The instances are noted while the first drive still exists. They later show that the drive
    // took back its own four frames and not the added one.
    for (int i = 0; i < ZRPyrra::kFrameCount; ++i)
        frames.push_back(made->GetFrame(i)->GetInstance());
    made.reset();

    // A fifth frame and a link to no object.
    int32_t fifth = 0;
    // Create returns an instance number, which is unique within a class, while a link is made with
    // the object's id. FindInstance turns the one into the other.
    ASSERT_TRUE(project.db->Create(kSequencerFrameType, fifth));
    int32_t fifthId = 0;
    ASSERT_TRUE(project.db->FindInstance(kSequencerFrameType, fifth, fifthId));
    project.db->AddChild(kDriveType, instance, fifthId);
    project.db->AddChild(kDriveType, instance, 987654);
    // Counted after both extra links are in, so the check at the end can tell how many of them the
    // attach removed.
    const size_t links = project.Links(kDriveType, instance).size();

    auto drive = MadeDrive();
    {
        // The script lives just as long as the attach, so the message has to appear during it.
        ModalScript modals;
        modals.ExpectMessage("Corrupted data file. Data may have been lost.", platform::core::IDOK);
        drive->Attach(&project.device, instance);
    }
    // The frames come back in their old order, and their attributes are named again by position,
    // from "Frame 1 Load" to "Frame 4 Load".
    for (int i = 0; i < ZRPyrra::kFrameCount; ++i) {
        EXPECT_EQ(drive->GetFrame(i)->GetInstance(), frames[static_cast<size_t>(i)]);
        EXPECT_EQ(drive->GetFrame(i)->GetLoad().GetName(), "Frame " + std::to_string(i + 1) + " Load");
    }
    // Still 22 children, so the fifth frame was not taken into the tree. Its link stays in the
    // project all the same: of the two extra links only the one without an object goes.
    EXPECT_EQ(drive->GetChildren().size(), 22u);
    EXPECT_EQ(project.Links(kDriveType, instance).size(), links - 1) << "the dangling link is removed";
}

// Export writes the drive as text and Import reads it into a drive that already has its children.
// The blocks must fill those children and not add new ones beside them, while the variable and the
// program, which a new drive lacks, have to be made.
TEST(ZRPyrra, AnExchangeFileRefillsTheFixedChildren) {
    Factory factory;
    merrix_test::Catalogue catalogue;
    ProjectDb project;
    auto source = MadeDrive("Press");
    source->Create(&project.device);
    ChangeValues(*source);
    ZRVariable* gains = AddVariable(*source, "Gains", 2);
    gains->GetElement(1)->SetValue(-4);
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue("RUN.EXE");
    program->GetContents() = {1, 2};
    source->GetPrograms()->AddChild(std::move(program), true);
    std::ostringstream out;
    source->Export(out);

    // The import version is a static setting of ZRObject and not part of the stream. It is set
    // before the import and put back to 1.0 afterwards, so later tests do not inherit it.
    ZRObject::SetImportVersion(2.0f);
    auto imported = MadeDrive();
    std::istringstream in(out.str());
    EXPECT_TRUE(imported->Import(in));
    ZRObject::SetImportVersion(1.0f);
    EXPECT_EQ(imported->GetChildren().size(), 22u) << "every block went to its member";
    // The imported drive was made without a name, so equal texts also show that "Press" came
    // through the file.
    EXPECT_EQ(TreeTexts(*imported), TreeTexts(*source));
    auto* copied = dynamic_cast<ZRVariable*>(imported->GetGlobalVariables()->FindChild("Gains"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetElement(1)->GetAsString(), "-4");
    auto* run = dynamic_cast<ZRProgram*>(imported->GetPrograms()->FindChild("RUN.EXE"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->GetContents(), (ZRFile::Bytes{1, 2}));
}

// Makes what the program's factory makes; a source file it makes cancels the progress.
class CancelsAtASource : public ZRFactory {
public:
    // The base factory is not owned and has to outlive this object.
    explicit CancelsAtASource(ZRFactory* base) : m_base(base) {}
    // The cancel is set before the object is made, but the object is still returned. The copy
    // therefore gets its source file and has to notice the cancel by itself.
    std::unique_ptr<ZRObject> CreateObject(int32_t type) override {
        if (type == kSourceFileType)
            ZRProgress::Instance()->SetCancelled(true);
        return m_base->CreateObject(type);
    }

private:
    ZRFactory* m_base;
};

// Copies the same source twice, once to the end and once with a cancel raised from inside the
// copy, and tells from the texts how far the second one came.
TEST(ZRPyrra, ACopyTakesChildAfterChildAndACancelStopsIt) {
    Factory factory;
    auto source = MadeDrive("Source");
    ChangeValues(*source);
    AddVariable(*source, "Speeds", 2);
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue("RUN.EXE");
    source->GetPrograms()->AddChild(std::move(program), true);
    // Made with the ordinary factory, before the cancelling one is installed, so building the
    // source does not raise the cancel.
    std::unique_ptr<ZRObject> file = factory.Get()->CreateObject(kSourceFileType);
    file->Init();
    file->GetName().SetValue("MAIN.c");
    source->GetArchive()->AddChild(std::move(file), true);

    // The whole copy: every value, the program, the archived file and the variable.
    auto whole = MadeDrive("Target");
    // The target has another name than the source, so equal texts also show that the name is
    // copied.
    whole->Copy(source.get(), true);
    EXPECT_EQ(TreeTexts(*whole), TreeTexts(*source));

    // Cancelled while the archive is copied: the values and programs came, nothing after the archive.
    auto target = MadeDrive("Target");
    const Strings before = TreeTexts(*target);
    CancelsAtASource cancelling(factory.Get());
    // The cancelling factory is installed for this one copy. It is a local object, so the ordinary
    // factory must be back in place before the test ends.
    ZRObject::SetFactory(&cancelling);
    target->Copy(source.get(), true);
    ZRObject::SetFactory(factory.Get());
    // ZRProgress is shared by the whole program, and a cancel left standing would also stop copies
    // in later tests.
    ZRProgress::Instance()->SetCancelled(false);
    EXPECT_EQ(target->GetName().GetValue(), "Source");
    // Programs are copied before the archive and global variables after it. The copy does not
    // follow the tree order: "Motion" and "Tuning" stand ahead of "Archives" there, yet are
    // checked below as untouched.
    EXPECT_NE(target->GetPrograms()->FindChild("RUN.EXE"), nullptr);
    EXPECT_TRUE(target->GetGlobalVariables()->GetChildren().empty());
    const Strings after = TreeTexts(*target);
    for (const char* unchanged : {"/Motion/", "/Digital Inputs/", "/Tuning/", "/Motor/", "/Oscilloscope/"}) {
        Strings was, is;
        // find(...) == 0 picks the texts that begin with this child's path. The slashes at both
        // ends keep out a child whose name merely starts the same way.
        for (const std::string& t : before)
            if (t.find(unchanged) == 0)
                was.push_back(t);
        for (const std::string& t : after)
            if (t.find(unchanged) == 0)
                is.push_back(t);
        // Without this check a misspelt path would compare two empty lists and pass.
        EXPECT_FALSE(was.empty()) << unchanged;
        EXPECT_EQ(is, was) << unchanged;
    }
}

// The drive on the simulated line: what it asks, what it makes and what it shows.
class ZRPyrraOnLine : public pyrratest::PyrraLine {
protected:
    // The base class goes first, because the device is made over the storage it provides. The two
    // services below stand in for the drive's array memory and keep their values in "elements".
    void SetUp() override {
        PyrraLine::SetUp();
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        device->SetVersion(0x20000);
        // The arrays' elements: [index, type] read, [index, type, value] written.
        sim.SetService(kVariableType, variable::svc::kReadElement,
                       [this](uint8_t, uint8_t instance, const Bytes& data) {
                           // An element that was never written reads as 0, since the map makes a
                           // zero entry on first use. A request without an index gives 0 too.
                           const uint32_t value = data.empty() ? 0 : elements[{instance, data[0]}];
                           // The value goes out as four bytes, lowest first: 3 becomes 03 00 00
                           // 00.
                           return MerrixDriveSim::ServiceResult{
                               Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                     static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}};
                       });
        sim.SetService(
            kVariableType, variable::svc::kWriteElement,
            [this](uint8_t, uint8_t instance, const Bytes& data) {
                // The bytes 1, 1, 3, 0, 0, 0 store 3 at index 1. A shorter request stores nothing
                // but is still answered without an error.
                if (data.size() >= 6)
                    elements[{instance, data[0]}] = data[2] | data[3] << 8 | data[4] << 16 | data[5] << 24;
                return MerrixDriveSim::ServiceResult{};
            });
    }
    // Taken down in the reverse order of use: the drive is attached to the device and the device
    // works on the storage, so both must be gone before the base class cleans up.
    void TearDown() override {
        drive.reset();
        device.reset();
        PyrraLine::TearDown();
    }
    // A drive object of the drive, attached as the scan attaches it.
    void Attach() {
        drive = MadeDrive();
        // Sent() hands out the requests logged so far and empties the log. Called here for that
        // effect alone, it makes the next Sent() start with the requests of the attach.
        Sent();
        drive->Attach(device.get(), 1);
    }
    // A program object of the simulated drive at this path.
    void AddProgram(const std::string& path) {
        // The object is created in the simulated drive, then its path and name are set there
        // directly. The name is the part after the first slash: "Programs.dir/MAIN.EXE" gives
        // "MAIN.EXE".
        int32_t instance = 0;
        ASSERT_TRUE(storage->Create(kProgramType, instance));
        sim.SetText(kNode, kProgramType, static_cast<uint8_t>(instance), program::kPath, path);
        sim.SetText(kNode, kProgramType, static_cast<uint8_t>(instance), attr::kName,
                    path.substr(path.find('/') + 1));
    }
    // Makes an array of longs in the simulated drive. It has to be called before Attach, which is
    // when the drive object lists its variables.
    void AddArray(const std::string& name, uint32_t size) {
        int32_t instance = 0;
        ASSERT_TRUE(storage->Create(kVariableType, instance));
        const auto at = static_cast<uint8_t>(instance);
        sim.SetText(kNode, kVariableType, at, attr::kName, name);
        sim.SetLong(kNode, kVariableType, at, variable::kSize, size);
        sim.SetLong(kNode, kVariableType, at, variable::kType, variable::kLongType);
    }

    // Built before SetUp runs, as MadeDrive needs it, and destroyed after the drive because it is
    // declared first.
    Factory factory;
    std::map<std::pair<uint8_t, uint8_t>, uint32_t> elements; // (instance, index)
    std::unique_ptr<ZRPyrraDevice> device;
    std::unique_ptr<ZRPyrra> drive;
};

TEST_F(ZRPyrraOnLine, AttachAsksEachValueOnceMakesTheDirectoriesAndNamesTheDrive) {
    AddProgram("Programs.dir/MAIN.EXE");
    AddProgram("Drivers.dir/SERIAL.EXE");
    AddArray("Gains", 2);
    Attach();
    std::map<std::tuple<int, int, int>, int> gets;
    // A request starts with class, service, instance and attribute, one byte each. Those of the
    // get service are counted by the other three, and shorter ones are passed over.
    for (const Bytes& r : Sent())
        if (r.size() >= 4 && r[1] == PyrraStorage::kGetAttribute)
            ++gets[{r[0], r[2], r[3]}];
    for (const auto& [key, times] : gets) {
        const auto [cls, instance, attribute] = key;
        // The drive lists all programs to each of its two program folders, which keep their own.
        const int needed = cls == kProgramType && attribute == program::kPath ? 2 : 1;
        EXPECT_EQ(times, needed) << "class " << cls << " instance " << instance << " attribute " << attribute;
    }
    for (const char* dir : {"Programs.dir", "Drivers.dir", "Files.dir", "Archives.dir", "Arrays"})
        EXPECT_TRUE(sim.HasDirectory(kNode, dir)) << dir;
    EXPECT_EQ(drive->GetName().GetValue(), "Drive");
    // The name is checked at both ends, in the object and in the simulated drive.
    EXPECT_EQ(sim.Attribute(kNode, kDriveType, 1, attr::kName), Text("Drive"));
    EXPECT_EQ(drive->GetDriveAddress()->GetAsString(), std::to_string(kNode));
    EXPECT_EQ(drive->GetPath(), "");
    // The attach hands the axis to the device. Without it the device's enable and disable calls do
    // nothing.
    EXPECT_EQ(static_cast<ZRPyrraDevice*>(device.get())->GetAxis(), drive->GetAxis());
    // On line the five commands listed from version 0 are enabled. The two listed from version 3,
    // 135 and 137, stay disabled.
    for (ZRCommand* command : drive->GetCommands())
        EXPECT_EQ(command->GetEnabled(), command->GetService() != 135 && command->GetService() != 137)
            << command->GetService();
    // Each program folder lists the programs of its own directory.
    ASSERT_EQ(drive->GetPrograms()->GetChildren().size(), 1u);
    EXPECT_EQ(drive->GetPrograms()->GetChildren()[0]->GetName().GetValue(), "MAIN.EXE");
    ASSERT_EQ(drive->GetDrivers()->GetChildren().size(), 1u);
    EXPECT_EQ(drive->GetDrivers()->GetChildren()[0]->GetName().GetValue(), "SERIAL.EXE");
    EXPECT_EQ(sim.Attribute(kNode, kProgramType, 1, program::kPath), Text("Programs.dir/MAIN.EXE"));
    auto* gains = dynamic_cast<ZRVariable*>(drive->GetGlobalVariables()->FindChild("Gains"));
    ASSERT_TRUE(gains);
    EXPECT_EQ(gains->GetElementCount(), 2u);
    // The attach also leaves a description file for the array, named after its instance.
    EXPECT_TRUE(sim.File(kNode, "Arrays/" + std::to_string(gains->GetInstance()) + ".dsc"));

    // Attached again, the directories are there already: none is made twice.
    Sent();
    auto again = MadeDrive();
    again->Attach(device.get(), 1);
    for (const Bytes& r : Sent())
        EXPECT_FALSE(r.size() >= 2 && r[0] == kFileSystemClass && r[1] == fsservice::kCreateDirectory);
}

TEST_F(ZRPyrraOnLine, TheServiceInfoVersionShowsOrHidesTheDriveType) {
    const struct {
        uint32_t version;
        bool shown;
    } cases[] = {{0, true}, {3, false}};
    // The version is set in the simulated drive before the attach, which reads it. Each round
    // makes a new drive object, so nothing carries over from the one before.
    for (const auto& c : cases) {
        sim.SetLong(kNode, kDriveType, 1, drive::kServiceInfoVersion, c.version);
        Attach();
        EXPECT_EQ(drive->GetDriveType()->IsHidden(), !c.shown) << c.version;
        EXPECT_EQ(drive->GetDriveType()->IsWritable(), c.shown) << c.version;
    }
}

TEST_F(ZRPyrraOnLine, TheDeviceNetChildComesWithItsConfigurationOfTenElements) {
    const struct {
        const char* name;
        uint32_t size;
        bool made;
    } cases[] = {{"DNetConfigData", 10, true}, {"DNetConfigData", 9, false}, {"Other", 10, false}};
    // The child is made only when both the name and the size match. The two failing cases each
    // change one of them.
    for (const auto& c : cases) {
        // The arrays of the round before are deleted first. Otherwise the ten-element
        // "DNetConfigData" of the first case would still be there and give the later cases their
        // child.
        for (uint8_t instance : sim.Instances(kNode, kVariableType))
            storage->Delete(kVariableType, instance);
        AddArray(c.name, c.size);
        Attach();
        SCOPED_TRACE(c.name + std::to_string(c.size));
        ASSERT_EQ(drive->GetDeviceNet() != nullptr, c.made);
        if (!c.made)
            continue;
        // The child is added at attach time, behind the fixed children that Init makes.
        EXPECT_EQ(drive->GetChildren().back(), drive->GetDeviceNet());
        EXPECT_EQ(drive->GetDeviceNet()->GetName().GetValue(), "Device Net");
        // It has no object of its own in the drive, hence the instance -1. Its settings are
        // elements of the configuration array.
        EXPECT_EQ(drive->GetDeviceNet()->GetInstance(), -1);
        // "Autobaud" is written into element 1.
        ZRAttribute* rate = drive->GetDeviceNet()->GetElementAttribute(1);
        ASSERT_TRUE(rate);
        EXPECT_EQ(rate->GetName(), "Data Rate");
        Sent();
        EXPECT_TRUE(rate->SetAsString("Autobaud"));
        const std::vector<Bytes> sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()[1], variable::svc::kWriteElement);
        // The first three bytes are class, service and instance. What follows is index 1, type 1
        // and the value 3, the stored form of "Autobaud", in four bytes with the lowest first.
        EXPECT_EQ(Bytes(sent.back().begin() + 3, sent.back().end()), (Bytes{1, 1, 3, 0, 0, 0}));
        EXPECT_EQ(
            (elements[{static_cast<uint8_t>(drive->GetGlobalVariables()->GetChildren()[0]->GetInstance()),
                       1}]),
            3u);
        ModalScript modals;
        modals.ExpectMessage("Node Address: Value cannot be more than 63", platform::core::IDOK);
        // 64 is the first address above the limit of 63. Validate shows the message itself and
        // returns false.
        EXPECT_FALSE(drive->GetDeviceNet()->GetElementAttribute(0)->Validate("64"));
    }
}

TEST_F(ZRPyrraOnLine, TheFaultLogHasALineForEachLoggedFault) {
    Attach();
    // Each entry is a time in seconds and a fault code. The entry with code 0 holds no fault and
    // gets no line, so three entries make two lines: 3725 seconds is 1:02:05 and 7 seconds is
    // 0:00:07.
    sim.SetFaultLog(kNode, {{3725, 4}, {10, 0}, {7, 9}});
    std::string log;
    drive->GetFaultLog(log);
    EXPECT_EQ(log, " E04:     1:02:05\t\t" + ZROnLineStorage::GetFaultText(4) + "\r\n" +
                       " E09:     0:00:07\t\t" + ZROnLineStorage::GetFaultText(9) + "\r\n");

    // A refused entry ends the log there, with the lines read so far.
    int entries = 0;
    // Replaces the simulated log service. Entries 0 and 1 return the time and the code as four
    // bytes each, lowest first: 0x8D, 0x0E is 0x0E8D, which is 3725, with code 4. Entry 2 is
    // refused with status 47.
    sim.SetService(kDriveType, 136, [&](uint8_t, uint8_t, const Bytes& data) {
        ++entries;
        if (data[0] < 2)
            return wiresim::MerrixDriveSim::ServiceResult{{0x8D, 0x0E, 0, 0, 4, 0, 0, 0}};
        return wiresim::MerrixDriveSim::ServiceResult{{}, 47};
    });
    // Emptied so that the comparison at the end sees the second reading alone.
    log.clear();
    ModalScript modals;
    modals.ExpectMessage("", platform::core::IDOK);
    drive->GetFaultLog(log);
    // Two good entries and the refused one make three requests. A fourth would mean that the
    // reading went on after the refusal.
    EXPECT_EQ(entries, 3);
    const std::string line = " E04:     1:02:05\t\t" + ZROnLineStorage::GetFaultText(4) + "\r\n";
    EXPECT_EQ(log, line + line);
}

} // namespace unit_ZRPyrraTest
