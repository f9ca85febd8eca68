// The Merrix motion, I/O and encoder objects on line: what an attach reads from the drive (each
// object's version and name once, no values), what the object versions and the firmware version
// turn off, and the objects' own operations on a drive.
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigInMerrix.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZREncoderOutputMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/merrix/ZRRatchet.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace unit_MerrixBlocksOnLineTest {

namespace {

using namespace merrix;

// A drive that knows every object: its version (per class, else a version newer than any object
// has) and its name as the test seeds them.
class DriveFake : public FakeStorage {
public:
    // The version is planted in longs under attribute 1 at the first ask for an instance, and the
    // base class answers from there. try_emplace leaves an entry that is already present, so
    // changing versions after an object has attached does not alter what that instance reports. A
    // class missing from versions gets 100.
    bool GetVersion(int32_t cls, int32_t instance, uint32_t& version) override {
        auto v = versions.find(cls);
        longs.try_emplace({cls, instance, 1}, static_cast<int32_t>(v == versions.end() ? 100 : v->second));
        return FakeStorage::GetVersion(cls, instance, version);
    }
    // Like the version, a name is planted at the first read: a string a test stored under the same
    // key wins, and defaultName fills in for the rest. The instance then keeps that text, so
    // defaultName has to be set before the attach.
    bool ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) override {
        strings.try_emplace({cls, instance, attribute}, defaultName);
        return FakeStorage::ReadString(cls, instance, attribute, value);
    }
    // What an attach must not do: read a value.
    int ValueReads() const {
        return Calls("ReadLong") + Calls("ReadUlong") + Calls("ReadFloat") + Calls("ReadBool") +
               Calls("ReadBinary");
    }

    // Keyed by class alone, so one entry covers all instances of that class; fill it before the
    // attach.
    std::map<int32_t, uint32_t> versions;
    std::string defaultName = "Stored";
};

// The drive is declared before the device that holds its address, so it is built first and
// destroyed last. Firmware 0x20000 lies above 0x10304, the highest limit tried below, so by
// default firmware turns off neither the cam nor the encoder output.
struct OnLine {
    OnLine() { device.SetVersion(0x20000); }
    DriveFake drive;
    TestDevice device{&drive, false};
};

template <class T> std::unique_ptr<T> Made() {
    auto object = std::make_unique<T>();
    object->Init();
    return object;
}

TEST(MerrixBlocksOnLine, AnAttachReadsEachObjectsVersionAndNameOnce) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<ZRObject>()> make;
        int32_t instance; // as the drive object attaches it
        int objects;      // objects with an instance of their own
        int others;       // the cam directory: listed, asked for, made
    } cases[] = {
        {"jog", [] { return Made<ZRJogMerrix>(); }, 1, 1, 0},
        {"gear and ratchet", [] { return Made<ZRGearMerrix>(); }, 1, 2, 0},
        {"motion folder", [] { return Made<ZRMotion>(); }, -1, 6, 3},
        {"digital inputs", [] { return Made<ZRDigInBankMerrix>(); }, -1, 16, 0},
        {"digital outputs", [] { return Made<ZRDigOutBankMerrix>(); }, -1, 8, 0},
        {"encoders", [] { return Made<ZREncodersMerrix>(); }, -1, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnLine line;
        auto object = c.make();
        // Names as the objects give them, so nothing needs writing back.
        for (auto [cls, name] :
             {std::pair{kJogType, "Jog"}, {kMoveType, "Move"}, {kCamType, "Cam"}, {kGearType, "Gear"}})
            line.drive.strings[FakeStorage::Key(cls, 1, attr::kName)] = name;
        object->Attach(&line.device, c.instance);
        EXPECT_EQ(line.drive.Calls("GetVersion"), c.objects);
        EXPECT_EQ(line.drive.Calls("ReadString"), c.objects);
        EXPECT_EQ(line.drive.ValueReads(), 0);
        // The total closes the gap the single counters leave: a write or other extra request would
        // push it up. For the motion folder it is 2 * 6 + 3 = 15, the six being jog, move, cam,
        // gear, ratchet and cam table.
        EXPECT_EQ(line.drive.Calls(), 2 * c.objects + c.others);
    }
}

TEST(MerrixBlocksOnLine, TheMotionFolderMakesAMissingCamDirectoryOnly) {
    {
        OnLine line;
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        EXPECT_EQ(line.drive.Calls("AddDir"), 1);
        EXPECT_TRUE(line.drive.dirs.count("Cam.dir"));
        // The folder is attached with -1, having no instance of its own, while its children each
        // sit at instance 1.
        for (ZRObject* child : motion->GetChildren())
            EXPECT_EQ(child->GetInstance(), 1) << child->GetName().GetValue();
    }
    {
        OnLine line;
        line.drive.dirs.insert("Cam.dir");
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        EXPECT_EQ(line.drive.Calls("DirExists"), 1);
        EXPECT_EQ(line.drive.Calls("AddDir"), 0);
    }
    {
        OnLine line;
        // The failure is armed before the attach and hits the first AddDir. The message joins the
        // directory name and, on a second line, the error's own text, and modals must be alive
        // when Attach shows it.
        line.drive.FailNext(ZRError(-7, "Disk full"), "AddDir");
        ModalScript modals;
        modals.ExpectMessage("Error creating the Cam directory Cam.dir in the drive.\nDisk full",
                             platform::core::IDOK);
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        EXPECT_EQ(motion->GetCam()->GetInstance(), 1) << "the folder stays attached";
    }
}

TEST(MerrixBlocksOnLine, TheCamDirectoryFollowsARenameNotANameReadFromTheDrive) {
    // An empty name and a foreign one are both tried: in either case the cam stays Cam after the
    // attach, and the directory is made from that name, not from the held one.
    for (const char* held : {"", "Other"}) {
        SCOPED_TRACE(held);
        OnLine line;
        line.drive.defaultName = held;
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        EXPECT_EQ(line.drive.Calls("Rename"), 0);
        EXPECT_EQ(motion->GetCam()->GetName().GetValue(), "Cam");
        EXPECT_TRUE(line.drive.dirs.count("Cam.dir"));
        ZRCamMerrix* cam = motion->GetCam();
        // Clears the counts of the attach, so the Rename counts below come from the two SetValue
        // calls alone.
        line.drive.ResetCalls();
        cam->GetName().SetValue("Cam");
        EXPECT_EQ(line.drive.Calls("Rename"), 0) << "its own name";
        cam->GetName().SetValue("Profile");
        EXPECT_EQ(line.drive.Calls("Rename"), 1);
        EXPECT_TRUE(line.drive.dirs.count("Profile.dir"));
    }
}

TEST(MerrixBlocksOnLine, OlderFirmwareLacksTheCamAndTheEncoderOutput) {
    // Each limit is tried at its value and one below: the cam appears at 0x10108 and the encoder
    // output at 0x10304, so 0x10303 gives a cam without an output.
    const struct {
        uint32_t firmware;
        bool cam, output;
    } cases[] = {
        {0x10107, false, false}, {0x10108, true, false}, {0x10303, true, false}, {0x10304, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        OnLine line;
        // Replaces the version OnLine set; it must be in place before the attach, which decides
        // from it what to attach and what to mark unsupported.
        line.device.SetVersion(c.firmware);
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        auto encoders = Made<ZREncodersMerrix>();
        encoders->Attach(&line.device, -1);
        // An instance of -1 means the object was left unattached; its attributes can still be
        // found but report unsupported.
        EXPECT_EQ(motion->GetCam()->GetInstance(), c.cam ? 1 : -1);
        EXPECT_EQ(line.drive.Calls("DirExists"), c.cam ? 1 : 0) << "no directory for a cam the drive lacks";
        EXPECT_EQ(motion->GetCam()->Find("Cycle Limit")->IsSupported(), c.cam);
        EXPECT_EQ(encoders->GetEncoderOutput()->GetInstance(), c.output ? 1 : -1);
        EXPECT_EQ(encoders->GetEncoderOutput()->GetMode()->IsSupported(), c.output);
        EXPECT_EQ(encoders->GetMasterEncoder()->GetInstance(), 2);
    }
}

TEST(MerrixBlocksOnLine, ValuesNewerThanTheDrivesObjectAreUnsupported) {
    // Several rows straddle a version step: Gear Slew is unsupported at 1 and supported at 2. Gear
    // Ratio and Ratchet Output are supported at version 1, which shows that an old object loses
    // single values, not all of them.
    const struct {
        int32_t cls;
        uint32_t version;
        const char* attribute;
        bool supported;
    } cases[] = {
        {kGearType, 1, "Gear Slew", false},
        {kGearType, 1, "Current Gear Ratio", false},
        {kGearType, 1, "Gear Ratio", true},
        {kGearType, 2, "Gear Slew", true},
        {kGearRatchetType, 1, "Current Position", false},
        {kGearRatchetType, 2, "Current Position", true},
        {kGearRatchetType, 1, "Ratchet Output", true},
        {kCamType, 2, "Index", false},
        {kCamType, 3, "Index", true},
        {kCamType, 3, "Cycle Count", false},
        {kCamType, 4, "Cycle Limit", true},
        {kEncoderType, 3, "Fault Mode", false},
        {kEncoderType, 4, "Fault State", true},
        {kDigInType, 1, "Polarity", false},
        {kDigOutType, 2, "Polarity", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " at version " + std::to_string(c.version));
        OnLine line;
        // Set before the attaches, as the version is fixed at the first ask. With kGearType at 1
        // the gear reports 1 while its ratchet and the rest report 100, so the row tests the
        // gear's version alone.
        line.drive.versions[c.cls] = c.version;
        auto motion = Made<ZRMotion>();
        motion->Attach(&line.device, -1);
        auto encoders = Made<ZREncodersMerrix>();
        encoders->Attach(&line.device, -1);
        auto input = Made<ZRDigInMerrix>();
        input->Attach(&line.device, 1);
        auto output = Made<ZRDigOutMerrix>();
        output->Attach(&line.device, 1);
        ZRAttribute* a = nullptr;
        for (ZRObject* object :
             {static_cast<ZRObject*>(motion->GetGear()),
              static_cast<ZRObject*>(motion->GetGear()->GetRatchet()),
              static_cast<ZRObject*>(motion->GetCam()), static_cast<ZRObject*>(encoders->GetMotorEncoder()),
              static_cast<ZRObject*>(input.get()), static_cast<ZRObject*>(output.get())})
            if (object->GetClass() == c.cls)
                a = block::FindAttribute(object, std::string(c.attribute));
        // A name that matches nothing leaves a null, which the next line would dereference.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->IsSupported(), c.supported);
    }
}

TEST(MerrixBlocksOnLine, ABankNamesItsUnnamedPointsAndLabelsThem) {
    OnLine line;
    // Fifteen points read an empty name and point 3 reads Start. Each empty one is given its
    // numbered name, which is also written back, hence 16 - 1 = 15 writes.
    line.drive.defaultName = "";
    line.drive.strings[FakeStorage::Key(kDigInType, 3, attr::kName)] = "Start";
    auto bank = Made<ZRDigInBankMerrix>();
    bank->Attach(&line.device, -1);
    EXPECT_EQ(line.drive.strings[FakeStorage::Key(kDigInType, 1, attr::kName)], "Input 1");
    EXPECT_EQ(line.drive.strings[FakeStorage::Key(kDigInType, 16, attr::kName)], "Input 16");
    EXPECT_EQ(line.drive.Calls("WriteString"), 15) << "a named point keeps its name";
    // GetInput counts from 0 while instances count from 1, so index 2 is the point at instance 3.
    ZRDigInMerrix* third = bank->GetInput(2);
    EXPECT_EQ(third->GetName().GetValue(), "Start");
    EXPECT_EQ(third->GetState()->GetName(), "Start") << "the state follows the point's name";
    EXPECT_EQ(third->GetPolarity()->GetName(), "Input 3");
    EXPECT_EQ(third->GetName().GetName(), "Input 3 Name");
    // A rename carries on to the state's label at once, with no refresh; the polarity keeps the
    // label built from the number, so it can be found whatever the point is called.
    third->GetName().SetValue("Stop");
    EXPECT_EQ(third->GetState()->GetName(), "Stop");
    EXPECT_EQ(third->GetPolarity()->GetName(), "Input 3");
}

TEST(MerrixBlocksOnLine, APointReadsItsStateFirstAndOnce) {
    OnLine line;
    auto input = Made<ZRDigInMerrix>();
    input->Attach(&line.device, 4);
    // Planted after the attach and before the refresh, which is what brings them in, as an attach
    // reads no values.
    line.drive.longs[FakeStorage::Key(kDigInType, 4, point::kState)] = 1;
    line.drive.longs[FakeStorage::Key(kDigInType, 4, point::kPolarity)] = 1;
    line.drive.ResetCalls();
    input->Refresh();
    EXPECT_EQ(line.drive.Calls("ReadBool") + line.drive.Calls("ReadLong") + line.drive.Calls("ReadUlong"), 2);
    EXPECT_TRUE(input->GetState()->GetValue());
    EXPECT_EQ(input->GetPolarity()->GetAsString(), "Active Low");
}

TEST(MerrixBlocksOnLine, OutputsSwitchOnlyOnLine) {
    // The project device takes true where the on-line one takes false, and Create puts the object
    // in the project. Both commands are then disabled.
    auto offLine = Made<ZRDigOutMerrix>();
    FakeStorage project;
    TestDevice projectDevice{&project, true};
    offLine->Create(&projectDevice);
    EXPECT_FALSE(offLine->GetTurnOn()->GetEnabled());
    EXPECT_FALSE(offLine->GetTurnOff()->GetEnabled());

    OnLine line;
    auto bank = Made<ZRDigOutBankMerrix>();
    bank->Attach(&line.device, -1);
    ZRDigOutMerrix* second = bank->GetOutput(1);
    EXPECT_TRUE(second->GetTurnOn()->GetEnabled());
    // Toggle picks its service from the state the drive holds when it is called: the test changes
    // the stored value and does not refresh, yet 1 leads to kOff and 0 to kOn.
    line.drive.longs[FakeStorage::Key(kDigOutType, 2, point::kState)] = 1;
    line.drive.serviceCalls.clear();
    EXPECT_TRUE(second->Toggle(true));
    ASSERT_EQ(line.drive.serviceCalls.size(), 1u);
    EXPECT_EQ(line.drive.serviceCalls[0].instance, 2);
    EXPECT_EQ(line.drive.serviceCalls[0].service, point::svc::kOff);
    line.drive.longs[FakeStorage::Key(kDigOutType, 2, point::kState)] = 0;
    EXPECT_TRUE(second->Toggle(true));
    EXPECT_EQ(line.drive.serviceCalls.back().service, point::svc::kOn);
}

// The drive object's output word, as the drive object will offer it.
class DriveWithOutputWord : public ZRObject {
public:
    // The word is set up either way, but it is listed among the properties only when hasWord is
    // true; unlisted, it leaves the bank to turn its outputs one by one.
    explicit DriveWithOutputWord(bool hasWord) : word(GetDevice(), 4) {
        word.SetObject(this);
        word.Define(drive::kDigitalOutputState);
        word.SetName("Digital Output State");
        if (hasWord)
            AddProperty(&word);
    }
    ZRLongAttribute word;
};

// An output bank on line under a drive with or without the output word.
struct BankOnLine {
    // The owner attaches first and the bank joins it afterwards as a child. The owner takes over
    // the bank, so the pointer is saved before the move and is valid as long as the owner holds
    // it.
    explicit BankOnLine(bool hasWord) : owner(hasWord) {
        owner.Attach(&line.device, 1);
        auto owned = Made<ZRDigOutBankMerrix>();
        bank = owned.get();
        owner.AddChild(std::move(owned), false);
    }
    int32_t& Word() {
        return line.drive.longs[FakeStorage::Key(owner.GetClass(), 1, drive::kDigitalOutputState)];
    }
    // Declared before owner, so the drive and device outlive the objects attached to them.
    OnLine line;
    DriveWithOutputWord owner;
    ZRDigOutBankMerrix* bank = nullptr;
};

TEST(MerrixBlocksOnLine, TurningAllOutputsUsesTheDrivesWordWhenItHasOne) {
    for (bool on : {true, false}) {
        BankOnLine b(true);
        // Eight outputs take the low eight bits. From 0x125A, turning on gives 0x12FF and turning
        // off gives 0x1200; the 0x12 above them must survive. One write does it, with no service
        // call.
        b.Word() = 0x1200 | 0x5A;
        b.line.drive.ResetCalls();
        EXPECT_TRUE(b.bank->TurnAll(on));
        EXPECT_EQ(b.Word(), on ? 0x12FF : 0x1200);
        EXPECT_EQ(b.line.drive.Calls("WriteLong"), 1);
        EXPECT_TRUE(b.line.drive.serviceCalls.empty());
    }
    // A word that cannot be read is not written: its other bits are unknown.
    {
        BankOnLine b(true);
        b.Word() = 0x1200;
        b.line.drive.ResetCalls();
        b.line.drive.FailNext(ZRError(0, "No reply"), "ReadLong");
        ModalScript modals;
        modals.ExpectMessage("Digital Output State: No reply", platform::core::IDYES);
        EXPECT_FALSE(b.bank->TurnAll(true));
        EXPECT_EQ(b.line.drive.Calls("WriteLong"), 0);
        EXPECT_EQ(b.Word(), 0x1200);
    }
    // Without the word, output by output; a refused one is shown and the rest still run.
    BankOnLine b(false);
    // The failure hits output 1. A refused call is not kept in serviceCalls, so seven entries
    // remain, index 0 being instance 2 and index 6 instance 8. One refusal is enough for TurnAll
    // to return false.
    b.line.drive.FailNext(ZRError(-3, "Output busy"), "InvokeService");
    ModalScript modals;
    modals.ExpectMessage("Output busy", platform::core::IDOK);
    EXPECT_FALSE(b.bank->TurnAll(true));
    ASSERT_EQ(b.line.drive.serviceCalls.size(), 7u) << "the first one failed";
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(b.line.drive.serviceCalls[i].instance, static_cast<int32_t>(i) + 2);
        EXPECT_EQ(b.line.drive.serviceCalls[i].service, point::svc::kOn);
    }
}

TEST(MerrixBlocksOnLine, ARatchetModeWritesItsOwnBitOnly) {
    OnLine line;
    auto gear = Made<ZRGearMerrix>();
    gear->Attach(&line.device, 1);
    ZRRatchet* ratchet = gear->GetRatchet();
    const struct {
        ZRRatchet::Direction direction;
        int bit;
        int32_t id;
    } cases[] = {{ZRRatchet::Negative, ratchet::kBufferBit, ratchet::kNegativeInput},
                 {ZRRatchet::Positive, ratchet::kIgnoreBit, ratchet::kPositiveInput}};
    for (const auto& c : cases) {
        // Other bits are set around the tested one: the word is 0b10101000 for bit 0, otherwise
        // 0b10101001. For bit 0, Yes gives 0b10101001 and No gives 0b10101000 again, so a write
        // that changed a neighbour would show.
        line.drive.longs[FakeStorage::Key(kGearRatchetType, 1, c.id)] =
            0b1010'0000 | (c.bit == 0 ? 0b1000 : 0b1001);
        const int32_t before = line.drive.longs[FakeStorage::Key(kGearRatchetType, 1, c.id)];
        ASSERT_TRUE(ratchet->GetInputMode(c.direction, c.bit)->SetAsString("Yes"));
        EXPECT_EQ(line.drive.longs[FakeStorage::Key(kGearRatchetType, 1, c.id)], before | (1 << c.bit));
        ASSERT_TRUE(ratchet->GetInputMode(c.direction, c.bit)->SetAsString("No"));
        EXPECT_EQ(line.drive.longs[FakeStorage::Key(kGearRatchetType, 1, c.id)], before & ~(1 << c.bit));
    }
}

TEST(MerrixBlocksOnLine, MoveStartsOnlyAProfileTheDriveTook) {
    OnLine line;
    auto move = Made<ZRMoveMerrix>();
    move->Attach(&line.device, 1);
    // The failure hits the first service call, which is the apply. The count of 1 further down
    // shows that Start stopped there and sent no start.
    line.drive.FailNext(ZRError(-12, "Profile refused"), "InvokeService");
    {
        ModalScript modals;
        modals.ExpectMessage("Profile refused", platform::core::IDOK);
        EXPECT_FALSE(move->Start(true));
    }
    EXPECT_EQ(line.drive.Calls("InvokeService"), 1);
    EXPECT_TRUE(move->Start(true));
    // The refused apply was not recorded, so these two come from the second Start, and their order
    // matters: the profile is applied first, then started.
    ASSERT_EQ(line.drive.serviceCalls.size(), 2u);
    EXPECT_EQ(line.drive.serviceCalls[0].service, move::svc::kApply);
    EXPECT_EQ(line.drive.serviceCalls[1].service, move::svc::kStart);
}

} // namespace

} // namespace unit_MerrixBlocksOnLineTest
