// Not a check: a picture of a Merrix drive's global variable with its elements and their
// descriptions for docs/screenshots (tools/screenshots), from a drive the test serves itself.
#include "tests/quorvance/shell/DriveShot.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <memory>
#include <set>
#include <string>

namespace unit_MerrixVariablesScreenshotTest {

namespace {

// Serves a simulated Merrix drive, fills it with two global variables through the program's model
// and takes a picture of one variable's properties window. The drive is named before the scan, and
// the variables are added before the tree is searched for the one to open. Without a target for
// the picture the test is skipped before it scans.
class MerrixVariablesShot : public DriveShot {
protected:
    wiresim::Started<wiresim::MerrixDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(MerrixVariablesShot, AGlobalVariableWithItsElements) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    m_Drive.SetText(1, merrix::kDriveType, 1, merrix::attr::kName, "Press 1");
    ZRNodeMgr* driveNode = DriveShot::ScanDrive(
        m_Drive.Path(),
        "ScanFenwa=0\nScanZelna=0\nScanMerrix=1\nScanTarvik=0\nMerrixNodeFrom=1\nMerrixNodeTo=1\n");
    ASSERT_NE(driveNode, nullptr);
    auto* drive = dynamic_cast<ZRPyrra*>(driveNode->GetModel());
    ASSERT_NE(drive, nullptr);
    // Name, size and type are set before the variable joins the drive's list. The list takes
    // ownership, so the plain pointer is taken before the move and stays usable as long as the
    // list keeps the variable.
    const auto add = [&](const char* name, int32_t size, const char* type) {
        auto variable = std::make_unique<ZRVariable>();
        variable->Init();
        variable->GetName().SetValue(name);
        variable->GetSizeAttribute()->SetValue(size);
        variable->GetTypeSelection()->SetAsString(type);
        ZRVariable* kept = variable.get();
        drive->GetGlobalVariables()->AddChild(std::move(variable), true);
        return kept;
    };
    add("Ratio", 1, "Float")->GetElement(0)->SetValue(0.75);
    ZRVariable* stations = add("Stations", 6, "Long");
    const struct {
        int32_t value;
        const char* description;
    } elements[] = {{0, "Home"},      {12500, "Pick-up"}, {48000, "Glue station"},
                    {61250, "Press"}, {90000, "Unload"},  {-1, "Spare (unused)"}};
    // The bound matches both the size given to "Stations" and the number of rows in the table.
    for (int32_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(stations->GetElement(i)->SetValue(elements[i].value));
        stations->GetElement(i)->SetDescription(elements[i].description);
    }
    // Descriptions are written together in one go, after the last has been set.
    stations->SaveDescriptions();

    ZRNodeMgr* list = BlockNode<ZRNodeMgr>(driveNode, "Global Variables");
    ASSERT_NE(list, nullptr);
    ZRWorkspaceView* tree = list->GetTree();
    tree->Expand(list->GetNode(), platform::ui::TreeExpand::Expand);
    ZRVariableNodeMgr* node = nullptr;
    // The node is picked by its text in the tree, and the cast leaves null if it is not a
    // variable's node.
    for (ZRTreeItem* item : tree->Children(list->GetNode()))
        if (tree->ItemText(item) == "Stations")
            node = dynamic_cast<ZRVariableNodeMgr*>(tree->NodeOf(item));
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenProperties(node, {"Values"}));
    Shoot(target);
}

} // namespace

} // namespace unit_MerrixVariablesScreenshotTest
