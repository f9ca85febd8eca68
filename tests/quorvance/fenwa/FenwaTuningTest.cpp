// The Fenwa tuning block: its gains and loop values on a simulated drive, the integrator mode's
// hold threshold, the ranges, the copy into the alternate gains and the values a project keeps.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/ReasonRecorder.h"
#include "support/model/TestDevice.h"

#include <filesystem>

namespace unit_FenwaTuningTest {

namespace {

using Strings = std::vector<std::string>;

// Joins name and value, so that comparing two lists checks the order, the names and the values at
// once, and a failure shows which entry differs.
std::vector<std::string> Texts(const ZRObject::AttributeList& list) {
    std::vector<std::string> texts;
    for (ZRAttribute* a : list)
        texts.push_back(a->GetName() + "=" + a->GetAsString());
    return texts;
}

// Holds a tuning block of its own, with no drive object around it. SetUp runs Init, and tests that
// need the simulated drive then call Attach. The others use the block unattached, so its initial
// values and its reactions to changes are seen without traffic.
class FenwaTuningTest : public DriveLineTest<FenwaTraits> {
protected:
    void SetUp() override {
        DriveLineTest::SetUp();
        tuning.Init();
    }
    // Refresh reads what the simulator holds at that moment, so parameters a test wants to find in
    // the block must be set before this call. The last line drops the commands of the reading.
    void Attach() {
        tuning.Attach(&device, 1);
        tuning.Refresh();
        Sent();
    }

    FenwaTuning tuning;
};

TEST_F(FenwaTuningTest, DefinesItsListsAndCommandsInOrder) {
    EXPECT_EQ(tuning.GetClass(), fenwa::kTuningType);
    EXPECT_EQ(tuning.GetVersion(), 77u);
    EXPECT_EQ(tuning.GetName().GetAsString(), "Tuning");
    Strings properties;
    // The position in the list is what the check relies on, because a name alone is not unique:
    // "Low Pass Filter Bandwidth" stands in it twice.
    for (ZRAttribute* a : tuning.GetProperties())
        properties.push_back(a->GetName());
    // The name comes first, as in every object.
    EXPECT_EQ(properties, (Strings{"Name",
                                   "Online Tuning (Pr-0.03)",
                                   "Integrator Mode",
                                   "Integrator Hold Threshold",
                                   "Low Pass Filter Bandwidth",
                                   "Kff",
                                   "Kff Low Pass Filter Bandwidth",
                                   "P",
                                   "Integrator Time",
                                   "D",
                                   "Kp",
                                   "High Error Output Offset",
                                   "High Error Output Threshold",
                                   "Low Pass Filter Bandwidth",
                                   "Gain",
                                   "Resonant Frequency Suppression",
                                   "VReg P Gain",
                                   "VReg Integrator Time",
                                   "VReg Low Pass Bandwidth",
                                   "PReg Kp Gain",
                                   "IReg Low Pass Bandwidth"}));
    Strings statuses;
    for (ZRAttribute* a : tuning.GetStatus())
        statuses.push_back(a->GetName());
    // Two entries are called "Error", so here too the order is what tells them apart.
    EXPECT_EQ(statuses, (Strings{"Feedback Velocity", "Error", "Command Velocity", "Follower Position",
                                 "Error", "Master Position", "Command Current", "U Phase Current",
                                 "V Phase Current", "W Phase Current"}));
    ASSERT_EQ(tuning.GetCommands().size(), 2u);
    // Text and data are sent joined, so this command goes out as "TAT01". The text without data is
    // the poll.
    EXPECT_EQ(tuning.GetAutotuneCommand()->GetCommandText(), "TAT");
    EXPECT_EQ(tuning.GetAutotuneCommand()->GetData(), "01");
    EXPECT_EQ(tuning.GetSecondCommand()->GetCommandText(), "ETC");
    EXPECT_EQ(tuning.GetSecondCommand()->GetData(), "0B");
    // Fresh values: the threshold is hidden while the integrator is always on.
    EXPECT_EQ(tuning.GetOnlineTuning()->GetAsString(), "0700");
    // The speed is the last three digits of the online tuning word and the adaptive response its
    // first digit. The fresh word 0700 therefore reads as response 0 and speed 700.
    EXPECT_EQ(tuning.GetAutotuningSpeed()->GetAsString(), "700");
    EXPECT_EQ(tuning.GetGain()->GetAsString(), "High");
    EXPECT_TRUE(tuning.GetIntegratorHoldThreshold()->IsHidden());
}

TEST_F(FenwaTuningTest, ReadsAndWritesTheGainsOnTheDrive) {
    // The simulator keeps its parameters as hex text: 0050 is 80, the value P shows below. The
    // online tuning word is read by its digits instead, so 3500 gives response 3 and speed 500.
    sim.SetParameter(1, fenwa::attr::kTuningP, "0050");
    sim.SetParameter(1, fenwa::attr::kOnlineTuning, "3500");
    sim.SetParameter(1, fenwa::attr::kIntegratorMode, "0003");
    // 04D2 is 1234, which the feedback current shows with three decimals as 1.234. FFF6 in the
    // next line is a negative 16-bit number, -10, so the velocity error also proves that the sign
    // is kept.
    sim.SetMonitor(1, 0x16, "04D2");
    sim.SetMonitor(1, 0x02, "FFF6");
    Attach();
    EXPECT_EQ(tuning.GetP()->GetAsString(), "80");
    EXPECT_EQ(tuning.GetAdaptiveTuningResponse()->GetAsString(), "3");
    EXPECT_EQ(tuning.GetAutotuningSpeed()->GetAsString(), "500");
    EXPECT_EQ(tuning.GetIntegratorMode()->GetAsString(), "Position Error Disable");
    // Mode 0003 came from the drive and was not set by a user. The threshold must come out of
    // hiding on this way as well.
    EXPECT_FALSE(tuning.GetIntegratorHoldThreshold()->IsHidden());
    EXPECT_EQ(tuning.GetVelocityError()->GetAsString(), "-10.0");
    tuning.GetFeedbackCurrent()->Refresh(true);
    EXPECT_EQ(tuning.GetFeedbackCurrent()->GetAsString(), "1.234");
    // Drops the reads made so far, so that the comparison below begins with the write of Kp.
    Sent();

    // 45 is 2D, and it goes out with eight digits. The online tuning word and the gain go out with
    // four, so the width belongs to the parameter.
    EXPECT_TRUE(tuning.GetKp()->SetAsString("45"));
    EXPECT_TRUE(tuning.GetAutotuningSpeed()->SetAsString("400"));
    EXPECT_TRUE(tuning.GetGain()->SetAsString("Low"));
    // The speed is a field of its word: the word is read before it is written.
    EXPECT_EQ(Sent(), (Strings{"CHP0670000002D", "SET003", "CHP0033400", "CHP0720002"}));
    EXPECT_EQ(sim.Parameter(1, fenwa::attr::kTuningKp), "002D");
    // The word 3500 was read with SET003, its last three digits were replaced by 400, and 3400
    // went back. Writing the speed alone would have cleared the adaptive response, which the next
    // line finds still at 3.
    EXPECT_EQ(sim.Parameter(1, fenwa::attr::kOnlineTuning), "3400");
    EXPECT_EQ(tuning.GetAdaptiveTuningResponse()->GetAsString(), "3");
}

TEST_F(FenwaTuningTest, IntegratorModeDecidesWhetherAndHowTheThresholdShows) {
    ZRUlongAttribute& threshold = *tuning.GetIntegratorHoldThreshold();
    // The order of the cases matters, since each one starts from the mode the case before it left.
    // The first starts from the fresh block's "Always On". Entering "Always On" hides the
    // threshold without a units change, while each of the other three modes announces exactly one.
    const struct {
        const char* mode;
        bool hidden;
        int unitsChanged;
    } cases[] = {
        {"High Current Disable", false, 1},
        {"Always On", true, 0},
        {"Velocity Command Disable", false, 1},
        {"Position Error Disable", false, 1},
    };
    for (const auto& c : cases) {
        // A new recorder for each case counts just the updates of that one change of mode.
        ReasonRecorder reasons(threshold);
        ASSERT_TRUE(tuning.GetIntegratorMode()->SetAsString(c.mode)) << c.mode;
        EXPECT_EQ(threshold.IsHidden(), c.hidden) << c.mode;
        EXPECT_EQ(reasons.Count(ZRUpdate::UnitsChanged), c.unitsChanged) << c.mode;
        // In this mode the threshold is a plain percentage and must not have a scale object, or it
        // would be converted by a scale that belongs to other units.
        if (std::string(c.mode) == "High Current Disable") {
            EXPECT_EQ(threshold.GetUnits(), "% motor rated current");
            EXPECT_EQ(threshold.GetScaleObject(), nullptr);
        }
    }
}

TEST_F(FenwaTuningTest, RangesRefuseValuesBeforeTheyAreWritten) {
    Attach();
    // Both ends of the speed's range, 200 and 900, are taken, and the tried values beyond them are
    // refused with the limit in the message. For P and the output offset the first value above the
    // limit is tried, 501 and 451.
    const struct {
        ZRAttribute* attribute;
        const char* text;
        const char* message; // null: taken
    } cases[] = {
        {tuning.GetAutotuningSpeed(), "900", nullptr},
        {tuning.GetAutotuningSpeed(), "200", nullptr},
        {tuning.GetAutotuningSpeed(), "1000", "Value cannot be more than 900"},
        {tuning.GetAutotuningSpeed(), "100", "Value cannot be less than 200"},
        {tuning.GetP(), "501", "Value cannot be more than 500"},
        {tuning.GetHighErrorOutputOffset(), "451", "Value cannot be more than 450"},
        {tuning.GetKffLowPass(), "800", nullptr},
    };
    for (const auto& c : cases) {
        ModalScript modals;
        if (c.message)
            modals.ExpectMessage(c.message, platform::core::IDOK);
        // Validate judges a text without setting it. The attributes therefore keep their values
        // from case to case, and the order of the cases doesn't matter.
        EXPECT_EQ(c.attribute->Validate(c.text), c.message == nullptr)
            << c.attribute->GetName() << " " << c.text;
    }
    // The block is attached here, so a write would have been seen. The refusal is made before the
    // drive is asked.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FenwaTuningTest, CopyWritesTheFiveMainGainsIntoTheAlternateSetInOrder) {
    // P and the velocity low pass get values other than the simulator's usual ones: 50 is 80 and
    // 320 is 800. The copied numbers must then come from what Refresh read. The other three gains
    // keep their usual values.
    sim.SetParameter(1, fenwa::attr::kTuningP, "0050");
    sim.SetParameter(1, fenwa::attr::kVelocityLowPass, "0320");
    Attach();
    tuning.CopyMainGainsToAlternate();
    EXPECT_EQ(Sent(), (Strings{"CHP26300000050", "CHP2640000001A", "CHP26700000320", "CHP26500000014",
                               "CHP2660000012C"}));
    // The write carries eight digits, and the simulator shows the parameter with four.
    EXPECT_EQ(sim.Parameter(1, fenwa::attr::kVRegP), "0050");
    EXPECT_EQ(sim.Parameter(1, fenwa::attr::kVRegLowPass), "0320");
    // The block's own alternate value has followed the write, and shows 800 without another
    // Refresh.
    EXPECT_EQ(tuning.GetVRegLowPass()->GetAsString(), "800");
}

TEST_F(FenwaTuningTest, ARefusedAlternateWriteLeavesItAndTheCopyGoesOn) {
    Attach();
    // The drive takes every alternate gain but refuses the velocity one.
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        // The match is on the start of the command, so parameter 263 is refused whatever value is
        // sent to it. Reads and the other four writes return nullopt and get the simulator's
        // normal answer.
        if (r.command.rfind("CHP263", 0) == 0)
            return wiresim::CommandAnswer::Status(wiresim::symbol::RS);
        return std::nullopt;
    });
    // P is moved to 90 while the alternate gain still holds 60. Without this difference a refused
    // write couldn't be told from one that was taken.
    tuning.GetP()->SetInternalValue(90);
    Sent();
    {
        ModalScript modals;
        // One message for five writes: the refusal is reported once and doesn't stop the copy.
        modals.ExpectMessage("Data value out of range", platform::core::IDOK);
        tuning.CopyMainGainsToAlternate();
    }
    // All five writes were tried, the refused one among them.
    EXPECT_EQ(Sent().size(), 5u);
    // The block must not go on showing the refused 90. It is back at 60, which agrees with the 3C
    // still in the drive.
    EXPECT_EQ(tuning.GetVRegP()->GetAsString(), "60");
    EXPECT_EQ(sim.Parameter(1, fenwa::attr::kVRegP), "003C");
}

TEST_F(FenwaTuningTest, AProjectKeepsTheValues) {
    TempDir dir;
    // OpenDB is called without a path, so the test works in a temporary directory and puts the old
    // one back at the end.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    {
        DBStorage db;
        db.OpenDB();
        TestDevice offLine(&db, true);
        FenwaTuning stored;
        stored.Init();
        // Create gives the block a place in the project. The second block doesn't create one but
        // attaches to the instance number of the first, and so must read what the first one
        // stored.
        stored.Create(&offLine);
        stored.GetP()->SetAsString("123");
        // This leaves "Always On", which shows the threshold. The reopened block has to show it
        // too, although nobody sets the mode there.
        stored.GetIntegratorMode()->SetAsString("Velocity Command Disable");
        stored.GetIntegratorHoldThreshold()->SetAsString("250");
        stored.GetAutotuningSpeed()->SetAsString("300");
        stored.GetAdaptiveTuningResponse()->SetAsString("7 (Fastest)");
        stored.GetGain()->SetAsString("Medium");
        stored.GetIRegLowPass()->SetAsString("444");

        FenwaTuning reopened;
        reopened.Init();
        reopened.Attach(&offLine, stored.GetInstance());
        reopened.Refresh();
        // Compares the whole property list, so a property that isn't stored shows up even if no
        // line below asks for it.
        EXPECT_EQ(Texts(reopened.GetProperties()), Texts(stored.GetProperties()));
        // Speed and response were set separately, but they share one word: 7 in front and 300
        // behind it give 7300.
        EXPECT_EQ(reopened.GetOnlineTuning()->GetAsString(), "7300");
        EXPECT_EQ(reopened.GetAutotuningSpeed()->GetAsString(), "300");
        EXPECT_EQ(reopened.GetAdaptiveTuningResponse()->GetAsString(), "7 (Fastest)");
        EXPECT_FALSE(reopened.GetIntegratorHoldThreshold()->IsHidden());
    }
    // The directory is left after the inner block has ended and the database object is gone, and
    // before the temporary directory itself goes out of scope.
    std::filesystem::current_path(previous);
}

} // namespace

} // namespace unit_FenwaTuningTest
