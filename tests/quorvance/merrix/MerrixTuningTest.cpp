// The Merrix axis and its regulators, the analog banks and outputs, and the peak reset: copies,
// stored child links, ranges, the autotune data, the self-sensing settings the motor decides, the
// units of an output's scale and the frames a peak reset reaches.
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/merrix/MerrixAnaIn.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOut.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRResetPeaksMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"
#include "support/ui/UiTestApp.h"

namespace unit_MerrixTuningTest {

namespace {

using platform::core::IDOK;
// Matched as the whole text of the message box that a child link leading to no stored object
// raises while its parent is attached.
constexpr const char* kCorrupted = "Corrupted project database. Data may have been lost.";

// Init runs here, after construction, so the tests get a block whose attributes and children can
// be used at once without a device or a project. The caller owns it.
template <class T> std::unique_ptr<T> Made() {
    auto object = std::make_unique<T>();
    object->Init();
    return object;
}

// Finds an attribute by its shown name, for those the tests do not reach by id. The lists are
// searched in the order properties, status, miscellaneous, and the first match wins. Callers use
// the result without a null check, so the name must match exactly.
ZRAttribute* Named(MerrixBlock& object, const std::string& name) {
    for (ZRObject::AttributeList* list :
         {&object.GetProperties(), &object.GetStatus(), &object.GetMiscAttributes()})
        for (ZRAttribute* a : *list)
            if (a->GetName() == name)
                return a;
    return nullptr;
}

// A frame of the drive with its peak-reset service.
class Frame : public ZRObject {
public:
    // The command is registered by address and points back at this object, so it lives as a member
    // and the frame has to stay where it was built. Class 25 and service 128 are the numbers the
    // peak reset test looks for in the recorded calls.
    Frame() : m_reset(GetDevice()) {
        SetClass(25);
        m_reset.SetObject(this);
        m_reset.Define(128);
        AddCommand(&m_reset);
    }

private:
    ZRCommand m_reset;
};

} // namespace

// Copy has to carry values down into the children as well as the axis's own settings. Each value
// is set only on the source and read back from the target.
TEST(MerrixAxis, CopyTakesTheRegulatorsAndTheAutotuneSettings) {
    auto source = Made<MerrixAxis>();
    auto axis = Made<MerrixAxis>();
    source->GetPReg()->GetAttribute(merrix::preg::kKp)->SetAsString("35");
    source->GetVReg()->GetAttribute(merrix::vreg::kBandwidth)->SetAsString("150");
    source->GetIReg()->GetAttribute(merrix::creg::kMoveTime)->SetAsString("3");
    Named(*source, "Response")->SetAsString("1.5");
    Named(*source, "Bandwidth Filter")->SetAsString("Enabled");

    axis->Copy(source.get(), false);

    EXPECT_EQ(axis->GetPReg()->GetAttribute(merrix::preg::kKp)->GetAsString(), "35");
    EXPECT_EQ(axis->GetVReg()->GetAttribute(merrix::vreg::kBandwidth)->GetAsString(), "150");
    EXPECT_EQ(axis->GetIReg()->GetAttribute(merrix::creg::kMoveTime)->GetAsString(), "3");
    EXPECT_EQ(Named(*axis, "Response")->GetAsString(), "1.5");
    EXPECT_EQ(Named(*axis, "Bandwidth Filter")->GetAsString(), "Enabled");
    // The regulators are the axis's own still.
    EXPECT_EQ(axis->GetChildren().size(), 3u);
    // The lookup by type still returns the regulators the axis made for itself, so Copy moved
    // values and did not replace or add child objects. A motor is not a child of the axis, hence
    // the null below.
    EXPECT_EQ(axis->GetChild(merrix::kPositionRegulatorType), axis->GetPReg());
    EXPECT_EQ(axis->GetChild(merrix::kCurrentRegulatorType), axis->GetIReg());
    EXPECT_EQ(axis->GetChild(merrix::kMotorType), nullptr);
}

// Bit 0 of the flags is the velocity integral gain and bit 1 the bandwidth filter, so the filter
// alone gives 2 and both give 3.
TEST(MerrixAxis, AutotuneDataIsTheResponseThenTheFlags) {
    const struct {
        const char* filter;
        const char* integral;
        uint8_t flags;
    } cases[] = {
        {"Disabled", "Disabled", 0},
        {"Disabled", "Enabled", 1},
        {"Enabled", "Disabled", 2},
        {"Enabled", "Enabled", 3},
    };
    auto axis = Made<MerrixAxis>();
    Named(*axis, "Response")->SetAsString("0.5");
    for (const auto& c : cases) {
        Named(*axis, "Bandwidth Filter")->SetAsString(c.filter);
        Named(*axis, "Velocity IGain")->SetAsString(c.integral);
        EXPECT_EQ(axis->GetAutotuneFlags(), c.flags);
        // Eight bytes: the response as a little-endian 32-bit float, the flags, then three zeros.
        // 0.5 is 0x3F000000, so its bytes go out as 00 00 00 3F.
        EXPECT_EQ(axis->GetAutotuneData(), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x3F, c.flags, 0, 0, 0}));
    }
}

TEST(MerrixAxis, ADanglingChildLinkIsShownOnceRemovedAndTheRegulatorsStillAttach) {
    ProjectDb project;
    auto axis = Made<MerrixAxis>();
    axis->Create(&project.device);
    axis->GetVReg()->GetAttribute(merrix::vreg::kP)->SetAsString("321");
    const int32_t instance = axis->GetInstance();
    const int32_t vregInstance = axis->GetVReg()->GetInstance();
    // Create stored three links, one for each regulator. This fourth one names an id that no
    // stored object has.
    project.db->AddChild(merrix::kAxisType, instance, 987654);
    ASSERT_EQ(project.Links(merrix::kAxisType, instance).size(), 4u);

    auto reopened = Made<MerrixAxis>();
    {
        // The script covers Attach alone, so the message belongs to the attaching and not to the
        // checks after it.
        ModalScript script;
        script.ExpectMessage(kCorrupted, IDOK);
        reopened->Attach(&project.device, instance);
    }
    // The dangling link is deleted from the project itself, not just skipped, so the next opening
    // finds three good links.
    EXPECT_EQ(project.Links(merrix::kAxisType, instance).size(), 3u);
    EXPECT_EQ(reopened->GetVReg()->GetInstance(), vregInstance);
    // The second axis shares nothing with the first except the project, so the 321 read here must
    // have been stored there and reached through the kept link.
    reopened->GetVReg()->Refresh();
    EXPECT_EQ(reopened->GetVReg()->GetAttribute(merrix::vreg::kP)->GetAsString(), "321");
}

// The periods exclude their bound: 0 is refused and 0.01 taken. The velocity limits and the
// bandwidth include theirs: 0 is taken as a lower limit and 2000 as a bandwidth, while 1 and 2001
// are refused.
TEST(MerrixRegulators, RangesTakeTheirBounds) {
    auto preg = Made<ZRPRegMerrix>();
    auto vreg = Made<ZRVRegMerrix>();
    const struct {
        ZRAttribute* attribute;
        const char* text;
        const char* refusal; // null: taken
    } cases[] = {
        {preg->GetAttribute(merrix::preg::kPeriod), "0", "Value must be greater than 0"},
        {preg->GetAttribute(merrix::preg::kPeriod), "0.01", nullptr},
        {vreg->GetAttribute(merrix::vreg::kPeriod), "0", "Value must be greater than 0"},
        {vreg->GetAttribute(merrix::vreg::kLowerLimit), "0", nullptr},
        {vreg->GetAttribute(merrix::vreg::kLowerLimit), "-12", nullptr},
        {vreg->GetAttribute(merrix::vreg::kLowerLimit), "1", "Value cannot be more than 0"},
        {vreg->GetAttribute(merrix::vreg::kUpperLimit), "-1", "Value cannot be less than 0"},
        {vreg->GetAttribute(merrix::vreg::kBandwidth), "2000", nullptr},
        {vreg->GetAttribute(merrix::vreg::kBandwidth), "2001", "Value cannot be more than 2000"},
        {preg->GetAttribute(merrix::preg::kKpzZone), "-1", "Value cannot be less than 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute->GetName() + " " + c.text);
        // A fresh script for each case. With a null refusal nothing is expected, so an accepted
        // value must pass without a message.
        ModalScript script;
        if (c.refusal)
            script.ExpectMessage(c.refusal, IDOK);
        EXPECT_EQ(c.attribute->Validate(c.text), c.refusal == nullptr);
    }
}

TEST(MerrixRegulators, SelfSensingSettingsShowOnlyForASelfSensingStartWithoutIdentification) {
    ZRObject drive;
    auto owned = std::make_unique<MerrixAxis>();
    MerrixAxis* axis = owned.get();
    drive.AddChild(std::move(owned), false);
    auto ownedMotor = std::make_unique<ZRMotorMerrix>();
    ZRMotorMerrix* motor = ownedMotor.get();
    drive.AddChild(std::move(ownedMotor), false);
    // Both objects are already children of the drive when Init runs, the motor's first. The
    // current regulator gets its motor through that shared parent, which the assertion below
    // confirms before the cases rely on it.
    motor->Init();
    axis->Init();
    ASSERT_EQ(axis->GetIReg()->GetMotor(), motor);
    ZRAttribute* lockTime = axis->GetIReg()->GetAttribute(merrix::creg::kLockTime);
    const struct {
        const char* startup;
        bool identification;
        bool hidden;
    } cases[] = {
        {"Self-Sensing", true, true},
        {"Self-Sensing", false, false},
        {"Hall Inputs", false, true},
        {"Self-Sensing", false, false},
    };
    // The cases run in order on the same objects. The last repeats the second after Hall Inputs
    // has hidden the settings, so it shows that they come back and are not just hidden once.
    for (const auto& c : cases) {
        motor->GetSinusoidalStartup()->SetAsString(c.startup);
        motor->GetAutoMotorIden()->SetValue(c.identification);
        EXPECT_EQ(lockTime->IsHidden(), c.hidden) << c.startup << c.identification;
        EXPECT_EQ(axis->GetIReg()->GetAttribute(merrix::creg::kSelfSensingCurrent)->IsHidden(), c.hidden);
        // The user current fault is the control: it belongs to the same regulator but stays
        // visible whatever the motor's start.
        EXPECT_FALSE(axis->GetIReg()->GetAttribute(merrix::creg::kUserCurrentFault)->IsHidden());
    }
    // The motor may go first: the regulator lets go of it.
    std::unique_ptr<ZRObject> gone = drive.RemoveChild(motor);
    // RemoveChild handed over ownership, so the motor is destroyed here while the axis lives on.
    // The regulator must answer null afterwards, not keep a pointer to the dead motor.
    gone.reset();
    EXPECT_EQ(axis->GetIReg()->GetMotor(), nullptr);
}

TEST(MerrixAnalogBanks, TheFirstTwoStoredChildrenAreTheChannels) {
    ProjectDb project;
    auto bank = Made<MerrixAnaInBank>();
    bank->Create(&project.device);
    bank->GetChannel(1)->GetName().SetAsString("Speed");
    auto stray = Made<MerrixAnaIn>();
    stray->Create(&project.device);
    int32_t strayId = 0;
    // A link names its parent by class and instance but its child by database id, so the stray
    // channel's id is looked up first.
    ASSERT_TRUE(project.db->FindInstance(merrix::kAnalogInType, stray->GetInstance(), strayId));
    project.db->AddChild(merrix::kAnaInBankType, bank->GetInstance(), strayId);

    auto reopened = Made<MerrixAnaInBank>();
    // The third link leads to a real channel of the right type, unlike a dangling one. Only stored
    // order tells it apart, so the bank keeps the first two and their instances.
    reopened->Attach(&project.device, bank->GetInstance());
    EXPECT_EQ(reopened->GetChannel(0)->GetInstance(), bank->GetChannel(0)->GetInstance());
    EXPECT_EQ(reopened->GetChannel(1)->GetInstance(), bank->GetChannel(1)->GetInstance());
    EXPECT_EQ(reopened->GetChannel(1)->GetName().GetAsString(), "Speed");
    EXPECT_EQ(reopened->GetChildren().size(), 2u);
}

TEST(MerrixAnalogBanks, ChannelsAreHandedOutOnceAndCopiedOneByOne) {
    auto source = Made<MerrixAnaOutBank>();
    auto bank = Made<MerrixAnaOutBank>();
    // Each lookup by type hands out the next channel not yet given, so the order of these calls
    // matters: first channel 0, then channel 1, then null. A type the bank does not hold gets null
    // and uses up no channel.
    EXPECT_EQ(bank->GetChild(merrix::kAnalogInType), nullptr);
    EXPECT_EQ(bank->GetChild(merrix::kAnalogOutType), bank->GetChannel(0));
    EXPECT_EQ(bank->GetChild(merrix::kAnalogOutType), bank->GetChannel(1));
    EXPECT_EQ(bank->GetChild(merrix::kAnalogOutType), nullptr);

    source->GetChannel(0)->GetName().SetAsString("Torque");
    static_cast<MerrixBlock*>(source->GetChannel(1))
        ->GetAttribute(merrix::anaout::kOffset)
        ->SetAsString("0.25");
    bank->Copy(source.get(), false);
    EXPECT_EQ(bank->GetChannel(0)->GetName().GetAsString(), "Torque");
    EXPECT_EQ(
        static_cast<MerrixBlock*>(bank->GetChannel(1))->GetAttribute(merrix::anaout::kOffset)->GetAsString(),
        "0.25");
    // Copying the channel's name changes the value only; the attribute is still labelled "Name".
    EXPECT_EQ(bank->GetChannel(0)->GetName().GetName(), "Name");
}

TEST(MerrixAnalogBanks, AnOutputsSourceIsASignalOfTheScopeAndItsScaleInVoltsPerUnitOfItInAutoMode) {
    ZRObject drive;
    auto ownedScope = std::make_unique<ZRScopeMerrix>();
    ownedScope->Init();
    drive.AddChild(std::move(ownedScope), false);
    auto ownedBank = std::make_unique<MerrixAnaOutBank>();
    MerrixAnaOutBank* bank = ownedBank.get();
    drive.AddChild(std::move(ownedBank), false);
    bank->Init();
    auto& out = *static_cast<MerrixBlock*>(bank->GetChannel(0));
    ZRAttribute* scale = out.GetAttribute(merrix::anaout::kScale);
    // The unit text is padded with spaces to a fixed width: 32 characters here once a mode and
    // source are set, against 29 in the check below before either is.
    const std::string plain = "Volts" + std::string(27, ' ');
    EXPECT_EQ(scale->GetUnits(), "Volts" + std::string(24, ' '));
    const struct {
        const char* mode;
        uint32_t source;
        std::string units;
    } cases[] = {
        {"Auto", 0x95010A, "Volts / amps"}, {"Auto", 0x900109, "Volts / counts"},
        {"Manual", 0x900109, plain},        {"Auto", 0x82010B, plain}, // a signal without units
        {"Auto", 0x123456, plain},                                     // no such signal
    };
    TestApp();
    std::unique_ptr<ZRGridRow> row = ZRMasterRowFactory::CreateRow(
        ZRFamilyRegistry::Instance(), out.GetAttribute(merrix::anaout::kSource), false);
    // The factory picks the row from the attribute, and the source must get the row that shows a
    // scope signal. Any other kind makes the cast null and stops the test.
    auto* source = dynamic_cast<ZRNoxelChannelRow*>(row.get());
    ASSERT_NE(source, nullptr);
    for (const auto& c : cases) {
        out.GetAttribute(merrix::anaout::kMode)->SetAsString(c.mode);
        // The raw number is set without going through text, so a case can hold a source that is no
        // signal at all, such as 0x123456.
        static_cast<ZRUlongAttribute*>(out.GetAttribute(merrix::anaout::kSource))->SetInternalValue(c.source);
        // The units must follow every change of mode or source. Source 0x900109 gives "Volts /
        // counts" in Auto but plain volts in Manual.
        EXPECT_EQ(scale->GetUnits(), c.units) << c.mode << " " << c.source;
    }
    // The last case left 0x123456 in the source, which matches no signal. The row then follows the
    // next change of the attribute without being told of it.
    EXPECT_EQ(source->OptionText(), "Unassigned");
    static_cast<ZRUlongAttribute*>(out.GetAttribute(merrix::anaout::kSource))->SetInternalValue(0x93010B);
    EXPECT_EQ(source->OptionText(), "Torque Output (IReg)");
}

TEST(MerrixResetPeaks, ResetsTheFirstFourFramesOfAnOnLineDrive) {
    FakeStorage storage;
    TestDevice device(&storage, true);
    ZRObject drive;
    // Five frames, one more than the reset reaches, so that the limit of four shows.
    for (int i = 1; i <= 5; ++i) {
        auto frame = std::make_unique<Frame>();
        frame->SetInstance(i);
        drive.AddChild(std::move(frame), false);
    }
    // The frames were built before there was a device, so it is set on the drive once they are its
    // children.
    drive.DoSetDevice(&device);
    ZRResetPeaksMerrix reset;
    // Without a drive the reset fails quietly: no script is active here to expect a message. With
    // an off-line drive it fails and says so.
    EXPECT_FALSE(reset.Execute(true));
    reset.SetDrive(&drive);
    {
        ModalScript script;
        script.ExpectMessage(ZRResetPeaksMerrix::kOffLine, IDOK);
        EXPECT_FALSE(reset.Execute(true));
    }
    // Neither refusal may have sent a service, which also means the calls counted below all come
    // from the one successful reset.
    EXPECT_TRUE(storage.serviceCalls.empty());
    device.SetOffLine(false);
    EXPECT_TRUE(reset.Execute(true));
    std::vector<int32_t> frames;
    for (const auto& call : storage.serviceCalls) {
        EXPECT_EQ(call.cls, 25);
        EXPECT_EQ(call.service, 128);
        frames.push_back(call.instance);
    }
    // One call for each frame in order of instance, and none for the fifth.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4}));
}

} // namespace unit_MerrixTuningTest
