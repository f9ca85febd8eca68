// The setup wizard offered when a scan connects a drive of a family built on the shared drive base:
// once per drive of the family and never for a Tarvik drive beside it, with the family's own text
// and help; Yes runs the family's wizard, and a ticked "Don't show" keeps it silent. One ticked
// "Don't show" silences the offers of both families.
#include "../shell/FrameFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRChoicesNoshow.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "tests/support/family/StxFamilies.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>
#include <string>
#include <vector>

namespace unit_StxWizardOfferTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

// The help of each family's offer, and where its drive sits on the mixed line.
template <class Traits> struct Offer;
template <> struct Offer<FenwaTraits> {
    static constexpr unsigned long kHelp = 1176;
    static std::set<uint8_t> FenwaNodes(uint8_t node) { return {node}; }
    static std::set<uint8_t> ZelnaNodes(uint8_t) { return {}; }
};
template <> struct Offer<ZelnaTraits> {
    static constexpr unsigned long kHelp = 1212;
    static std::set<uint8_t> FenwaNodes(uint8_t) { return {}; }
    static std::set<uint8_t> ZelnaNodes(uint8_t node) { return {node}; }
};

// The program's frame whose on-line root scans the test's line, each question of the offer noted.
class OfferFixture : public FrameFixture {
protected:
    void StartOn(const std::string& port) {
        WriteSettings(
            "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=1\n");
        StartFrame();
        ZRScanSettings& scan = OnLineAt(port)->GetScanSettings();
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = scan.scanMerrix = 0;
    }
    ZRScanSettings& Scan() { return App().GetOnLine()->GetScanSettings(); }
    void Rescan() {
        ZROnLine* online = App().GetOnLine();
        online->RemoveAllDrives();
        RunScan(*online, 20);
        ASSERT_FALSE(online->IsScanning());
    }
    // Notes the question, its help and the help the program points at meanwhile, and answers it
    // with the button (OK: Yes, Cancel: No), "Don't show" ticked when asked.
    platform::core::ScriptedModalHook::Answer Answer(int button, bool tick = false) {
        return [this, button, tick](ModalRequest& r) {
            auto* prompt = static_cast<ZRChoicesNoshow*>(static_cast<platform::ui::Dialog*>(r.dialog));
            m_Asked.push_back(prompt->m_Message + "|" + prompt->m_Note);
            m_Helps.push_back(prompt->m_HelpId);
            m_HelpsShown.push_back(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride);
            prompt->SetCheck(ZRChoicesNoshow::IDC_NOSHOW, tick ? 1 : 0);
            prompt->ClickButton(button);
            return prompt->Result();
        };
    }
    static std::string Question(const std::string& family, const std::string& name, int node) {
        return "Connected to " + family + " Drive: \"" + name + "\" on node " + std::to_string(node) +
               ".\nWould you like to run a wizard to help you configure this drive?|(You can also access "
               "the wizard by selecting an " +
               family + " drive in the\nworkspace and selecting \"Setup Wizard...\" from the Commands menu.)";
    }

    FakeClock fast{20};
    std::vector<std::string> m_Asked;
    std::vector<unsigned long> m_Helps;
    std::vector<unsigned long> m_HelpsShown;
};

// A Tarvik drive at node 1 and the family's drive at node 2.
template <class Traits> class WizardOffer : public OfferFixture {
protected:
    void SetUp() override {
        OfferFixture::SetUp();
        StartOn(line.Path());
        Scan().scanTarvik = 1;
        Scan().tarvikFrom = 1;
        Scan().tarvikTo = 2;
        Traits::ScanNodes(Scan(), 1, 2);
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, Offer<Traits>::FenwaNodes(2),
                                                 Offer<Traits>::ZelnaNodes(2)};
};

TYPED_TEST_SUITE(WizardOffer, StxFamilies, FamilyNames);

TYPED_TEST(WizardOffer, AskedOnceForTheFamilysDriveYesRunsTheWizardAndATickedNoSilencesIt) {
    using O = Offer<TypeParam>;
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", this->Answer(IDOK));
        bool wizard = false;
        script.Expect(ModalKind::Dialog, std::string(TypeParam::kName) + " Setup Wizard", [&](ModalRequest&) {
            wizard = true;
            EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, O::kHelp);
            return int(IDCANCEL);
        });
        ASSERT_NO_FATAL_FAILURE(this->Rescan());
        EXPECT_TRUE(wizard);
    }
    ZROnLine* online = this->App().GetOnLine();
    EXPECT_EQ(online->GetChildren().size(), 2u);
    ASSERT_EQ(this->m_Asked.size(), 1u);
    EXPECT_EQ(this->m_Asked[0],
              this->Question(TypeParam::kName, online->FindDrive(2)->GetName().GetValue(), 2));
    EXPECT_EQ(this->m_Helps, (std::vector<unsigned long>{O::kHelp}));
    EXPECT_EQ(this->m_HelpsShown, (std::vector<unsigned long>{O::kHelp}));
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);

    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", this->Answer(IDCANCEL, true));
        ASSERT_NO_FATAL_FAILURE(this->Rescan());
    }
    // Silenced: the next connection asks nothing and counts as No.
    ASSERT_NO_FATAL_FAILURE(this->Rescan());
    EXPECT_EQ(this->m_Asked.size(), 2u);
    EXPECT_EQ(online->GetChildren().size(), 2u);
    EXPECT_NE(this->ReadSettings().find("[Message4]\nShowMessage=0"), std::string::npos);
}

// A Fenwa drive at node 2 and a Zelna drive at node 3.
class WizardOfferOfBoth : public OfferFixture {
protected:
    void SetUp() override {
        OfferFixture::SetUp();
        StartOn(line.Path());
        FenwaTraits::ScanNodes(Scan(), 2, 3);
        ZelnaTraits::ScanNodes(Scan(), 2, 3);
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}};
};

TEST_F(WizardOfferOfBoth, EachFamilyAsksYesRunsTheZelnaWizardAndOneTickSilencesBoth) {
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
    EXPECT_EQ(m_Asked[1], Question("Zelna", App().GetOnLine()->FindDrive(3)->GetName().GetValue(), 3));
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

} // namespace unit_StxWizardOfferTest
