// The setup wizard of a Fenwa drive found on a simulated line, run from the drive node's command
// and played page by page: every path writes its choices to the drive, Back keeps them, the
// controllers limit the modes, clashing inputs and bad values are refused, the motor is identified
// or chosen, autotuning clears faults first, and Finish saves the parameters.
#include "FenwaScan.h"
#include "tests/support/family/SetupWizard.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/FenwaWizard.h"
#include "quorvance/fenwa/FenwaWizardInputs.h"
#include "quorvance/fenwa/FenwaWizardMode.h"
#include "quorvance/fenwa/FenwaWizardPresets.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ProgramData.h"
#include "tests/support/ui/GridTyping.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace unit_FenwaWizardTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using platform::ui::PropertySheet;
using wizard::Back;
using wizard::Next;
using wizard::Page;
using Params = std::vector<std::pair<int, std::string>>;

// Parameter numbers as the simulator takes them. They are written in hex here, so kPr300 is 12C,
// which is 300.
constexpr int kOperationModes = 0x000, kPrm001 = 0x001, kPresetInputs = 0x007, kVelocityScale = 0x0C8,
              kPreset1 = 0x0CD, kPr300 = 0x12C, kFollowerCounts = 0x12D, kMasterCounts = 0x12E,
              kCurrentScale = 0x190, kMotorModel = 0x3B6;
// The motor tests need a model that the catalogue holds but doesn't list first. Choosing the first
// entry is then a real change.
constexpr const char* kIdentified = "QV-R 60-1 A";

// Finds one Fenwa drive at node 2 by a scan and keeps its node. Run opens the wizard through the
// node's command, and the lambda given to it presses the buttons while the sheet is up. Sent and
// the simulator's parameters then show what each page did to the drive.
class FenwaWizardTest : public FenwaScan {
protected:
    void SetUp() override {
        FenwaScan::SetUp();
        ZRFamilyRegistry::Instance();
        ASSERT_TRUE(ProgramData::Load());
        // The drive identifies its motor unless a test says otherwise.
        fenwa.SetParameter(2, kMotorModel, kIdentified);
        // The Tarvik search is switched off before the scan, so the tree holds the Fenwa drive
        // alone, as the check of the node count expects.
        m_Root->GetScanSettings().scanTarvik = 0;
        ASSERT_NO_FATAL_FAILURE(Scan(2));
        const std::vector<ZRNodeMgr*> nodes = DriveNodes();
        ASSERT_EQ(nodes.size(), 1u);
        m_Node = dynamic_cast<FenwaNodeMgr*>(nodes[0]);
        ASSERT_NE(m_Node, nullptr);
        // Drops the traffic of the scan.
        Sent();
    }
    void TearDown() override {
        // The node belongs to the tree, so the pointer is given up before the base takes the tree
        // down.
        m_Node = nullptr;
        FenwaScan::TearDown();
    }

    // The node's "Setup Wizard..." with the wizard played by play, which may script the modals
    // that come up meanwhile.
    void Run(ModalScript& script, const std::function<void(FenwaWizard&)>& play) {
        // The play function runs while the sheet is up. It may add expected messages to the script
        // just before the click that raises them.
        wizard::Run(script, *m_Node, ID_FENWA_SETUP_WIZARD, "Fenwa Setup Wizard", kHelpTopicFenwaWizard,
                    play);
    }
    // If another page is showing, the expectation fails and the result is null. Callers should
    // first have checked that Next or Back led to the page they ask for.
    template <class P> static P* Active(FenwaWizard& sheet) {
        auto* page = dynamic_cast<P*>(sheet.GetActivePage());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Compares whole commands, so counting "TAT01" leaves out the bare TAT polls.
    static size_t Count(const std::vector<std::string>& sent, const std::string& command) {
        return size_t(std::count(sent.begin(), sent.end(), command));
    }

    FenwaNodeMgr* m_Node = nullptr;

private:
    ProgramData m_Data;
};

TEST_F(FenwaWizardTest, EveryPathWritesItsChoicesAndFinishSavesThem) {
    // One way through the wizard: the mode button to press, the value to type, the numbers of the
    // pages in the order they must appear, and the parameters to find in the drive at the end.
    struct Walk {
        const char* name;
        int mode;
        const char* value; // typed on the Value page; null: the preset pages instead
        std::vector<int> pages;
        Params drive; // what the drive holds afterwards
    };
    // Scales are stored in tenths: 1000 becomes 10000, which is 2710, and 50 becomes 500, which is
    // 1F4. Of a ratio the first number is multiplied by four and the second kept: 2:3 gives 8 and
    // 3, and 5:7 gives 14, which is 20, and 7. A preset speed is stored as typed, so 100 is 64.
    const Walk walks[] = {
        {"analog velocity",
         IDC_FENWA_WIZARD_ANALOG_VELOCITY,
         "1000",
         {322, 320, 321, 324, 326, 327},
         {{kOperationModes, "0002"}, {kVelocityScale, "2710"}}},
        {"analog current",
         IDC_FENWA_WIZARD_ANALOG_CURRENT,
         "50",
         {322, 320, 321, 324, 326, 327},
         {{kOperationModes, "0003"}, {kCurrentScale, "01F4"}}},
        {"preset velocity",
         IDC_FENWA_WIZARD_PRESET_VELOCITY,
         nullptr,
         {322, 320, 323, 325, 324, 326, 327},
         {{kOperationModes, "0007"}, {kPreset1, "0064"}, {kPresetInputs, "4325"}}},
        {"step and direction",
         IDC_FENWA_WIZARD_STEP_DIRECTION,
         "2:3",
         {322, 320, 321, 324, 326, 327},
         {{kOperationModes, "0001"}, {kPr300, "2002"}, {kMasterCounts, "0008"}, {kFollowerCounts, "0003"}}},
        {"step up / step down",
         IDC_FENWA_WIZARD_STEP_UP_DOWN,
         "1:1",
         {322, 320, 321, 324, 326, 327},
         {{kOperationModes, "0001"}, {kPr300, "2000"}, {kMasterCounts, "0004"}, {kFollowerCounts, "0001"}}},
        {"auxiliary encoder",
         IDC_FENWA_WIZARD_AUX_ENCODER,
         "5:7",
         {322, 320, 321, 324, 326, 327},
         {{kOperationModes, "0001"}, {kPr300, "2006"}, {kMasterCounts, "0014"}, {kFollowerCounts, "0007"}}},
    };
    // The drive is not put back between the walks. Each one starts from what the last one wrote,
    // and so also shows that a new choice replaces the old one.
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // Counted for each walk, because the number of stores keeps growing over the loop.
        const int stores = fenwa.Stores(2);
        std::vector<int> pages;
        ModalScript modals;
        Run(modals, [&](FenwaWizard& sheet) {
            pages.push_back(Page(sheet));
            pages.push_back(Next(sheet));
            ASSERT_TRUE(Active<FenwaWizardMode>(sheet)->ClickButton(walk.mode));
            pages.push_back(Next(sheet));
            if (walk.value) {
                sheet.GetActivePage()->SetItemText(IDC_FENWA_WIZARD_VALUE, walk.value);
            } else {
                // The preset path has two grids, for speeds and for inputs, where the other paths
                // have one value. That is why its list of pages is one longer.
                ZRPropertiesGrid* presets = Active<FenwaWizardPresets>(sheet)->GetGrid();
                ASSERT_NE(presets, nullptr);
                EXPECT_EQ(presets->GetRows().size(), 7u);
                // Row 1, column 2 is the cell that ends up in kPreset1.
                ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*presets, 1, 2, "100"));
                pages.push_back(Next(sheet));
                EXPECT_EQ(Active<FenwaWizardInputs>(sheet)->GetGrid()->GetRows().size(), 4u);
            }
            pages.push_back(Next(sheet));
            EXPECT_NE(sheet.GetActivePage()->GetItemText(IDC_FENWA_WIZARD_LABEL).find(kIdentified),
                      std::string::npos);
            pages.push_back(Next(sheet));
            pages.push_back(Next(sheet));
            // The last page takes Next away, so Finish is the one way forward.
            EXPECT_FALSE(sheet.IsItemShown(PropertySheet::ID_WIZNEXT));
            EXPECT_TRUE(sheet.ClickButton(PropertySheet::ID_WIZFINISH));
            EXPECT_EQ(sheet.Result(), PropertySheet::ID_WIZFINISH);
        });
        EXPECT_EQ(pages, walk.pages);
        // Checked after Run has returned, so the values are those the drive is left with. The
        // number is printed in hex to match the constants.
        for (const auto& [number, text] : walk.drive)
            EXPECT_EQ(fenwa.Parameter(2, number), text) << std::hex << number;
        EXPECT_EQ(fenwa.Stores(2), stores + 1) << "Finish saves the parameters";
    }
}

// One run goes forward, back to the start and forward again. Values and modes live in the drive,
// into which Next writes them, while the choice of controller lives in the page alone. This
// difference decides what is found again after each step.
TEST_F(FenwaWizardTest, BackKeepsTheUsersChoicesAndABadValueKeepsThePage) {
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        EXPECT_FALSE(sheet.IsItemEnabled(PropertySheet::ID_WIZBACK)) << "the first page offers Next only";
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MODE);
        auto* mode = Active<FenwaWizardMode>(sheet);
        EXPECT_EQ(mode->GetController(), IDC_FENWA_WIZARD_OTHER);
        mode->ClickButton(IDC_FENWA_WIZARD_CONTROLLER_1);
        mode->ClickButton(IDC_FENWA_WIZARD_ANALOG_CURRENT);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_VALUE);
        // The same page pointer is used again after Back, so pages must outlive the switch to
        // another page.
        platform::ui::PropertyPage* value = sheet.GetActivePage();
        EXPECT_EQ(value->GetItemText(IDC_FENWA_WIZARD_UNITS), "% motor rated continuous current/Volt");
        // The drive's 14D is 333 tenths.
        EXPECT_EQ(value->GetItemText(IDC_FENWA_WIZARD_VALUE), "33.3");
        // The label's two lines show whole beside the field, not a word a line.
        QApplication::processEvents();
        auto* label = qobject_cast<QLabel*>(value->Item(IDC_FENWA_WIZARD_LABEL));
        ASSERT_NE(label, nullptr);
        // At its real width the label must need less than three lines, which allows the two lines
        // of its text and no further wrapping.
        EXPECT_LT(label->heightForWidth(label->width()), 3 * label->fontMetrics().lineSpacing());

        value->SetItemText(IDC_FENWA_WIZARD_VALUE, "200");
        // The message is added to the script while the wizard is already running. It must be
        // expected before Next is pressed, since the box comes up inside that call.
        modals.ExpectMessage("Current Scale", IDOK);
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_VALUE) << "a value out of range keeps the page";
        value->SetItemText(IDC_FENWA_WIZARD_VALUE, "44.4");
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTO_MOTOR);
        // 44.4 is 444 tenths, which is 1BC. The value reaches the drive when Next leaves the page,
        // not at Finish.
        EXPECT_EQ(fenwa.Parameter(2, kCurrentScale), "01BC");

        ASSERT_EQ(Back(sheet), IDD_FENWA_WIZARD_VALUE);
        EXPECT_EQ(value->GetItemText(IDC_FENWA_WIZARD_VALUE), "44.4");
        ASSERT_EQ(Back(sheet), IDD_FENWA_WIZARD_MODE);
        // Going back shows the mode page as it was left, with the controller still chosen.
        EXPECT_EQ(mode->GetController(), IDC_FENWA_WIZARD_CONTROLLER_1);
        EXPECT_EQ(mode->GetMode(), IDC_FENWA_WIZARD_ANALOG_CURRENT);
        // Back at the first page the next step forward sets up the mode page anew. The controller
        // falls back to "other", while the mode is found again because Next had written it to the
        // drive.
        ASSERT_EQ(Back(sheet), IDD_FENWA_WIZARD_RESET);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MODE);
        EXPECT_EQ(mode->GetController(), IDC_FENWA_WIZARD_OTHER) << "going forward starts afresh";
        EXPECT_EQ(mode->GetMode(), IDC_FENWA_WIZARD_ANALOG_CURRENT) << "from the mode the drive is in";
        // The first controller offers analog modes alone, so an enabled encoder mode shows that
        // its limits went with it.
        EXPECT_TRUE(mode->IsItemEnabled(IDC_FENWA_WIZARD_AUX_ENCODER));
        sheet.ClickButton(IDCANCEL);
        EXPECT_EQ(sheet.Result(), IDCANCEL);
    });
}

TEST_F(FenwaWizardTest, NextThroughEveryPageChangesNothingInTheDrive) {
    // A drive as it comes: identification on, no motor found, analog velocity at its own scale.
    fenwa.SetParameter(2, kMotorModel, "Default Motor");
    // 190 is 400 tenths, shown as 40 on the value page.
    fenwa.SetParameter(2, kVelocityScale, "0190");
    const int stores = fenwa.Stores(2);
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MODE);
        EXPECT_EQ(Active<FenwaWizardMode>(sheet)->GetMode(), IDC_FENWA_WIZARD_ANALOG_VELOCITY);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_VALUE);
        EXPECT_EQ(sheet.GetActivePage()->GetItemText(IDC_FENWA_WIZARD_VALUE), "40")
            << "the drive's own scale";
        // Identification is on, yet the page for choosing a motor comes up, because the drive
        // reports no motor it has found.
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MOTOR);
        // -1 means that nothing is selected. Next must accept this and must not write some first
        // entry of the list.
        EXPECT_EQ(sheet.GetActivePage()->GetSelection(IDC_FENWA_WIZARD_MOTORS), -1);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTOTUNE);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_FINISH);
        EXPECT_TRUE(sheet.ClickButton(PropertySheet::ID_WIZFINISH));
    });
    // Reading is allowed. CHP is the command that writes a parameter, so no command may start with
    // it.
    for (const std::string& command : Sent())
        EXPECT_NE(command.rfind("CHP", 0), 0u) << command;
    EXPECT_EQ(fenwa.Parameter(2, kPrm001), "0001");
    // Compares the start of the text, since the drive fills its text parameters up with blanks.
    EXPECT_EQ(fenwa.Parameter(2, kMotorModel).rfind("Default Motor", 0), 0u);
    EXPECT_EQ(fenwa.Parameter(2, kOperationModes), "0002");
    EXPECT_EQ(fenwa.Parameter(2, kVelocityScale), "0190");
    EXPECT_EQ(fenwa.Stores(2), stores + 1) << "Finish still saves the parameters";
}

TEST_F(FenwaWizardTest, APresetDriveKeepsItsInputsWhenNextIsAllTheUserPresses) {
    fenwa.SetParameter(2, kOperationModes, "0007");
    // Each digit is the input of one function. From the left they belong to selections 2, 1, 0 and
    // 3, so 7654 shows as inputs 5, 6, 7 and 4 in the order of the grid.
    fenwa.SetParameter(2, kPresetInputs, "7654");
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MODE);
        EXPECT_EQ(Active<FenwaWizardMode>(sheet)->GetMode(), IDC_FENWA_WIZARD_PRESET_VELOCITY);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_PRESETS);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_INPUTS);
        auto* inputs = Active<FenwaWizardInputs>(sheet);
        ASSERT_NE(inputs, nullptr);
        const char* shown[] = {"Input 5", "Input 6", "Input 7", "Input 4"};
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(inputs->GetSelection(f)->GetAsString(), shown[f]) << f;
        // Drops the reads the pages made so far, so that what is checked below comes from leaving
        // this page.
        Sent();
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTO_MOTOR);
        for (const std::string& command : Sent())
            EXPECT_NE(command.rfind("CHP", 0), 0u) << command;
        sheet.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(fenwa.Parameter(2, kPresetInputs), "7654");
}

TEST_F(FenwaWizardTest, EachControllerOffersItsModesAndPicksItsDefault) {
    // All six modes, so that each case also checks the modes its controller must not offer.
    const int all[] = {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT,
                       IDC_FENWA_WIZARD_PRESET_VELOCITY, IDC_FENWA_WIZARD_STEP_DIRECTION,
                       IDC_FENWA_WIZARD_STEP_UP_DOWN,    IDC_FENWA_WIZARD_AUX_ENCODER};
    struct Case {
        int controller;
        int defaultMode;
        std::set<int> enabled;
    };
    // Controllers 1 and 2 are limited to analog modes, 3 and 4 to step modes, and "other" has all
    // six. The default mode is in each case one of those enabled.
    const Case cases[] = {
        {IDC_FENWA_WIZARD_CONTROLLER_1,
         IDC_FENWA_WIZARD_ANALOG_VELOCITY,
         {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT}},
        {IDC_FENWA_WIZARD_CONTROLLER_2, IDC_FENWA_WIZARD_ANALOG_VELOCITY, {IDC_FENWA_WIZARD_ANALOG_VELOCITY}},
        {IDC_FENWA_WIZARD_CONTROLLER_3,
         IDC_FENWA_WIZARD_STEP_DIRECTION,
         {IDC_FENWA_WIZARD_STEP_DIRECTION, IDC_FENWA_WIZARD_STEP_UP_DOWN}},
        {IDC_FENWA_WIZARD_CONTROLLER_4,
         IDC_FENWA_WIZARD_STEP_DIRECTION,
         {IDC_FENWA_WIZARD_STEP_DIRECTION, IDC_FENWA_WIZARD_STEP_UP_DOWN}},
        {IDC_FENWA_WIZARD_OTHER, IDC_FENWA_WIZARD_ANALOG_VELOCITY, {std::begin(all), std::end(all)}},
    };
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MODE);
        auto* mode = Active<FenwaWizardMode>(sheet);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.controller);
            // Clicking a controller also moves the mode to its default. Without this, the step
            // from controller 2 to 3 would leave a disabled mode chosen.
            mode->ClickButton(c.controller);
            EXPECT_EQ(mode->GetController(), c.controller);
            EXPECT_EQ(mode->GetMode(), c.defaultMode);
            for (int m : all)
                EXPECT_EQ(mode->IsItemEnabled(m), c.enabled.count(m) == 1) << m;
        }
        // The loop ended with "other", which enables all modes, so a limited controller is chosen
        // again first.
        mode->ClickButton(IDC_FENWA_WIZARD_CONTROLLER_2);
        // The click reports false, and the mode below stays as it was.
        EXPECT_FALSE(mode->ClickButton(IDC_FENWA_WIZARD_PRESET_VELOCITY))
            << "a disabled mode cannot be chosen";
        EXPECT_EQ(mode->GetMode(), IDC_FENWA_WIZARD_ANALOG_VELOCITY);
        sheet.ClickButton(IDCANCEL);
    });
}

TEST_F(FenwaWizardTest, OneInputForTwoFunctionsIsRefused) {
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        Next(sheet);
        Active<FenwaWizardMode>(sheet)->ClickButton(IDC_FENWA_WIZARD_PRESET_VELOCITY);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_PRESETS);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_INPUTS);
        auto* inputs = Active<FenwaWizardInputs>(sheet);
        // Functions 0 and 3 are given the same input. The clash must be found before anything is
        // sent, so the page stays and the parameter keeps its zeros.
        inputs->GetSelection(0)->SetAsString("Input 3");
        inputs->GetSelection(3)->SetAsString("Input 3");
        modals.ExpectMessage("Can't use one input for multiple functions", IDOK);
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_INPUTS);
        EXPECT_EQ(fenwa.Parameter(2, kPresetInputs), "0000") << "nothing was written";

        // The same page is corrected and left. Functions 1 and 2 keep the inputs 3 and 4 that the
        // page offered, so the digits for functions 2, 1, 0 and 3 give 4367.
        inputs->GetSelection(0)->SetAsString("Input 6");
        inputs->GetSelection(3)->SetAsString("Input 7");
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTO_MOTOR);
        EXPECT_EQ(fenwa.Parameter(2, kPresetInputs), "4367");
        sheet.ClickButton(IDCANCEL);
    });
}

TEST_F(FenwaWizardTest, TheMotorIsIdentifiedOrChosenFromTheCatalogue) {
    struct Case {
        const char* prm001;
        const char* model;
        int page;
        const char* prm001After; // nothing the user did not choose is written
    };
    // The page that shows the identified motor needs two things, identification switched on and a
    // motor reported. If either is missing, the page for choosing one comes up.
    const Case cases[] = {
        {"0001", kIdentified, IDD_FENWA_WIZARD_AUTO_MOTOR, "0001"},
        {"0001", "Default Motor", IDD_FENWA_WIZARD_MOTOR, "0001"},
        {"0000", kIdentified, IDD_FENWA_WIZARD_MOTOR, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model + std::string(" ") + c.prm001);
        // The parameters are set before the wizard opens. After the last case they stay as they
        // are, with identification off and a known motor, and the run after the loop needs just
        // that to reach the page for choosing.
        fenwa.SetParameter(2, kPrm001, c.prm001);
        fenwa.SetParameter(2, kMotorModel, c.model);
        ModalScript modals;
        Run(modals, [&](FenwaWizard& sheet) {
            Next(sheet);
            ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_VALUE);
            EXPECT_EQ(Next(sheet), c.page);
            // Cancelled on the motor page, so the check that follows shows that merely getting
            // there leaves the identification setting alone.
            sheet.ClickButton(IDCANCEL);
        });
        EXPECT_EQ(fenwa.Parameter(2, kPrm001), c.prm001After);
    }

    // The catalogue's motors, each once however often the page is shown. The page starts on the
    // drive's own motor, which Next leaves alone; another one chosen goes to the drive.
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        Next(sheet);
        Next(sheet);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MOTOR);
        platform::ui::PropertyPage* page = sheet.GetActivePage();
        const std::vector<std::string> motors = page->GetItems(IDC_FENWA_WIZARD_MOTORS);
        ASSERT_GT(motors.size(), 2u);
        // A set drops duplicates, so equal sizes mean that no motor is listed twice.
        EXPECT_EQ(std::set<std::string>(motors.begin(), motors.end()).size(), motors.size());
        const auto own = std::find(motors.begin(), motors.end(), kIdentified);
        ASSERT_NE(own, motors.end());
        ASSERT_NE(own, motors.begin()) << "the catalogue's first motor would prove nothing";
        // The selection is the position of the drive's own motor in the list as shown.
        EXPECT_EQ(page->GetSelection(IDC_FENWA_WIZARD_MOTORS), int(own - motors.begin()));
        Sent();
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTOTUNE);
        for (const std::string& command : Sent())
            EXPECT_NE(command.rfind("CHP", 0), 0u)
                << "nothing the user did not change is written: " << command;
        EXPECT_EQ(fenwa.Parameter(2, kPrm001), "0000");

        // Leaves the page backwards and returns, which fills the list a second time. It must come
        // out the same and not grow.
        ASSERT_EQ(Back(sheet), IDD_FENWA_WIZARD_MOTOR);
        ASSERT_EQ(Back(sheet), IDD_FENWA_WIZARD_VALUE);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MOTOR);
        EXPECT_EQ(page->GetItems(IDC_FENWA_WIZARD_MOTORS), motors);
        // The first entry was shown above to differ from the drive's motor, so this is a real
        // change and has to be written.
        page->SetSelection(IDC_FENWA_WIZARD_MOTORS, 0);
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTOTUNE);
        // The drive pads its text parameters with blanks.
        EXPECT_EQ(fenwa.Parameter(2, kMotorModel).rfind(motors.front() + " ", 0), 0u);
        sheet.ClickButton(IDCANCEL);
    });

    // A drive whose motor the catalogue does not hold starts with no choice, and keeps its motor.
    fenwa.SetParameter(2, kMotorModel, "Special 7");
    Run(modals, [&](FenwaWizard& sheet) {
        Next(sheet);
        Next(sheet);
        ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_MOTOR);
        // An unknown motor gives no selection. Offering the nearest or first entry would replace
        // "Special 7" as soon as Next is pressed.
        EXPECT_EQ(sheet.GetActivePage()->GetSelection(IDC_FENWA_WIZARD_MOTORS), -1);
        EXPECT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTOTUNE);
        EXPECT_EQ(fenwa.Parameter(2, kMotorModel).rfind("Special 7", 0), 0u);
        sheet.ClickButton(IDCANCEL);
    });
}

TEST_F(FenwaWizardTest, AutotuningClearsTheDrivesFaultsFirstWhenAsked) {
    struct Case {
        const char* fault;
        int answer;  // to the question about the fault; 0: none is asked
        bool clears; // the drive's fault clear works
        bool autotuned;
    };
    // RDY and W01 raise no question and tuning starts at once. E22 does raise one: No ends it
    // there, Yes clears the fault and tunes, and Yes with a clear that fails ends without tuning.
    const Case cases[] = {
        {"RDY", 0, true, true},     {"W01", 0, true, true},       {"E22", IDNO, true, false},
        {"E22", IDYES, true, true}, {"E22", IDYES, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault + std::string(c.clears ? "" : " stuck"));
        fenwa.SetFault(2, c.fault);
        if (!c.clears)
            fenwa.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
                // Just the clear command gets a refusal. Everything else goes to the simulator, so
                // the rest of the wizard works as usual.
                if (r.command == "RST")
                    return wiresim::CommandAnswer::Status(0x06);
                return std::nullopt;
            });
        // The simulator's count runs on over the cases, so each one is measured from its own
        // start.
        const int autotunes = fenwa.Autotunes(2);
        ModalScript modals;
        Run(modals, [&](FenwaWizard& sheet) {
            Next(sheet);
            Next(sheet);
            Next(sheet);
            ASSERT_EQ(Next(sheet), IDD_FENWA_WIZARD_AUTOTUNE);
            // Drops the commands of the earlier pages, so that the counts below belong to the
            // button alone.
            Sent();
            if (c.answer)
                modals.ExpectMessage("Drive is faulted. Unable to perform autotuning.", c.answer);
            // The second message comes only when the user agreed to clear the fault and the drive
            // refused.
            if (c.answer == IDYES && !c.clears)
                modals.ExpectMessage("Unable to clear faults. See help for additional fault information.",
                                     IDOK);
            EXPECT_TRUE(sheet.GetActivePage()->ClickButton(IDC_FENWA_WIZARD_BUTTON));
            const std::vector<std::string> sent = Sent();
            // The clear is tried once, even if it fails, and not at all after No.
            EXPECT_EQ(Count(sent, "RST"), c.answer == IDYES ? 1u : 0u);
            // The start command must be missing whenever the fault is still there.
            EXPECT_EQ(Count(sent, "TAT01"), c.autotuned ? 1u : 0u);
            sheet.ClickButton(IDCANCEL);
        });
        EXPECT_EQ(fenwa.Autotunes(2), autotunes + (c.autotuned ? 1 : 0));
        // Gives the simulator its own answers back, so the refusal doesn't reach the next case.
        fenwa.SetHandler(nullptr);
    }
}

TEST_F(FenwaWizardTest, TheNodeOffersTheWizardWhoseFirstPageResetsToFactorySettings) {
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(IDR_FENWA_NODE_MENU);
    ASSERT_NE(menu, nullptr);
    // The wizard has to be the last entry of the last submenu of the drive's menu.
    const platform::ui::MenuItem& commands = menu->at(kFenwaDriveMenu).items.back();
    ASSERT_FALSE(commands.items.empty());
    EXPECT_EQ(commands.items.back().id, ID_FENWA_SETUP_WIZARD);
    EXPECT_EQ(commands.items.back().text, "Setup &Wizard...");

    // A value that differs from the factory one, so that a reset can be seen in it.
    fenwa.SetParameter(2, kCurrentScale, "0100");
    ModalScript modals;
    Run(modals, [&](FenwaWizard& sheet) {
        EXPECT_EQ(Page(sheet), IDD_FENWA_WIZARD_RESET);
        platform::ui::PropertyPage* reset = sheet.GetActivePage();
        const char* question =
            "This will reset the drive parameters to factory settings and reset the drive.";
        modals.Expect(ModalKind::MessageBox, question, [](ModalRequest& r) {
            // No is the default button, so Enter alone doesn't wipe the drive's parameters.
            EXPECT_EQ(r.flags & platform::core::MB_DEFMASK, platform::core::MB_DEFBUTTON2);
            return IDNO;
        });
        EXPECT_TRUE(reset->ClickButton(IDC_FENWA_WIZARD_BUTTON));
        EXPECT_TRUE(Sent().empty()) << "No sends nothing";

        modals.ExpectMessage(question, IDYES);
        EXPECT_TRUE(reset->ClickButton(IDC_FENWA_WIZARD_BUTTON));
        const std::vector<std::string> sent = Sent();
        // The search for HWR starts where ETC0C was found. This checks the order as well: a reset
        // sent earlier would not count.
        const auto etc = std::find(sent.begin(), sent.end(), "ETC0C");
        ASSERT_NE(etc, sent.end());
        EXPECT_NE(std::find(etc, sent.end(), "HWR"), sent.end()) << "the reset follows the factory settings";
        EXPECT_EQ(fenwa.Parameter(2, kCurrentScale), "014D") << "the factory value";
        // The reset is done from the page itself and doesn't move the wizard on.
        EXPECT_EQ(Page(sheet), IDD_FENWA_WIZARD_RESET);
        sheet.ClickButton(IDCANCEL);
    });
}

} // namespace

} // namespace unit_FenwaWizardTest
