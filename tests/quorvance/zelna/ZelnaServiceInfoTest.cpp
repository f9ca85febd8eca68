// The Zelna "ServiceInfo" node on a simulated drive: the edit window reads the factory data, and
// "Apply Changes" writes them only after the drive took the service write, then asks for a reset.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaServiceInfo.h"
#include "quorvance/zelna/ZelnaServiceInfoNodeMgr.h"
#include "support/ModalScript.h"
#include "support/ui/ShownMainWindow.h"
#include "support/ui/UiTestApp.h"

#include <QCoreApplication>

#include <algorithm>

namespace unit_ZelnaServiceInfoTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using Strings = std::vector<std::string>;

// SetUp opens the edit window and leaves each test with working copies to change and an emptied
// command log. Edits stay in the copies until the apply command writes them.
class ZelnaServiceInfoTest : public DriveInTree<ZelnaTraits> {
protected:
    void SetUp() override {
        DriveInTree::SetUp();
        info = drive->GetServiceInfo();
        ASSERT_NE(info, nullptr);
        AttachOnLine();
        node = AddNode<ZelnaServiceInfoNodeMgr>(info, "ServiceInfo");
        // The factory values must be in the simulator before the edit command reads them.
        // Parameter 701 is not set here and reads 0 until a test writes it.
        sim.SetParameter(1, 700, "400");
        sim.SetParameter(1, 702, "200");
        node->DoCommand(ID_FENWA_EDIT_SERVICE_INFO);
        // Called for its side effect: Sent hands over the logged commands and empties the log, so
        // a later call returns just what applying sent.
        Sent();
    }
    std::string DriveName() const override { return "Axis 4"; }
    // Looks a working copy up by its name. Null means the window offers no such value, which is
    // how the product code is shown to be absent.
    ZRAttribute* Copy(const std::string& name) {
        for (ZRAttribute* a : node->GetWorkingCopies().GetProperties())
            if (a->GetName() == name)
                return a;
        return nullptr;
    }
    void Apply() {
        ModalScript script;
        // One box is answered here, so this helper fits a write the drive accepts. A refusal
        // brings a second box and needs a script of its own.
        script.Expect(ModalKind::MessageBox, "overwrite the service information",
                      [](ModalRequest&) { return IDOK; });
        node->DoCommand(ID_FENWA_APPLY_SERVICE_INFO);
    }

    ShownMainWindow main;
    ZelnaServiceInfo* info = nullptr;
    ZelnaServiceInfoNodeMgr* node = nullptr;
};

TEST_F(ZelnaServiceInfoTest, TheWindowShowsTheDrivesValuesButTheProductCodeOnlyWithTheKvlSwitch) {
    ASSERT_NE(node->GetEditView(), nullptr);
    EXPECT_EQ(Copy("Drive Model")->GetAsString(), info->GetDriveModel()->GetAsString());
    EXPECT_EQ(Copy("Product Code"), nullptr);
}

TEST_F(ZelnaServiceInfoTest, ARefusedServiceWriteWritesNothing) {
    ASSERT_TRUE(Copy("DC Bus Voltage Offset")->SetAsString("7"));
    sim.MisbehaveStatus(wiresim::symbol::US);
    {
        ModalScript script;
        script.Expect(ModalKind::MessageBox, "overwrite the service information",
                      [](ModalRequest&) { return IDOK; });
        script.Expect(ModalKind::MessageBox, "", [](ModalRequest&) { return IDOK; });
        node->DoCommand(ID_FENWA_APPLY_SERVICE_INFO);
    }
    // The whole list is compared, so the refused service write has to be the last thing sent, with
    // no parameter write after it.
    EXPECT_EQ(Sent(), Strings{"ETC15"});
    EXPECT_EQ(sim.Parameter(1, 701), "0");
    EXPECT_FALSE(drive->IsResetPromptPending());
}

TEST_F(ZelnaServiceInfoTest, ApplyWritesEveryCopyTheProductCodeTooAndAsksForAReset) {
    ASSERT_TRUE(Copy("DC Bus Voltage Offset")->SetAsString("7"));
    Apply();
    // Kept in a variable because reading the log empties it and several checks need the commands.
    const Strings sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "ETC15");
    EXPECT_EQ(sim.Parameter(1, 701), "7");
    // Outside KVL mode the product code is shown nowhere, yet goes back as read.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [](const std::string& s) { return s.find("702") != std::string::npos; }));
    // Parameter 702 already held 200, so this value alone cannot show a write; the search through
    // the sent commands does that.
    EXPECT_EQ(sim.Parameter(1, 702), "200");
    EXPECT_TRUE(drive->IsResetPromptPending());
}

} // namespace

} // namespace unit_ZelnaServiceInfoTest
