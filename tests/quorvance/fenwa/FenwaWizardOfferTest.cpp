// The setup wizard offered when a scan connects a Fenwa drive: once per Fenwa drive and never for a
// Tarvik drive beside it, Yes runs the wizard, and a ticked "Don't show" keeps it silent.
#include "../shell/FrameFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRChoicesNoshow.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>
#include <string>
#include <vector>

namespace unit_FenwaWizardOfferTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

// Scans a line with two drives of different families and answers the wizard question from a
// script. Answer notes the text and the help topic of each question, so the tests can count the
// questions over several scans.
class FenwaWizardOffer : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The settings are written before the frame starts. Message4 is the entry that belongs to
        // the question: it starts at 1 here, and the ticked box turns it to 0 at the end of the
        // test.
        WriteSettings(
            "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=1\n");
        StartFrame();
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        // Two families are switched off. The other two both search nodes 1 and 2, so each also
        // passes the node where the other family's drive sits.
        scan.scanZelna = scan.scanMerrix = 0;
        scan.scanTarvik = scan.scanFenwa = 1;
        scan.tarvikFrom = scan.fenwaFrom = 1;
        scan.tarvikTo = scan.fenwaTo = 2;
    }
    // The drives are removed first, so that the scan connects them anew, which is what brings up
    // the question. A failed ASSERT leaves just this function, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Rescan() {
        ZROnLine* online = App().GetOnLine();
        online->RemoveAllDrives();
        RunScan(*online, 20);
        ASSERT_FALSE(online->IsScanning());
    }
    // Answers the question with the button, ticking "Don't show" first when asked.
    platform::core::ScriptedModalHook::Answer Answer(int button, bool tick) {
        return [this, button, tick](ModalRequest& r) {
            auto* prompt = static_cast<ZRChoicesNoshow*>(static_cast<platform::ui::Dialog*>(r.dialog));
            m_Asked.push_back(prompt->m_Message + "|" + prompt->m_Note);
            // The topic is noted while the question is up, because the override is back at 0 once
            // it has closed.
            m_Helps.push_back(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride);
            // The box is ticked before the button is clicked, since the click ends the dialog.
            prompt->SetCheck(ZRChoicesNoshow::IDC_NOSHOW, tick ? 1 : 0);
            prompt->ClickButton(button);
            return prompt->Result();
        };
    }

    // Tarvik drive at node 1, Fenwa drive at node 2.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{2}};
    FakeClock fast{20};
    std::vector<std::string> m_Asked;
    std::vector<unsigned long> m_Helps;
};

TEST_F(FenwaWizardOffer, AskedOnceForTheFenwaDriveYesRunsTheWizardAndATickedNoSilencesIt) {
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", Answer(IDOK, false));
        bool wizard = false;
        // The wizard itself is cancelled at once. What counts is that Yes brought it up.
        script.Expect(ModalKind::Dialog, "Fenwa Setup Wizard", [&](ModalRequest&) {
            wizard = true;
            return int(IDCANCEL);
        });
        ASSERT_NO_FATAL_FAILURE(Rescan());
        EXPECT_TRUE(wizard);
    }
    // Two drives were connected but one question was noted, so the Tarvik drive raised none.
    EXPECT_EQ(App().GetOnLine()->GetChildren().size(), 2u);
    ASSERT_EQ(m_Asked.size(), 1u);
    const std::string name = App().GetOnLine()->FindDrive(2)->GetName().GetValue();
    EXPECT_EQ(m_Asked[0],
              "Connected to Fenwa Drive: \"" + name +
                  "\" on node 2.\nWould you like to run a wizard to help you configure this drive?|(You "
                  "can also access the wizard by selecting an Fenwa drive in the\nworkspace and selecting "
                  "\"Setup Wizard...\" from the Commands menu.)");
    EXPECT_EQ(m_Helps, (std::vector<unsigned long>{1176}));
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);

    {
        ModalScript script;
        // No together with the tick. This question still appears, and the scan after it runs
        // without a script.
        script.Expect(ModalKind::Dialog, "Quorvance", Answer(IDCANCEL, true));
        ASSERT_NO_FATAL_FAILURE(Rescan());
    }
    // Silenced: the next connection asks nothing and counts as No.
    ASSERT_NO_FATAL_FAILURE(Rescan());
    // One question came from the first scan and one from the second. The third added none, and
    // both drives were connected all the same.
    EXPECT_EQ(m_Asked.size(), 2u);
    EXPECT_EQ(App().GetOnLine()->GetChildren().size(), 2u);
    EXPECT_NE(ReadSettings().find("[Message4]\nShowMessage=0"), std::string::npos);
}

} // namespace

} // namespace unit_FenwaWizardOfferTest
