// Service information: the drive-size reaction of off-line drives and what a paste takes over.
#include "StandInDrive.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/shell/ZRTimeFormat.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/tarvik/ZRServiceInfo.h"

#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

namespace unit_ZRServiceInfoTest {

namespace {

using platform::core::IDOK;

const char* const kSizeWarning = "Changing the drive size may have affected the:\n"
                                 " -> Analog Mode Current Command Scale\n"
                                 " -> Current Limits\n"
                                 "You should verify that these parameters still have appropriate values.";

class ZRServiceInfoTest : public testing::Test {
protected:
    ZRServiceInfoTest() : info(InitBlockUnder<ZRServiceInfo>(&drive)) {
        info->WatchDriveSize();
        info->WatchDriveSize(); // once is enough, however often asked
        drive.productType->SetInternalValue(0x1E);
    }

    // Can be called again on the same block, which is how the paste test moves it from on line to
    // off line.
    void Place(ZRServiceInfo& block, bool offLine) {
        device.SetOffLine(offLine);
        block.DoSetDevice(&device);
        block.SetInstance(1);
    }

    // The order matters: the device takes the storage's address and the block is made under the
    // drive, so each must be declared after what it uses and is destroyed before it.
    FakeStorage storage;
    TestDevice device{&storage, true};
    StandInDrive drive;
    std::unique_ptr<ZRServiceInfo> info;
};

TEST_F(ZRServiceInfoTest, AnOffLineSizeChangeRewritesProductTypeAndModelAndWarns) {
    Place(*info, true);
    ModalScript script;
    // Scripted first, because the warning appears while SetAsString is still running. One message
    // is expected although the watch was asked for twice.
    script.ExpectMessage(kSizeWarning, IDOK);
    ASSERT_TRUE(info->GetDriveSize()->SetAsString("15"));
    // The size goes into the top byte and the rest is kept: "15" arrives as 5 above the old 0x1E.
    EXPECT_EQ(drive.productType->GetInternalValue(), 0x0500001Eu);
    EXPECT_EQ(info->GetDriveModel()->GetValue(), "QT2S-030-DN");
}

TEST_F(ZRServiceInfoTest, AnOnLineSizeChangeWritesOnlyTheSize) {
    Place(*info, false);
    ASSERT_TRUE(info->GetDriveSize()->SetAsString("3"));
    EXPECT_EQ(drive.productType->GetInternalValue(), 0x1Eu);
    EXPECT_EQ(info->GetDriveModel()->GetValue(), "");
}

// A size change names the model as "Insert > Tarvik Drive" does, for each of its models; SERCOS
// comes last and a size beyond the catalogue names no rating.
TEST(ZRServiceInfoModel, TheModelTextIsTheInsertCatalogues) {
    const std::vector<ZRNewDriveTypeDlg::Model>& models = ZRNewDriveTypeDlg::GetModels();
    ASSERT_EQ(models.size(), 44u);
    for (const ZRNewDriveTypeDlg::Model& model : models)
        EXPECT_EQ(ZRServiceInfo::MakeDriveModel(static_cast<uint32_t>(model.modelCode),
                                                static_cast<uint32_t>(model.productType)),
                  model.text);
    // Size code 10 is the last with a rating. From 11 up to the largest value the prefix and its
    // dash remain and nothing follows.
    EXPECT_EQ(ZRServiceInfo::MakeDriveModel(2, 0x0E), "QT2S-010");
    EXPECT_EQ(ZRServiceInfo::MakeDriveModel(10, 0x3D), "QT2I-150-DN-SE");
    EXPECT_EQ(ZRServiceInfo::MakeDriveModel(11, 0x0E), "QT2S-");
    EXPECT_EQ(ZRServiceInfo::MakeDriveModel(0xFFFFFFFFu, 0x0E), "QT2S-");
}

TEST_F(ZRServiceInfoTest, APasteTakesOnlySizeAndModelAndNothingOnLine) {
    ZRServiceInfo source;
    source.Init();
    source.GetDriveSize()->SetAsString("7.5");
    source.GetDriveModel()->SetValue("FROM-SOURCE");
    // A field that a paste must leave behind; the target's own number is checked to be still empty
    // at the end.
    source.GetPICSNumber()->SetValue("P-1");

    Place(*info, false);
    info->Copy(&source, true);
    EXPECT_EQ(info->GetDriveSize()->GetAsString(), "0.5");
    EXPECT_EQ(info->GetDriveModel()->GetValue(), "");

    Place(*info, true);
    {
        ModalScript script;
        // A pasted size warns just like one set by hand.
        script.ExpectMessage(kSizeWarning, IDOK);
        info->Copy(&source, true);
    }
    EXPECT_EQ(info->GetDriveSize()->GetAsString(), "7.5");
    // The source's text has to win over the model name that an off-line size change makes by
    // itself.
    EXPECT_EQ(info->GetDriveModel()->GetValue(), "FROM-SOURCE");
    EXPECT_EQ(info->GetPICSNumber()->GetValue(), "");
}

TEST(ZRTimeFormatTest, ShowsWholeSecondsAsMinutesOrHours) {
    struct Case {
        int mode;
        double seconds;
        const char* text;
    };
    // Mode 1 splits off hours and mode 0 lets the minutes run on, so 3725.9 seconds read 1:02:05
    // or 62:05 with the fraction dropped. The largest 32-bit count still fits: 1193046 hours leave
    // 1695 seconds, or 28:15. Negative times show as zero, and another mode leaves the text alone.
    const Case cases[] = {
        {1, 3600 + 120 + 5.9, "1:02:05"},
        {0, 3600 + 120 + 5.9, "62:05"},
        {0, 0, "0:00"},
        {1, 4294967295.0, "1193046:28:15"},
        {0, -5, "0:00"},
        {2, 100, "unchanged"},
    };
    for (const Case& c : cases) {
        ZRTimeFormat format(c.mode);
        std::string text = "unchanged";
        format.Format(text, c.seconds);
        EXPECT_EQ(text, c.text) << c.mode << " " << c.seconds;
    }
    double value = 7;
    // Text cannot be turned back into a time: the call refuses and leaves the caller's value as it
    // was.
    EXPECT_FALSE(ZRTimeFormat(0).Unformat("1:00", value));
    EXPECT_EQ(value, 7);
}

TEST_F(ZRServiceInfoTest, TimeInServiceCountsTenMinuteUnitsAsHoursAndMinutes) {
    // 37 units of ten minutes are 370 minutes, which is 6 hours and 10 minutes.
    info->GetTimeInService()->SetInternalValue(37);
    EXPECT_EQ(info->GetTimeInService()->GetAsString(), "6:10");
}

} // namespace

} // namespace unit_ZRServiceInfoTest
