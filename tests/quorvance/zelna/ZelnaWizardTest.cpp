// The setup wizard of a Zelna drive found on a simulated line, run from the drive node's command:
// every path ends in Finish with its choices in the drive, a follower chooses its logic or encoder
// multiplier, the Value page speaks the drive's velocity units, the ten inputs take the preset
// functions, and an enabled drive keeps them.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/SetupWizard.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFollower.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotor.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "quorvance/zelna/ZelnaWizard.h"
#include "quorvance/zelna/ZelnaWizardInputs.h"
#include "quorvance/zelna/ZelnaWizardMode.h"
#include "tests/support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace unit_ZelnaWizardTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::ui::PropertySheet;
using wizard::Next;
using wizard::Page;

// Each test starts from a drive node that a real scan of the simulated line has made, so the
// wizard runs on objects built the way the program builds them. SetUp stops at the first fatal
// failure, which lets the tests use m_Node and m_Drive without checking them again.
class ZelnaWizardTest : public DriveScan<ZelnaTraits> {
protected:
    void SetUp() override {
        DriveScan::SetUp();
        // The result is dropped: the call is there for its effect, so that the registry exists
        // before the scan looks for drives.
        ZRFamilyRegistry::Instance();
        m_Root->GetScanSettings().scanTarvik = 0;
        // A fatal failure inside Scan returns from Scan alone; the macro makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(Scan(line.Path(), 2, 2));
        const std::vector<ZRNodeMgr*> nodes = DriveNodes();
        ASSERT_EQ(nodes.size(), 1u);
        m_Node = dynamic_cast<ZelnaNodeMgr*>(nodes[0]);
        ASSERT_NE(m_Node, nullptr);
        m_Drive = m_Node->GetDrive();
        // Without identification and without a catalogue the motor pages leave the motor alone.
        ASSERT_TRUE(m_Drive->GetMotor()->GetAutoMotorIden()->SetAsString("Disabled"));
    }
    void TearDown() override {
        m_Node = nullptr;
        DriveScan::TearDown();
        // The global data goes last, once the base class has taken down what the scan built.
        ZRGlobalDataMgr::DestroyInstance();
    }

    // The node's "Setup Wizard..." with the wizard played by play.
    void Run(ModalScript& script, const std::function<void(ZelnaWizard&)>& play) {
        wizard::Run(script, *m_Node, ID_ZELNA_SETUP_WIZARD, "Zelna Setup Wizard", kHelpTopicZelnaWizard,
                    play);
    }
    // Next on Reset, the mode chosen, Next on Mode: the page it leads to.
    static int ToMode(ZelnaWizard& sheet, int mode) {
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        // `mode` is the control id of a radio button: IDC_FENWA_WIZARD_ANALOG_VELOCITY, for one,
        // makes this return IDD_ZELNA_WIZARD_VALUE.
        EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MODE);
        auto* page = dynamic_cast<ZelnaWizardMode*>(sheet.GetActivePage());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(page->ClickButton(mode));
        }
        return Next(sheet);
    }
    // The drive's value of the attribute, read afresh.
    static std::string Read(ZRAttribute* attribute) {
        EXPECT_NE(attribute, nullptr);
        if (!attribute)
            return {};
        EXPECT_TRUE(attribute->Refresh(true));
        return attribute->GetAsString();
    }
    ZRAttribute* CommandType() const {
        return m_Drive->GetOperMode()->GetFollower()->GetAttribute("Command Type");
    }
    // The commands (data included) the drive received since the last call.
    std::vector<std::string> Sent() { return CommandsSince(zelna, m_Seen); }
    // Goes by the preset velocity path, the one that has an Inputs page. The result is null when
    // another page is showing, so the caller must check it.
    ZelnaWizardInputs* ToInputs(ZelnaWizard& sheet) {
        EXPECT_EQ(ToMode(sheet, IDC_FENWA_WIZARD_PRESET_VELOCITY), IDD_ZELNA_WIZARD_PRESETS);
        EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_INPUTS);
        return dynamic_cast<ZelnaWizardInputs*>(sheet.GetActivePage());
    }

    // The third set puts a drive at address 2, the one address SetUp scans and the one the tests
    // hand to the simulator. `line` must stay declared before `zelna`, which is bound to a part of
    // it during construction.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{2}};
    wiresim::ZelnaDriveSim& zelna = line.Zelna();
    FakeClock fast{20};
    ZelnaNodeMgr* m_Node = nullptr;
    ZelnaDrive* m_Drive = nullptr;

private:
    // Where the last Sent() stopped. It starts at 0, so a first call also returns the traffic of
    // the scan; tests call Sent() and drop the result to count from that moment.
    size_t m_Seen = 0;
};

// Plays three walks on the same drive, one after the other, and compares the pages met, the
// operation mode written and the number of parameter stores. The values chosen on the way are read
// only after the last walk, so a later walk must not undo an earlier one's choice.
TEST_F(ZelnaWizardTest, EveryPathEndsInFinishWithItsChoicesInTheDrive) {
    // The Value page speaks the drive's own velocity units.
    ASSERT_TRUE(m_Drive->GetDisplayedUnits()->SetAsString("User"));
    ASSERT_TRUE(m_Drive->GetVelocityLabel()->SetAsString("Strokes"));

    enum Path { Value, Select, Presets };
    struct Walk {
        const char* name;
        int mode;
        Path path;
        // The dialog ids in the order met, from the first page to Finish. The first two walks
        // record six: the opening page, two Nexts, then three more. The preset walk records a
        // seventh for its Inputs page.
        std::vector<int> pages;
        const char* operationModes;
    };
    const Walk walks[] = {
        {"analog velocity",
         IDC_FENWA_WIZARD_ANALOG_VELOCITY,
         Value,
         {333, 336, 339, 337, 332, 334},
         "Analog Velocity Input/None"},
        {"auxiliary encoder",
         IDC_FENWA_WIZARD_AUX_ENCODER,
         Select,
         {333, 336, 343, 337, 332, 334},
         "Follower/None"},
        {"preset velocity",
         IDC_FENWA_WIZARD_PRESET_VELOCITY,
         Presets,
         {333, 336, 338, 335, 337, 332, 334},
         "Preset Velocity/None"},
    };
    ZelnaOperMode* modes = m_Drive->GetOperMode();
    // Taken before the loop, because the first walk overwrites the scale with 750.
    const std::string ownScale = Read(modes->GetAnalog()->GetAttribute("Velocity Scale"));
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        const int stores = zelna.Stores(2);
        std::vector<int> pages;
        ModalScript modals;
        // An ASSERT that fails in this lambda leaves the lambda only. The walk then ends early
        // with a short page list, which the comparison after it reports too.
        Run(modals, [&](ZelnaWizard& sheet) {
            pages.push_back(Page(sheet));
            pages.push_back(Next(sheet));
            ASSERT_TRUE(sheet.GetActivePage()->ClickButton(walk.mode));
            pages.push_back(Next(sheet));
            platform::ui::PropertyPage* page = sheet.GetActivePage();
            switch (walk.path) {
            case Value:
                // The label "Strokes" set above must come back as the velocity part of the unit,
                // per volt of analog input.
                EXPECT_EQ(page->GetItemText(IDC_FENWA_WIZARD_UNITS), "Strokes/Volt");
                EXPECT_EQ(page->GetItemText(IDC_FENWA_WIZARD_VALUE), ownScale) << "the drive's own scale";
                page->SetItemText(IDC_FENWA_WIZARD_VALUE, "750");
                break;
            case Select:
                EXPECT_EQ(page->GetItems(IDC_ZELNA_WIZARD_SELECT),
                          (std::vector<std::string>{"Auxiliary Encoder. x1", "Auxiliary Encoder. x2",
                                                    "Auxiliary Encoder. x4"}));
                // Selections count from 0, so 2 is the third entry, "Auxiliary Encoder. x4", which
                // is read back from the drive after the loop.
                page->SetSelection(IDC_ZELNA_WIZARD_SELECT, 2);
                break;
            case Presets: {
                // The Presets page is left as it stands; this extra Next leads to Inputs, where
                // the functions are assigned.
                pages.push_back(Next(sheet));
                // Functions 0, 1 and 2 get Input 8, 9 and 10. Function 3, the velocity direction,
                // is left alone so that its default can be checked at the end.
                auto* inputs = dynamic_cast<ZelnaWizardInputs*>(sheet.GetActivePage());
                ASSERT_NE(inputs, nullptr);
                // The last three inputs are there to be chosen.
                for (int f = 0; f < 3; ++f)
                    ASSERT_TRUE(inputs->GetSelection(f)->SetAsString("Input " + std::to_string(8 + f)));
                break;
            }
            }
            // The same three steps close each path: Motor, Autotune, Finish.
            pages.push_back(Next(sheet));
            pages.push_back(Next(sheet));
            pages.push_back(Next(sheet));
            EXPECT_TRUE(sheet.ClickButton(PropertySheet::ID_WIZFINISH));
            EXPECT_EQ(sheet.Result(), PropertySheet::ID_WIZFINISH);
        });
        EXPECT_EQ(pages, walk.pages);
        EXPECT_EQ(Read(m_Drive->GetOperationModes()), walk.operationModes);
        EXPECT_EQ(zelna.Stores(2), stores + 1) << "Finish saves the parameters";
    }
    // Written by the first walk and still there after two walks in other modes. The drive answers
    // with three decimals, so the typed "750" reads "750.000".
    EXPECT_EQ(Read(modes->GetAnalog()->GetAttribute("Velocity Scale")), "750.000");
    EXPECT_EQ(Read(CommandType()), "Auxiliary Encoder. x4");
    ZelnaDigIn* in = m_Drive->GetDigIn();
    const char* functions[] = {"Preset Select 1", "Preset Select 2", "Preset Select 3", "Velocity Direction"};
    // Input n holds function n - 8: input 8 reads "Preset Select 1" and input 10 "Preset Select
    // 3".
    for (int n = 8; n <= 10; ++n)
        EXPECT_EQ(Read(in->GetInput(n)), functions[n - 8]) << n;
    EXPECT_EQ(Read(in->GetInput(5)), functions[3]) << "the direction's default input";
}

// The counterpart of the walks above: the wizard must take its starting choices from the drive,
// and pressing Next on unchanged pages must not send them back.
TEST_F(ZelnaWizardTest, NextThroughEveryPageChangesNothingInTheDrive) {
    // A step follower with negative logic: the pages start from it and write none of it again.
    ASSERT_TRUE(m_Drive->GetOperationModes()->SetAsString("Follower/None"));
    ASSERT_TRUE(CommandType()->SetAsString("Step/Direction. Negative Logic"));
    const int stores = zelna.Stores(2);
    // Drops the commands of the two settings just made, which would otherwise count as the
    // wizard's.
    Sent();
    ModalScript modals;
    Run(modals, [&](ZelnaWizard& sheet) {
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MODE);
        auto* mode = dynamic_cast<ZelnaWizardMode*>(sheet.GetActivePage());
        ASSERT_NE(mode, nullptr);
        // Nothing was clicked on this page, so the mode can come only from the drive's own command
        // type.
        EXPECT_EQ(mode->GetMode(), IDC_FENWA_WIZARD_STEP_DIRECTION);
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_SELECT);
        // Entry 1 is the negative logic, matching the command type set above; a page that ignored
        // the drive would show 0.
        EXPECT_EQ(sheet.GetActivePage()->GetSelection(IDC_ZELNA_WIZARD_SELECT), 1);
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MOTOR);
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_AUTOTUNE);
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_FINISH);
        EXPECT_TRUE(sheet.ClickButton(PropertySheet::ID_WIZFINISH));
    });
    // rfind with position 0 can match only at the very start, so a result other than 0 means that
    // the command does not begin with that prefix.
    for (const std::string& command : Sent())
        EXPECT_TRUE(command.rfind("CHP", 0) != 0 && command.rfind("XHP", 0) != 0) << command;
    EXPECT_EQ(Read(m_Drive->GetOperationModes()), "Follower/None");
    EXPECT_EQ(Read(CommandType()), "Step/Direction. Negative Logic");
    EXPECT_EQ(zelna.Stores(2), stores + 1) << "Finish still saves the parameters";
}

// A wizard page is no question: a plain N on a radio button just clicked leaves the page and writes
// nothing to the drive; Alt+N is Next.
TEST_F(ZelnaWizardTest, APlainLetterOnAPageIsNoNext) {
    ModalScript modals;
    Run(modals, [&](ZelnaWizard& sheet) {
        ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MODE);
        auto* page = dynamic_cast<ZelnaWizardMode*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        // Qt gives keyboard focus only within the active window, so without this the focus check
        // and the keys below would prove nothing.
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        QWidget* radio = page->Item(IDC_FENWA_WIZARD_ANALOG_VELOCITY);
        // Clicks near the left edge, at half height: a radio button reacts on its indicator and
        // text, and the centre of a wide one can lie beyond them.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), radio);
        EXPECT_EQ(page->GetMode(), IDC_FENWA_WIZARD_ANALOG_VELOCITY);
        Sent();
        QTest::keyClick(radio, Qt::Key_N);
        // Longer than a mnemonic's press animation, after which its click would come.
        QTest::qWait(300);
        EXPECT_EQ(Page(sheet), IDD_ZELNA_WIZARD_MODE);
        EXPECT_EQ(Sent(), std::vector<std::string>{});
        QTest::keyClick(radio, Qt::Key_N, Qt::AltModifier);
        // Polls for up to a second, because the button's click follows its press animation and the
        // page does not change at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Page(sheet) == IDD_ZELNA_WIZARD_VALUE; }, 1000));
        sheet.ClickButton(IDCANCEL);
    });
}

// Each step mode offers just its own two logic types. One case picks the second entry and the
// other the first, so both a changed and an untouched selection are seen to reach the drive.
TEST_F(ZelnaWizardTest, AStepFollowerChoosesItsLogic) {
    struct Case {
        int mode;
        std::vector<std::string> offered;
        int chosen;
        const char* written;
    };
    const Case cases[] = {
        {IDC_FENWA_WIZARD_STEP_UP_DOWN,
         {"Step Up/Step Down. Positive Logic", "Step Up/Step Down. Negative Logic"},
         1,
         "Step Up/Step Down. Negative Logic"},
        {IDC_FENWA_WIZARD_STEP_DIRECTION,
         {"Step/Direction. Positive Logic", "Step/Direction. Negative Logic"},
         0,
         "Step/Direction. Positive Logic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ModalScript modals;
        Run(modals, [&](ZelnaWizard& sheet) {
            ASSERT_EQ(ToMode(sheet, c.mode), IDD_ZELNA_WIZARD_SELECT);
            platform::ui::PropertyPage* page = sheet.GetActivePage();
            EXPECT_EQ(page->GetItemText(IDC_FENWA_WIZARD_LABEL),
                      "To configure Follower Operation you\nneed to select the desired logic type:");
            EXPECT_EQ(page->GetItems(IDC_ZELNA_WIZARD_SELECT), c.offered);
            // In the second case the drive still holds the first case's step up/down type, which
            // is not in this list; the page then starts at the first entry.
            EXPECT_EQ(page->GetSelection(IDC_ZELNA_WIZARD_SELECT), 0);
            page->SetSelection(IDC_ZELNA_WIZARD_SELECT, c.chosen);
            EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MOTOR);
            sheet.ClickButton(IDCANCEL);
        });
        // The wizard was cancelled on the Motor page, yet the choice is in the drive: Next on the
        // Select page writes it, and Cancel does not take it back.
        EXPECT_EQ(Read(CommandType()), c.written);
    }
}

TEST_F(ZelnaWizardTest, AnEnabledDriveKeepsItsInputsAlsoAfterAClash) {
    const std::string before = Read(m_Drive->GetDigIn()->GetInput(2));
    ModalScript modals;
    Run(modals, [&](ZelnaWizard& sheet) {
        ZelnaWizardInputs* inputs = ToInputs(sheet);
        ASSERT_NE(inputs, nullptr);
        // Enabled only now, with the Inputs page already open, so the refusal must come from the
        // drive's state at the moment of Next.
        zelna.SetEnabled(2, true);
        modals.ExpectMessage("Can't assign preset inputs while drive Enable active", IDOK);
        // Getting the same page id back means that Next was refused.
        EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_INPUTS);

        // Functions 1 and 3 now share Input 9. One Next must report both the clash and the active
        // enable.
        inputs->GetSelection(1)->SetAsString("Input 9");
        inputs->GetSelection(3)->SetAsString("Input 9");
        modals.ExpectMessage("Can't use one input for multiple functions", IDOK);
        modals.ExpectMessage("Can't assign preset inputs while drive Enable active", IDOK);
        EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_INPUTS);

        // Disabled, the clash alone keeps the page.
        zelna.SetEnabled(2, false);
        modals.ExpectMessage("Can't use one input for multiple functions", IDOK);
        EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_INPUTS);
        sheet.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Read(m_Drive->GetDigIn()->GetInput(2)), before) << "nothing was written";
}

TEST_F(ZelnaWizardTest, AFaultedDriveIsAskedToClearItsFaultsBeforeAutotuning) {
    // The drive takes the clear but stays faulted.
    zelna.SetFault(2, "E22");
    // Answers RST alone; for other commands the empty optional means that this handler has no
    // answer.
    zelna.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command == "RST")
            return wiresim::CommandAnswer::Status(0x06);
        return std::nullopt;
    });
    // Both answers leave the drive faulted, so the second pass starts from the same state as the
    // first.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ModalScript modals;
        Run(modals, [&](ZelnaWizard& sheet) {
            ASSERT_EQ(ToMode(sheet, IDC_FENWA_WIZARD_ANALOG_VELOCITY), IDD_ZELNA_WIZARD_VALUE);
            EXPECT_EQ(Next(sheet), IDD_ZELNA_WIZARD_MOTOR);
            ASSERT_EQ(Next(sheet), IDD_ZELNA_WIZARD_AUTOTUNE);
            Sent();
            modals.ExpectMessage("Drive is faulted. Unable to perform autotuning.", answer);
            if (answer == IDYES)
                modals.ExpectMessage("Unable to clear faults. See help for additional fault information.",
                                     IDOK);
            EXPECT_TRUE(sheet.GetActivePage()->ClickButton(IDC_FENWA_WIZARD_BUTTON));
            const std::vector<std::string> sent = Sent();
            // RST goes out once after Yes and not at all after No; TAT01 must be missing in both
            // cases, since the fault remains.
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "RST"), answer == IDYES ? 1 : 0);
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "TAT01"), 0);
            sheet.ClickButton(IDCANCEL);
        });
    }
    zelna.SetHandler(nullptr);
}

// Checks the two ways in without playing the wizard: the last command of the drive submenu, which
// the node must also accept, and a hook registered for this drive type.
TEST_F(ZelnaWizardTest, TheNodeMenuRunsTheWizardAndAConnectionOffersIt) {
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(IDR_ZELNA_NODE_MENU);
    ASSERT_NE(menu, nullptr);
    const platform::ui::MenuItem& commands = menu->at(kZelnaDriveMenu).items.back();
    ASSERT_FALSE(commands.items.empty());
    EXPECT_EQ(commands.items.back().id, ID_ZELNA_SETUP_WIZARD);
    EXPECT_TRUE(m_Node->HasCommand(ID_ZELNA_SETUP_WIZARD));
    EXPECT_NE(ZRFamilyRegistry::Instance().FindConnectedHook(zelna::kDriveType), nullptr);
}

} // namespace

} // namespace unit_ZelnaWizardTest
