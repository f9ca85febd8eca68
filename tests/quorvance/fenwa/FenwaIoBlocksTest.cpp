// The Fenwa analog input, analog output, digital input and digital output blocks as objects: identity,
// lists and initial values, ranges, values through the simulated drive and a saved project, Copy,
// and the analog output's scale following its signal.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaAnalogOut.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/ProjectDb.h"
#include "support/model/ReasonRecorder.h"

#include <functional>

namespace unit_FenwaIoBlocksTest {

namespace {

using platform::core::IDOK;
using Strings = std::vector<std::string>;
using Maker = std::function<std::unique_ptr<ZRObject>()>;
// Wraps the construction of a concrete block so that blocks of different classes can stand in one
// table. The result converts to an owning ZRObject pointer, and Init is left to the caller.
template <class T> Maker MakerOf() {
    return [] { return std::make_unique<T>(); };
}

// Joins name and value into one string, so a single comparison checks the order, the names and the
// formatted values of a list.
Strings Texts(const ZRObject::AttributeList& list) {
    Strings texts;
    for (ZRAttribute* a : list)
        texts.push_back(a->GetName() + "=" + a->GetAsString());
    return texts;
}

// Gives a block that has been through Init, which sets up the identity, lists and initial values
// the tests rely on. The caller owns it.
template <class T> std::unique_ptr<T> Made() {
    auto block = std::make_unique<T>();
    block->Init();
    return block;
}

} // namespace

TEST(FenwaIoBlocks, InitGivesEachBlockItsIdentityListsAndInitialValues) {
    // The tables hold formatted text, so they also fix the number of decimals. "Velocity Command
    // Offset" is "0.0" as a property and "0" as a status value: two attributes that share a name.
    struct Case {
        Maker make;
        int32_t type;
        const char* name;
        Strings properties; // after the name
        Strings status;
    };
    const Case cases[] = {
        {MakerOf<FenwaAnalog>(),
         -148,
         "Analog",
         {"Velocity Scale=500", "Current Scale=33.3", "Velocity Command Offset=0.0",
          "Current Command Offset=0.0"},
         {"Current Command Offset=0", "Velocity Command Offset=0"}},
        {MakerOf<FenwaAnalogOut>(),
         -140,
         "Analog Output",
         {"Signal=0", "Signal=1", "Scale=500", "Scale=500"},
         {}},
        {MakerOf<FenwaDigIn>(),
         -146,
         "Digital Inputs",
         {"Pr-0.05=0881", "Pr-0.06=0000", "Pr-0.07=0000", "Pr-0.08=0000", "Pr-0.09=0000"},
         {"Input 1 State=False", "Input 2 State=False", "Input 3 State=False", "Input 4 State=False",
          "Input 5 State=False", "Input 6 State=False", "Input 7 State=False"}},
        {MakerOf<FenwaDigOut>(),
         -145,
         "Digital Outputs",
         {"Pr-0.10=0000", "Pr-0.11=0000", "Pr-0.12=0000", "Brake Active Delay=500", "Brake Inactive Delay=0"},
         {"Output 1 State=False", "Output 2 State=False", "Output 3 State=False"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZRObject> block = c.make();
        block->Init();
        EXPECT_EQ(block->GetClass(), c.type);
        EXPECT_EQ(block->GetVersion(), 77u);
        EXPECT_EQ(block->GetName().GetAsString(), c.name);
        Strings properties = Texts(block->GetProperties());
        // Erasing the first element of an empty vector is undefined, so an empty list has to end
        // the test here.
        ASSERT_FALSE(properties.empty());
        // The block's name comes first in its properties and was compared above; the tables start
        // after it.
        properties.erase(properties.begin());
        EXPECT_EQ(properties, c.properties);
        EXPECT_EQ(Texts(block->GetStatus()), c.status);
    }
}

TEST(FenwaIoBlocks, StoredValuesIdsAndTheAttributesOutsideTheLists) {
    auto analog = Made<FenwaAnalog>();
    // The current scale is stored in tenths, so the initial 33.3 is held as 333.
    EXPECT_EQ(analog->GetCurrentScale()->GetInternalValue(), 333);
    EXPECT_EQ(analog->GetCurrentScale()->GetAttribute(), 0x190);
    EXPECT_EQ(analog->GetMeasuredVelocityOffset()->GetAttribute(), 0x4000D);
    EXPECT_EQ(analog->GetAnalogCommandVelocity()->GetAttribute(), 0x40014);
    EXPECT_EQ(analog->GetAnalogCommandCurrent()->GetUnits(), "Volts");
    EXPECT_FALSE(analog->GetAnalogCommandCurrent()->IsWritable());
    Strings commands;
    for (ZRCommand* command : analog->GetCommands()) {
        // The list hands out base pointers. The cast must succeed before the send mode and the
        // command text can be read.
        auto* fenwa = dynamic_cast<FenwaCommand*>(command);
        ASSERT_NE(fenwa, nullptr);
        EXPECT_EQ(fenwa->GetSendMode(), FenwaStorage::UntilTok);
        commands.push_back(fenwa->GetCommandText() + fenwa->GetData());
    }
    // Each entry is the command text followed by its data. The order matters because callers reach
    // a command by its place in the list, as the next check does for the last one.
    EXPECT_EQ(commands, (Strings{"TAT03", "TAT04", "TMN02", "TMN01", "TMN05", "TMN04", "TMN03", "TMN06"}));
    // Compares addresses: the enumerator must lead to the same object as the end of the list, not
    // to an equal one.
    EXPECT_EQ(&analog->GetCommand(FenwaAnalog::EndCurrentOffsetTrim), analog->GetCommands().back());

    auto digOut = Made<FenwaDigOut>();
    // The delays are stored in units of ten, the other way round from the scales: the 500 shown is
    // held as 50.
    EXPECT_EQ(digOut->GetBrakeActiveDelay()->GetInternalValue(), 50u);
    EXPECT_EQ(digOut->GetOutput(2)->GetAsString(), "Unassigned");
    // The states of inputs and outputs are bits of one monitor value. Output 3 is bit 10 and
    // output 2 bit 9, while input 3 is bit 2.
    EXPECT_EQ(digOut->GetOutputState(3)->GetBitPosition(), 10);

    auto digIn = Made<FenwaDigIn>();
    EXPECT_EQ(digIn->GetInput(1)->GetValue(), 8);
    EXPECT_EQ(digIn->GetInput(7)->GetAsString(), "0");
    // Unlike the input states, this one reads true before a drive has been asked.
    EXPECT_TRUE(digIn->GetFaultState()->GetValue());
    EXPECT_EQ(digIn->GetFaultState()->GetBitPosition(), 11);
    // A number past the seven inputs gives null, so a caller with a computed number has to test
    // the result.
    EXPECT_EQ(digIn->GetInput(8), nullptr);
    EXPECT_EQ(digIn->GetEnableAssignment()->GetName(), "Pr-0.05");
    EXPECT_EQ(digIn->GetOverrideAssignment()->GetName(), "Pr-0.06");
    // Pr-0.05 starts as "0881", whose last digit names input 1. Pr-0.06 starts as "0000", so no
    // input has the override.
    EXPECT_EQ(digIn->GetEnableInput(), 1);
    EXPECT_EQ(digIn->GetOverrideInput(), 0);
}

TEST(FenwaIoBlocks, RangesApplyToTheStoredValue) {
    auto analog = Made<FenwaAnalog>();
    auto out = Made<FenwaAnalogOut>();
    auto digOut = Made<FenwaDigOut>();
    struct Case {
        ZRAttribute* attribute;
        const char* text;
        bool taken;
    };
    // The limits hold for the stored number, so the text is converted first. "100.1" for the
    // current scale becomes 1001 and is refused where 1000 is taken; "-1000.1" becomes -10001. For
    // the brake delays the conversion divides: "10010" becomes 1001 and is refused, while "10000"
    // becomes 1000.
    const Case cases[] = {
        {analog->GetVelocityScale(), "99", false},
        {analog->GetVelocityScale(), "20001", false},
        {analog->GetVelocityScale(), "20000", true},
        {analog->GetCurrentScale(), "100.1", false},
        {analog->GetCurrentScale(), "100", true},
        {analog->GetVelocityCommandOffset(), "-1000.1", false},
        {analog->GetVelocityCommandOffset(), "-1000", true},
        {out->GetScale(1), "0", false},
        {out->GetScale(2), "5001", false},
        {out->GetScale(2), "5000", true},
        {digOut->GetBrakeActiveDelay(), "10010", false},
        {digOut->GetBrakeInactiveDelay(), "10000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute->GetName() + " " + c.text);
        // The script lives for one case, so a message expected for a refused text cannot answer
        // for the next one.
        ModalScript script;
        if (!c.taken)
            script.ExpectMessage("", IDOK);
        EXPECT_EQ(c.attribute->Validate(c.text), c.taken);
    }
}

TEST(FenwaIoBlocks, CopyTakesTheValuesOfABlockOfTheSameClassOnly) {
    auto sourceIn = Made<FenwaDigIn>();
    // 3 at position 4 and 5 at position 7 put the override on input 3 and the fault reset on input
    // 5. The per-input values checked after the copy must follow from these texts.
    sourceIn->GetAssignment(1)->SetValue("3005");
    auto sourceOut = Made<FenwaDigOut>();
    sourceOut->GetOutput(3)->SetAsString("Ready");
    sourceOut->GetBrakeActiveDelay()->SetInternalValue(7);
    auto sourceAnalog = Made<FenwaAnalog>();
    // A negative value, so the copy also has to keep the sign.
    sourceAnalog->GetCurrentCommandOffset()->SetInternalValue(-42);
    auto sourceAnalogOut = Made<FenwaAnalogOut>();
    sourceAnalogOut->GetScale(2)->SetInternalValue(1234);

    auto in = Made<FenwaDigIn>();
    in->Copy(sourceIn.get(), true);
    EXPECT_EQ(Texts(in->GetProperties()), Texts(sourceIn->GetProperties()));
    // The copied texts alone are not enough: the inputs' own bits have to be worked out again from
    // them.
    EXPECT_EQ(in->GetInput(3)->GetValue(), 0x10);
    EXPECT_EQ(in->GetInput(5)->GetValue(), 0x80);
    auto out = Made<FenwaDigOut>();
    out->Copy(sourceOut.get(), true);
    EXPECT_EQ(out->GetOutput(3)->GetAsString(), "Ready");
    EXPECT_EQ(out->GetBrakeActiveDelay()->GetInternalValue(), 7u);
    auto analog = Made<FenwaAnalog>();
    analog->Copy(sourceAnalog.get(), true);
    EXPECT_EQ(analog->GetCurrentCommandOffset()->GetInternalValue(), -42);
    auto analogOut = Made<FenwaAnalogOut>();
    analogOut->Copy(sourceAnalogOut.get(), true);
    EXPECT_EQ(analogOut->GetScale(2)->GetInternalValue(), 1234u);

    // Another block's rows would land in the wrong parameters.
    auto fresh = Made<FenwaDigOut>();
    fresh->Copy(sourceIn.get(), true);
    // The reference is an untouched block of the same class, so the refused copy must leave no
    // trace in the listed properties. The temporary block lives until the end of the whole
    // expression, long enough for its texts to be taken.
    EXPECT_EQ(Texts(fresh->GetProperties()), Texts(Made<FenwaDigOut>()->GetProperties()));
}

TEST(FenwaIoBlocks, ValuesSurviveASavedProject) {
    // Declared before the project, so it is destroyed after it and the directory outlives the
    // database opened in it.
    TempDir saved;
    const std::string path = (saved.Path() / "io.qdb").string();
    // The order must match that of the blocks below, since maker, expected texts and instance
    // number are paired by index.
    const Maker makers[] = {MakerOf<FenwaAnalog>(), MakerOf<FenwaAnalogOut>(), MakerOf<FenwaDigIn>(),
                            MakerOf<FenwaDigOut>()};
    std::vector<Strings> expected;
    std::vector<int32_t> instances;
    ProjectDb project;
    {
        auto analog = Made<FenwaAnalog>();
        auto out = Made<FenwaAnalogOut>();
        auto digIn = Made<FenwaDigIn>();
        auto digOut = Made<FenwaDigOut>();
        // Create ties each block to the project's device and gives it the instance number by which
        // it is found again after reopening.
        ZRObject* blocks[] = {analog.get(), out.get(), digIn.get(), digOut.get()};
        for (ZRObject* block : blocks)
            block->Create(&project.device);
        analog->GetVelocityCommandOffset()->SetAsString("-12.5");
        analog->GetCurrentScale()->SetAsString("50");
        out->GetSignal(2)->SetInternalValue(6);
        out->GetScale(1)->SetInternalValue(4000);
        // Both bits lie in Pr-0.06, at positions 4 and 7, so the text saved is "4004".
        digIn->GetInput(4)->SetValue(0x80 | 0x10); // Fault Reset and Operation Mode Override
        digOut->GetOutput(2)->SetAsString("Brake");
        digOut->GetBrakeInactiveDelay()->SetAsString("300");
        // The expected texts are taken after the edits and before the save, from the blocks that
        // are about to be destroyed.
        for (ZRObject* block : blocks) {
            expected.push_back(Texts(block->GetProperties()));
            instances.push_back(block->GetInstance());
        }
        // Saved while the blocks still exist. They go out of scope before the database is closed,
        // so what is read back below comes from the file.
        project.db->SaveDBAs(path);
    }
    project.db->Close();
    project.db->OpenDB(path);
    for (size_t i = 0; i < std::size(makers); ++i) {
        // A new block starts from its initial values. Attach names the stored instance and Refresh
        // loads it, so both must come before the comparison.
        std::unique_ptr<ZRObject> reopened = makers[i]();
        reopened->Init();
        reopened->Attach(&project.device, instances[i]);
        reopened->Refresh();
        EXPECT_EQ(Texts(reopened->GetProperties()), expected[i]);
        if (auto* digIn = dynamic_cast<FenwaDigIn*>(reopened.get())) {
            // The file holds the assignment texts; the input's bits and the override's input
            // number are derived from them again on Refresh.
            EXPECT_EQ(digIn->GetInput(4)->GetValue(), 0x90);
            EXPECT_EQ(digIn->GetOverrideInput(), 4);
        }
        if (auto* digOut = dynamic_cast<FenwaDigOut*>(reopened.get())) {
            EXPECT_EQ(digOut->GetOutput(2)->GetAsString(), "Brake");
        }
    }
}

namespace {

// The blocks of one drive on the simulated line, attached on line.
class FenwaIoOnLine : public DriveLineTest<FenwaTraits> {
protected:
    // Attaches after Init. The 1 is the same drive number that the tests pass to the simulator, so
    // both ends mean the same drive.
    template <class T> std::unique_ptr<T> Attached() {
        auto block = Made<T>();
        block->Attach(&device, 1);
        return block;
    }
    // The writes ("CHP...") sent since the last call.
    Strings Writes() {
        // Sent() hands over the whole traffic since it was last asked, so reads are dropped here
        // together with the writes already seen. Searching backwards from position 0 can match
        // just at the start of the text.
        Strings writes;
        for (const std::string& text : Sent())
            if (text.rfind("CHP", 0) == 0)
                writes.push_back(text);
        return writes;
    }
};

} // namespace

TEST_F(FenwaIoOnLine, ValuesAreReadFromAndWrittenToTheDrive) {
    // The override goes to input 3 through the first character of Pr-0.06. 0x00C is Pr-0.12, where
    // the third character is "Ready", here on output 1.
    sim.SetParameter(1, 0x006, "3000");
    sim.SetParameter(1, 0x00C, "0010");
    // FF9C is -100 as a signed 16-bit number, shown as -10.0 because the offsets are kept in
    // tenths.
    sim.SetParameter(1, 0x259, "FF9C");
    sim.SetParameter(1, 0x203, "0064");
    // The last digits are 0x204, with bit 2 for input 3 and bit 9 for output 2.
    sim.SetMonitor(1, 0x0F, "000000000204"); // input 3 and output 2 on
    auto analog = Attached<FenwaAnalog>();
    auto out = Attached<FenwaAnalogOut>();
    auto digIn = Attached<FenwaDigIn>();
    auto digOut = Attached<FenwaDigOut>();
    // The element type has to be spelled out, since pointers to four different classes give a
    // braced list no common type.
    for (ZRObject* block :
         std::initializer_list<ZRObject*>{analog.get(), out.get(), digIn.get(), digOut.get()})
        block->Refresh();
    // The two states are refreshed on their own, apart from the block's Refresh above, so that
    // they hold the monitor's bits when they are compared.
    digIn->GetInputState(3)->Refresh(false);
    digOut->GetOutputState(2)->Refresh(false);
    EXPECT_EQ(analog->GetCurrentCommandOffset()->GetAsString(), "-10.0");
    EXPECT_EQ(out->GetScale(2)->GetInternalValue(), 100u);
    EXPECT_EQ(digIn->GetInput(3)->GetValue(), 0x10);
    EXPECT_EQ(digIn->GetOverrideInput(), 3);
    EXPECT_EQ(digOut->GetOutput(1)->GetAsString(), "Ready");
    EXPECT_TRUE(digIn->GetInputState(3)->GetValue());
    EXPECT_TRUE(digOut->GetOutputState(2)->GetValue());
    // Reading wrote nothing back.
    EXPECT_EQ(Writes(), Strings{});

    analog->GetVelocityCommandOffset()->SetAsString("-12.5");
    analog->GetCurrentScale()->SetAsString("50");
    out->GetSignal(1)->SetAsString("6");
    digOut->GetBrakeActiveDelay()->SetAsString("1000");
    // -12.5 is stored as -125, which is FF83 in 16-bit two's complement. 50 becomes 500 tenths or
    // 01F4, and the delay of 1000 becomes 100 or 0064.
    EXPECT_EQ(sim.Parameter(1, 0x258), "FF83");
    EXPECT_EQ(sim.Parameter(1, 0x190), "01F4");
    EXPECT_EQ(sim.Parameter(1, 0x200), "0006");
    EXPECT_EQ(sim.Parameter(1, 0x1FB), "0064");

    // One edit of an input writes each assignment once: the manager's own writes do not come back.
    Writes();
    // The writes of the edits above have just been taken off the record, so the list below belongs
    // to this edit alone.
    digIn->GetInput(2)->SetValue(0x80);
    // A write is "CHP", a three-digit parameter address and the four-character value. Pr-0.06
    // becomes "3002": the override read from the drive stays on input 3 and the fault reset joins
    // on input 2. The other four are sent though their texts did not change.
    EXPECT_EQ(Writes(), (Strings{"CHP0050881", "CHP0063002", "CHP0070000", "CHP0080000", "CHP0090000"}));
    digOut->GetOutput(3)->SetAsString("Brake");
    // The brake is added as a 3 at position 1, and the "0010" read earlier is sent back unchanged,
    // so "Ready" stays on output 1.
    EXPECT_EQ(Writes(), (Strings{"CHP00A0300", "CHP00B0000", "CHP00C0010"}));
}

TEST_F(FenwaIoOnLine, OffsetServicesRunOnTheDrive) {
    auto analog = Attached<FenwaAnalog>();
    EXPECT_TRUE(analog->GetCommand(FenwaAnalog::IncreaseVelocityOffset).Execute(true));
    EXPECT_TRUE(analog->GetCommand(FenwaAnalog::EndVelocityOffsetTrim).Execute(true));
    EXPECT_TRUE(analog->GetCommand(FenwaAnalog::RemoveCurrentOffset).Execute(true));
    // The simulator logs the services in the order they ran, which ties each enumerator to its
    // command text: "TMN02" raises the velocity offset, "TMN03" ends its trim and "TAT04" removes
    // the current offset.
    EXPECT_EQ(sim.Services(1), (Strings{"TMN02", "TMN03", "TAT04"}));
}

namespace {

// A channel list of two twoSignals, as the family's list would give them.
struct TwoSignals {
    // The scale and the units come before the options because the options are given their
    // addresses, and members are destroyed in reverse order.
    ZRChannelScale tenths;
    ZRUnits counts, degrees;
    ZRChannelOption position{4, nullptr, &counts, true, true};
    ZRChannelOption angle{8, &tenths, &degrees, true, true};
    TwoSignals() {
        // A base factor of 10 makes a stored 500 read as 50.
        tenths.SetBaseScaleFactor(10);
        counts.SetBaseUnits("Counts");
        degrees.SetBaseUnits("Degrees");
        position.SetName("Follower Position");
        angle.SetName("Commutation Angle");
    }
};
// The maker is a plain function pointer and cannot carry an object, so the signals reach it
// through this variable. It must be set before a block asks for its list.
TwoSignals* s_pSignals = nullptr;
int s_Made = 0;

std::unique_ptr<ZRChannelOptionList> MakeTwoSignals(ZRObject*, uint32_t mask) {
    // The mask is checked on every call, so a block that asks for another set of signals fails
    // here.
    EXPECT_EQ(mask, 0x7F8F7FFFu);
    ++s_Made;
    auto list = std::make_unique<ZRChannelOptionList>();
    // The list gets the addresses of options that belong to the test's TwoSignals, which therefore
    // has to outlive the list.
    list->AddOption(&s_pSignals->position);
    list->AddOption(&s_pSignals->angle);
    return list;
}

} // namespace

TEST(FenwaIoBlocks, AnOutputsScaleTakesTheScaleAndUnitsOfItsSignal) {
    TwoSignals twoSignals;
    s_pSignals = &twoSignals;
    s_Made = 0;
    // The maker is shared by the whole class, not by one block. The former one is kept so that it
    // can be put back for later tests.
    auto previous = FenwaAnalogOut::SetChannelListMaker(&MakeTwoSignals);
    {
        auto out = Made<FenwaAnalogOut>();
        ZRUlongAttribute& scale = *out->GetScale(2);
        // Connected before the signal changes, so that both notifications are caught.
        ReasonRecorder reasons(scale);
        out->GetSignal(2)->SetInternalValue(8);
        EXPECT_EQ(scale.GetUnits(), "Degrees/Volt");
        EXPECT_EQ(scale.GetScaleObject(), &twoSignals.tenths);
        // The stored 500 has not changed; with the signal's factor of 10 it now reads 50.
        EXPECT_EQ(scale.GetAsString(), "50");
        // The units are announced before the value, and both are needed: a view has to redraw the
        // unit as well as the number.
        EXPECT_EQ(reasons.reasons, (std::vector<int>{ZRUpdate::UnitsChanged, ZRUpdate::ValueChanged}));

        // A signal without a scale shows plain values; one the list does not hold changes nothing.
        out->GetSignal(2)->SetInternalValue(4);
        EXPECT_EQ(scale.GetUnits(), "Counts/Volt");
        EXPECT_EQ(scale.GetScaleObject(), nullptr);
        // 15 is in neither option, so the scale keeps the units of the last signal that was found.
        out->GetSignal(2)->SetInternalValue(15);
        EXPECT_EQ(scale.GetUnits(), "Counts/Volt");
        // Output 1 was not touched and its signal 0 is not in this list, so its scale keeps the
        // initial units.
        EXPECT_EQ(out->GetScale(1)->GetUnits(), "RPM/Volt");
        EXPECT_EQ(out->GetChannelOptionList()->GetChannelOptions().size(), 2u);
        // Several signal changes and a direct request have used the list by now, yet it was made
        // once for the block.
        EXPECT_EQ(s_Made, 1);
    }
    // The block is gone at this point, so nothing still refers to the options when the maker is
    // put back and the pointer cleared.
    FenwaAnalogOut::SetChannelListMaker(previous);
    s_pSignals = nullptr;
}

} // namespace unit_FenwaIoBlocksTest
