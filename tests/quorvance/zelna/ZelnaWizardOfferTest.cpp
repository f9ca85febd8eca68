// The setup wizard offered when a scan connects a Zelna drive beside a Fenwa drive: each family asks
// with its own text and help, Yes runs the Zelna wizard, and one ticked "Don't show" silences both.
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

namespace unit_ZelnaWizardOfferTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

class ZelnaWizardOffer : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        WriteSettings(
            "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=1\n");
        StartFrame();
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanMerrix = 0;
        scan.scanFenwa = scan.scanZelna = 1;
        scan.fenwaFrom = scan.zelnaFrom = 2;
        scan.fenwaTo = scan.zelnaTo = 3;
    }
    void Rescan() {
        ZROnLine* online = App().GetOnLine();
        online->RemoveAllDrives();
        RunScan(*online, 20);
        ASSERT_FALSE(online->IsScanning());
    }
    // Notes the question and its help, and answers it with the button (OK: Yes, Cancel: No), "Don't show"
    // ticked when asked.
    platform::core::ScriptedModalHook::Answer Answer(int button, bool tick = false) {
        return [this, button, tick](ModalRequest& r) {
            auto* prompt = static_cast<ZRChoicesNoshow*>(static_cast<platform::ui::Dialog*>(r.dialog));
            m_Asked.push_back(prompt->m_Message + "|" + prompt->m_Note);
            m_Helps.push_back(prompt->m_HelpId);
            prompt->SetCheck(ZRChoicesNoshow::IDC_NOSHOW, tick ? 1 : 0);
            prompt->ClickButton(button);
            return prompt->Result();
        };
    }

    // Fenwa drive at node 2, Zelna drive at node 3.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}};
    FakeClock fast{20};
    std::vector<std::string> m_Asked;
    std::vector<unsigned long> m_Helps;
};

TEST_F(ZelnaWizardOffer, EachFamilyAsksYesRunsTheZelnaWizardAndOneTickSilencesBoth) {
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", Answer(IDCANCEL));
        script.Expect(ModalKind::Dialog, "Quorvance", Answer(IDOK));
        bool wizard = false;
        script.Expect(ModalKind::Dialog, "Zelna Setup Wizard", [&](ModalRequest&) {
            wizard = true;
            EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 1212u);
            return int(IDCANCEL);
        });
        ASSERT_NO_FATAL_FAILURE(Rescan());
        EXPECT_TRUE(wizard);
    }
    ASSERT_EQ(m_Asked.size(), 2u);
    const std::string name = App().GetOnLine()->FindDrive(3)->GetName().GetValue();
    EXPECT_EQ(m_Asked[1],
              "Connected to Zelna Drive: \"" + name +
                  "\" on node 3.\nWould you like to run a wizard to help you configure this drive?|(You "
                  "can also access the wizard by selecting an Zelna drive in the\nworkspace and selecting "
                  "\"Setup Wizard...\" from the Commands menu.)");
    EXPECT_EQ(m_Helps, (std::vector<unsigned long>{1176, 1212}));
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);

    // Ticked on the Fenwa question, the Zelna one is silent too, now and on the next scan.
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", Answer(IDCANCEL, true));
        ASSERT_NO_FATAL_FAILURE(Rescan());
    }
    ASSERT_NO_FATAL_FAILURE(Rescan());
    EXPECT_EQ(m_Asked.size(), 3u);
    EXPECT_EQ(App().GetOnLine()->GetChildren().size(), 2u);
}

} // namespace

} // namespace unit_ZelnaWizardOfferTest
