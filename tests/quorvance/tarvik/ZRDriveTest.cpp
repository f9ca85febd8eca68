// The Tarvik drive object: what its type decides, its DeviceNet child, the project round trip and
// the rules that show, hide and rename its rows.
#include "TarvikBlockFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDeviceNetTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRVelocityScale.h"
#include "support/model/ProjectDb.h"

#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace unit_ZRDriveTest {

namespace {

using namespace tarvik;
using platform::core::IDOK;

// A product type of 0 means that none is set. Any other value goes in before Init(), because the
// children present after Init() depend on it: with the DeviceNet bit the drive already has that
// child.
std::unique_ptr<ZRDrive> NewDrive(int32_t type, uint32_t productType = 0) {
    auto drive = std::make_unique<ZRDrive>(type);
    if (productType)
        drive->SetProductType(productType);
    drive->Init();
    return drive;
}

// Looks for this very attribute object by its address, so another row with the same name would not
// count.
bool Lists(ZRObject& object, ZRAttribute* attribute) {
    const auto& list = object.GetProperties();
    return std::find(list.begin(), list.end(), attribute) != list.end();
}

// Gives the class numbers in child order, so that a comparison covers the sequence of the blocks
// as well as their presence.
std::vector<int32_t> ChildTypes(const ZRObject& object) {
    std::vector<int32_t> types;
    for (ZRObject* child : object.GetChildren())
        types.push_back(child->GetClass());
    return types;
}

using TarvikDrive = TarvikBlockFixture;

// Runs the same checks on both drive types. They share nine of their ten blocks; the modes block,
// the two extra modes and the soft limits follow the type.
TEST_F(TarvikDrive, TheTypeDecidesModesSoftLimitsAndTheModesBlock) {
    struct Case {
        int32_t type;
        int32_t modesType;
        bool indexing;
    };
    for (const Case c : {Case{kStandardDriveType, kOperModesType, false},
                         Case{kIndexingDriveType, kOperModesIndexingType, true}}) {
        SCOPED_TRACE(c.type);
        auto drive = NewDrive(c.type);
        EXPECT_EQ(drive->GetVersion(), ZRDrive::kObjectVersion);
        int index = -1;
        // Both selections are checked, since each has options of its own that must follow the
        // type. The index is only an output of the search and is not looked at.
        for (ZRIndexSelection* modes : {drive->GetOperationMode(), drive->GetOperModeOverride()}) {
            EXPECT_EQ(modes->GetOptions()->GetIndex("Indexing", index), c.indexing);
            EXPECT_EQ(modes->GetOptions()->GetIndex("Preset Position", index), c.indexing);
            EXPECT_EQ(modes->GetAsString(), "Analog Velocity Input");
        }
        EXPECT_EQ(Lists(*drive, drive->GetEnableSoftLimits()), c.indexing);
        for (ZRAttribute* limit : std::initializer_list<ZRAttribute*>{
                 drive->GetPositiveSoftLimit(), drive->GetNegativeSoftLimit(),
                 drive->GetPositiveDecelDistance(), drive->GetNegativeDecelDistance()}) {
            // On a standard drive the limits exist as objects but are hidden and have no attribute
            // number, so code may still call their getters. On an indexing drive both conditions
            // are reversed.
            EXPECT_EQ(limit->IsHidden(), !c.indexing) << limit->GetName();
            EXPECT_EQ(limit->GetAttribute() == ZRObject::kNoAttribute, !c.indexing) << limit->GetName();
        }
        const std::vector<int32_t> expected{c.modesType, kMotorType,      kTuningType,    kEncodersType,
                                            kDigInType,  kDigOutType,     kAnalogOutType, kFaultsType,
                                            kScopeType,  kServiceInfoType};
        EXPECT_EQ(ChildTypes(*drive), expected);
        EXPECT_EQ(drive->GetOperMode()->GetClass(), c.modesType);
        // The monitor has the drive as its parent without being in the list of children just
        // compared.
        EXPECT_EQ(drive->GetMonitor()->GetParent(), drive.get());
        EXPECT_EQ(drive->GetName().GetAttribute(), AttributeId(6));
    }
}

// The DeviceNet block always exists but joins the children only when the product type says so or
// when somebody asks for it by type. The count goes from 10 to 11 on the first request and stays
// there on the second.
TEST_F(TarvikDrive, TheDeviceNetBlockBecomesAChildOnceAndOnlyWhenPresent) {
    auto plain = NewDrive(kIndexingDriveType);
    EXPECT_FALSE(plain->HasDeviceNetChild());
    EXPECT_EQ(plain->GetChildren().size(), 10u);
    EXPECT_EQ(plain->GetChild(kDeviceNetType), plain->GetDeviceNet());
    EXPECT_EQ(plain->GetChild(kDeviceNetType), plain->GetDeviceNet());
    EXPECT_EQ(plain->GetChildren().size(), 11u) << "asked twice, listed once";
    // The block is added at the end, so the order of the ten others does not change.
    EXPECT_EQ(plain->GetChildren().back(), plain->GetDeviceNet());
    EXPECT_EQ(plain->GetChild(kMotorType), plain->GetMotor());
    // Asking by type does not reach every block: the monitor is not handed out this way, even
    // though the drive has one.
    EXPECT_EQ(plain->GetChild(kMonitorType), nullptr);

    auto known = NewDrive(kStandardDriveType, ZRDrive::kStandardDrive | ZRDrive::kDeviceNetPresent);
    EXPECT_TRUE(known->IsProductTypeKnown());
    EXPECT_TRUE(known->HasDeviceNetChild());
    EXPECT_EQ(known->GetChildren().back(), known->GetDeviceNet());
}

// A block finds the scales through the drive it belongs to. An object without a parent has no
// drive to ask and gets null, so callers must be ready for that.
TEST_F(TarvikDrive, BlocksReachTheDrivesScaleModels) {
    auto drive = NewDrive(kIndexingDriveType);
    const ScaleUnits velocity = ModelsOf(drive->GetMotor(), Model::Velocity);
    // The cast makes both sides ZRScale pointers to the same object, so that identity is compared
    // and not an equal value.
    EXPECT_EQ(velocity.scale, static_cast<ZRScale*>(drive->GetVelocityScale()));
    EXPECT_NE(velocity.units, nullptr);
    // The inverse gear has a scale but no units, so the two members cannot be tested as one.
    EXPECT_EQ(ModelsOf(drive->GetMotor(), Model::InverseGear).units, nullptr);
    EXPECT_NE(ModelsOf(drive->GetMotor(), Model::InverseGear).scale, nullptr);
    ZRObject loose;
    EXPECT_EQ(ModelsOf(&loose, Model::Velocity).scale, nullptr);
}

// The type is changed four times on the same drive. The maximum has to appear, vanish, appear and
// vanish, which shows that the rule also takes back what an earlier type did.
TEST_F(TarvikDrive, CompareTypesRenameTheCompareRowAndShowItsMaximum) {
    auto drive = NewDrive(kIndexingDriveType);
    struct Case {
        const char* type;
        const char* name;
        bool maxShown;
    };
    // The second text is appended to the row name exactly as it stands. "Less Than" therefore
    // gives "Posn Compare 1 " with a blank at the end, and "Greater Than" gives the name without
    // one.
    for (const Case c : {Case{"Within Window", " Min", true}, Case{"Less Than", " ", false},
                         Case{"Outside Window", " Min", true}, Case{"Greater Than", "", false}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(SelectText(*drive->GetPosnCompare1Type(), c.type));
        ASSERT_TRUE(SelectText(*drive->GetPosnCompare2Type(), c.type));
        EXPECT_EQ(drive->GetPosnCompare1()->GetName(), std::string("Posn Compare 1") + c.name);
        EXPECT_EQ(drive->GetPosnCompare2()->GetName(), std::string("Posn Compare 2") + c.name);
        EXPECT_EQ(drive->GetPosnCompare1Max()->IsHidden(), !c.maxShown);
        EXPECT_EQ(drive->GetPosnCompare2Max()->IsHidden(), !c.maxShown);
    }
}

// The drive keeps 16 characters of each unit label: the grid refuses a longer one, and one that
// came from elsewhere (a file, a project) is never sent whole.
TEST_F(TarvikDrive, UnitLabelsHoldAtMost16Characters) {
    auto drive = NewDrive(kStandardDriveType);
    FakeStorage storage;
    TestDevice device(&storage, true);
    // The labels are written through this device into the fake storage. The instance number is
    // part of the storage key, so it is set before the first write.
    drive->DoSetDevice(&device);
    drive->SetInstance(1);
    for (ZRStringAttribute* label :
         {drive->GetVelocityLabel(), drive->GetPositionLabel(), drive->GetAccelerationLabel(),
          drive->GetAuxEncoderVelocityLabel(), drive->GetAuxEncoderPositionLabel(),
          drive->GetAuxEncoderAccelerationLabel()}) {
        EXPECT_EQ(label->GetMaxLength(), 16) << label->GetName();
        // This text has exactly 16 characters, the longest that passes; the one below has 26.
        EXPECT_TRUE(label->Validate("Sixteen chars ok")) << label->GetName();
        {
            ModalScript script;
            script.ExpectMessage("Cannot be more than 16 characters", IDOK);
            EXPECT_FALSE(label->Validate("Twenty-six characters long")) << label->GetName();
        }
        // Setting the text directly does not go through the refusal above and succeeds. The limit
        // shows in what is stored: of 26 characters the first 16 remain, "Twenty-six chara".
        ASSERT_TRUE(label->SetAsString("Twenty-six characters long")) << label->GetName();
        const FakeStorage::Key key{drive->GetClass(), drive->GetInstance(), label->GetAttribute()};
        EXPECT_EQ(storage.strings[key], "Twenty-six chara") << label->GetName();
    }
    // Locals are destroyed in reverse order, the device before the drive, so the drive has to let
    // go of it here.
    drive->DoSetDevice(nullptr);
}

// The setting appears with a suitable motor encoder. Switched on, it hides the stored rollover and
// size and shows computed copies in their place. Choosing an encoder without it puts the stored
// rows back, although the setting itself was never switched off.
TEST_F(TarvikDrive, SingleTurnAbsoluteSwapsRolloverAndSizeForTheirComputedCopies) {
    auto drive = NewDrive(kIndexingDriveType);
    EXPECT_TRUE(drive->GetSingleTurnAbsolute()->IsHidden());
    ASSERT_TRUE(SelectText(*drive->GetMotor()->GetEncoder(), "SRS/SRM"));
    EXPECT_FALSE(drive->GetSingleTurnAbsolute()->IsHidden()) << "off line the encoder type alone decides";
    drive->GetMotor()->GetLinesRevolution()->SetInternalValue(1024);
    drive->GetSingleTurnAbsolute()->SetValue(true);
    EXPECT_TRUE(drive->GetPositionRollover()->IsHidden());
    EXPECT_TRUE(drive->GetSize()->IsHidden());
    EXPECT_FALSE(drive->GetPositionRolloverCopy()->IsHidden());
    EXPECT_FALSE(drive->GetSizeCopy()->IsHidden());
    // The copy is a computed result, so it is shown but cannot be edited.
    EXPECT_FALSE(drive->GetSizeCopy()->GetEnabled());
    // The size is four counts per line times the interpolation factor. With 1024 lines the first
    // part is 4096, so the division leaves the factor alone.
    EXPECT_DOUBLE_EQ(drive->GetSizeCopy()->GetInternalValue() / 4096.0,
                     ZREncodersTarvik::GetInterpolationFactor(
                         drive->GetEncoders()->GetMotorEncoderInterpolation()->GetValue()));

    // Another encoder hides the setting, which brings the stored pair back.
    ASSERT_TRUE(SelectText(*drive->GetMotor()->GetEncoder(), "Incremental"));
    EXPECT_TRUE(drive->GetSingleTurnAbsolute()->IsHidden());
    EXPECT_FALSE(drive->GetPositionRollover()->IsHidden());
    EXPECT_TRUE(drive->GetSizeCopy()->IsHidden());
}

// Goes through every size the selection offers and looks up the expected rating by the number
// stored with the option, not by its position in the list.
TEST_F(TarvikDrive, PeakCurrentFollowsTheDriveSize) {
    auto drive = NewDrive(kIndexingDriveType);
    ZRIndexSelection* size = drive->GetServiceInfo()->GetDriveSize();
    auto* options = dynamic_cast<ZRUlongOptions*>(size->GetOptions());
    ASSERT_NE(options, nullptr);
    // The key is the option's data value, the rating its peak current: 4 gives 75, and a value
    // that is not listed falls back to 7.5.
    const std::map<uint32_t, double> ratings{{1, 15}, {2, 30}, {3, 30}, {4, 75}, {5, 150},
                                             {6, 14}, {7, 22}, {8, 46}, {9, 68}, {10, 94}};
    int checked = 0;
    for (int index = 0; index < options->GetCount(); ++index) {
        ASSERT_TRUE(size->SetValue(index));
        const uint32_t data = options->GetData(index);
        const auto it = ratings.find(data);
        EXPECT_DOUBLE_EQ(drive->GetDrivePeakCurrent(), it == ratings.end() ? 7.5 : it->second) << data;
        // Adds 1 for a listed size and 0 for another. Without the count, a list with no known size
        // at all would pass on the fallback alone.
        checked += it != ratings.end();
    }
    EXPECT_GT(checked, 0);
    // With no valid size there is nothing to look up, and the same fallback applies.
    size->SetInvalid();
    EXPECT_DOUBLE_EQ(drive->GetDrivePeakCurrent(), 7.5);
}

// One message is expected for each of the three commands. Only the personality reset reports the
// failure to its caller, by returning false; the other two results are not looked at here.
TEST_F(TarvikDrive, DriveCommandsOffLineOnlySayTheDriveIsOffline) {
    auto drive = NewDrive(kIndexingDriveType);
    TestDevice offLine(nullptr, true);
    drive->SetDevice(&offLine);
    ModalScript script;
    script.ExpectMessage("The Drive is Offline.", IDOK);
    script.ExpectMessage("The Drive is Offline.", IDOK);
    script.ExpectMessage("The Drive is Offline.", IDOK);
    drive->ClearFaults();
    drive->ResetDrive();
    EXPECT_FALSE(drive->ResetPersonality());
    // The device is declared after the drive and is destroyed first, so the drive must not keep
    // pointing at it.
    drive->SetDevice(nullptr);
}

// Copies a whole drive, then single blocks into another drive. Only the whole copy carries the
// product type over, and the DeviceNet child with it.
TEST_F(TarvikDrive, AWholeDriveCopyTakesBlocksValuesAndTheDeviceNetChild) {
    auto source = NewDrive(kIndexingDriveType, ZRDrive::kIndexingDrive | ZRDrive::kDeviceNetPresent);
    source->GetDriveAddress()->SetValue(9);
    source->GetMotor()->GetLinesRevolution()->SetInternalValue(2500);
    ASSERT_TRUE(SelectText(*source->GetPosnCompare1Type(), "Within Window"));
    // Made without a product type, so the DeviceNet child found after the copy can only have come
    // from the source.
    auto target = NewDrive(kIndexingDriveType);
    target->Copy(source.get(), true);
    EXPECT_EQ(target->GetDriveAddress()->GetInternalValue(), 9u);
    EXPECT_EQ(target->GetMotor()->GetLinesRevolution()->GetInternalValue(), 2500u);
    EXPECT_EQ(target->GetPosnCompare1Type()->GetAsString(), "Within Window");
    EXPECT_EQ(target->GetProductType(), source->GetProductType());
    EXPECT_TRUE(target->HasDeviceNetChild());

    // A single block copies into its own kind only.
    auto other = NewDrive(kIndexingDriveType);
    // The drive passes a single block on to its own block of that kind. The service information
    // below is copied the same way and must not bring in the DeviceNet child of the drive it came
    // from.
    other->Copy(source->GetMotor(), true);
    EXPECT_EQ(other->GetMotor()->GetLinesRevolution()->GetInternalValue(), 2500u);
    other->Copy(source->GetServiceInfo(), true);
    EXPECT_FALSE(other->HasDeviceNetChild());
}

// A drive stored in a project database and read back by a fresh drive object.
class TarvikDriveProject : public TarvikBlockFixture {
protected:
    // The base class prepares the catalogue first; only then is the project database made. The
    // member is optional so that its construction can wait until this point.
    void SetUp() override {
        TarvikBlockFixture::SetUp();
        project.emplace();
    }
    // The reverse of SetUp(): the database closes while what the base class prepared is still
    // there.
    void TearDown() override {
        project.reset();
        TarvikBlockFixture::TearDown();
    }

    ZRStorage::Ids Links(int32_t cls, int32_t instance) const { return project->Links(cls, instance); }
    DBStorage* Db() const { return project->db.get(); }
    TestDevice& Device() { return project->device; }

    // Opened once the motor catalogue is.
    std::optional<ProjectDb> project;
};

// The first drive is gone before the second is made, so each value checked at the end must have
// come through the database. Links are counted before and after, to see that attaching stores no
// second set.
TEST_F(TarvikDriveProject, AStoredDriveComesBackWithItsValuesAndItsDeviceNetChild) {
    const uint32_t product = ZRDrive::kIndexingDrive | ZRDrive::kDrivePresent | ZRDrive::kFirmwareValid |
                             ZRDrive::kDeviceNetPresent;
    int32_t instance = 0;
    {
        auto drive = NewDrive(kIndexingDriveType, product);
        // Create() gives the drive its instance number in the project. The values are set after it
        // and are not saved by any further call, so each setter has to write through by itself.
        drive->Create(&Device());
        instance = drive->GetInstance();
        EXPECT_GT(instance, 0);
        // Ten blocks and the DeviceNet block make 11 links.
        EXPECT_EQ(Links(kIndexingDriveType, instance).size(), 11u);
        drive->GetName().SetValue("Axis 4");
        drive->GetDriveAddress()->SetValue(7);
        // A negative number, so that a sign lost in storage would be noticed.
        drive->GetPositiveSoftLimit()->SetInternalValue(-1234);
        ASSERT_TRUE(SelectText(*drive->GetBaudRate(), "9600"));
        drive->GetMotor()->GetLinesRevolution()->SetInternalValue(4096);
    }
    // Made without the product type: the stored one brings the DeviceNet child.
    auto drive = NewDrive(kIndexingDriveType);
    EXPECT_FALSE(drive->HasDeviceNetChild());
    // Attaching reads the stored product type and adds the eleventh child from it, before any
    // Refresh() is called.
    drive->Attach(&Device(), instance);
    EXPECT_TRUE(drive->HasDeviceNetChild());
    EXPECT_EQ(drive->GetChildren().size(), 11u);
    drive->Refresh();
    // Every child must have found its stored instance, which is above 0, and each is refreshed on
    // its own before the motor's lines are compared.
    for (ZRObject* child : drive->GetChildren()) {
        EXPECT_GT(child->GetInstance(), 0) << child->GetClass();
        child->Refresh();
    }
    EXPECT_EQ(drive->GetProductType(), product);
    EXPECT_EQ(drive->GetName().GetAsString(), "Axis 4");
    EXPECT_EQ(drive->GetDriveAddress()->GetInternalValue(), 7);
    EXPECT_EQ(drive->GetPositiveSoftLimit()->GetInternalValue(), -1234);
    EXPECT_EQ(drive->GetBaudRate()->GetAsString(), "9600");
    EXPECT_EQ(drive->GetMotor()->GetLinesRevolution()->GetInternalValue(), 4096);
    EXPECT_EQ(Links(kIndexingDriveType, instance).size(), 11u) << "reattaching adds no links";
}

// A link to an object that does not exist must cost only itself: one message appears, the link is
// deleted from the database, and the ten real blocks attach as usual.
TEST_F(TarvikDriveProject, ABrokenChildLinkIsReportedAndRemovedAndTheOthersAttach) {
    int32_t instance = 0;
    {
        auto drive = NewDrive(kStandardDriveType);
        drive->Create(&Device());
        instance = drive->GetInstance();
        drive->GetMotor()->GetLinesRevolution()->SetInternalValue(1000);
    }
    // 9999 stands for an instance that was never created. The link is added after the first drive
    // is gone, so only the next attach can meet it.
    Db()->AddChild(kStandardDriveType, instance, 9999);
    ModalScript script;
    // Set up before Attach(), since the message comes up during that call.
    script.ExpectMessage("Corrupted project database. Data may have been lost.", IDOK);
    auto drive = NewDrive(kStandardDriveType);
    drive->Attach(&Device(), instance);
    drive->GetMotor()->Refresh();
    // The motor's value shows that attaching did not stop at the broken link or mix up the blocks.
    EXPECT_EQ(drive->GetMotor()->GetLinesRevolution()->GetInternalValue(), 1000);
    const ZRStorage::Ids after = Links(kStandardDriveType, instance);
    EXPECT_EQ(std::count(after.begin(), after.end(), 9999u), 0);
    // A standard drive without DeviceNet has ten blocks, so the count shows that no good link was
    // removed along with the broken one.
    EXPECT_EQ(after.size(), 10u);
}

} // namespace

} // namespace unit_ZRDriveTest
