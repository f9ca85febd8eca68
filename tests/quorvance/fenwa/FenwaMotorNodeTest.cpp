// The "Motor" node of a Fenwa drive: its menu, groups and command rows, the motor list of its model
// row, and "Refresh Data".
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStringChoiceRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/fenwa/FenwaMotorNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "support/ModalScript.h"
#include "support/ProgramData.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

namespace unit_FenwaMotorNodeTest {

namespace {

// Checks the tree node of a Fenwa drive's motor block against the real motor catalogue, with a
// fake storage in place of a drive on a line. SetUp builds a drive, takes its motor, has the
// registered maker produce the node manager and ties that to a tree item. The first test reads
// what the node offers: menu, groups, command rows and model choices. The second sends it the
// refresh command and watches the motor's values. Both work through the node and motor pointers
// that SetUp fills in.
class FenwaMotorNode : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // The catalogue must be in place before the motor block is initialized, because the
        // block's Init uses the motor database.
        ASSERT_TRUE(ProgramData::Load());
        drive = std::make_unique<FenwaDrive>();
        drive->Init();
        drive->GetName().SetValue("Axis 1");
        motor = drive->GetMotor();
        // Only the motor is attached, not the drive, and its values go to the fake storage.
        motor->Attach(&device, 1);
        view = std::make_unique<ZRWorkspaceView>();
        ZRTreeItem* item = view->InsertItem("Motor", nullptr);
        // Going through the registry also proves that a maker is registered for the motor type;
        // the cast below proves which class it makes.
        ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(fenwa::kMotorType);
        ASSERT_NE(make, nullptr);
        auto made = make(motor, item, view.get());
        // The maker's smart pointer gives the node up here. The fixture keeps a plain pointer and
        // never deletes it.
        node = dynamic_cast<FenwaMotorNodeMgr*>(made.release());
        ASSERT_NE(node, nullptr);
        view->SetItemData(item, node);
        node->Initialize();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, so the node may still be null.
        if (node)
            node->CloseWindows();
        // The view goes before the drive, since its node was made on the drive's motor.
        view.reset();
        drive.reset();
    }

    ProgramData data;
    FakeStorage storage;
    // Declared after the storage it points to and before the drive, so it outlives the drive even
    // without the explicit resets.
    TestDevice device{&storage, true};
    std::unique_ptr<FenwaDrive> drive;
    FenwaMotor* motor = nullptr;
    std::unique_ptr<ZRWorkspaceView> view;
    FenwaMotorNodeMgr* node = nullptr;
};

// Keeps the group's order, so a comparison with a list checks the order of the properties as well
// as their names.
std::vector<std::string> Names(ZRPropertyGroup& group) {
    std::vector<std::string> names;
    for (ZRAttribute* a : group.GetProperties())
        names.push_back(a->GetName());
    return names;
}

TEST_F(FenwaMotorNode, MenuGroupsAndCommandRows) {
    EXPECT_EQ(node->GetTitleFormat(), "%s - Motor");
    EXPECT_EQ(node->GetHelpTopic(), 1159u);
    EXPECT_EQ(node->GetPropsHelpTopic(), 1160u);

    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(IDR_FENWA_NODE_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->size(), size_t(kFenwaMotorMenu));
    const platform::ui::MenuItem& popup = menu->at(kFenwaMotorMenu);
    EXPECT_EQ(popup.text, "Motor");
    ASSERT_EQ(popup.items.size(), 2u);
    EXPECT_EQ(popup.items[0].id, ID_PROPERTIES);
    ASSERT_EQ(popup.items[1].items.size(), 1u);
    EXPECT_EQ(popup.items[1].items[0].id, ID_REFRESH_MOTOR_DATA);

    // The last name depends on the motor type: a linear motor turns "Inertia Ratio" into "Mass
    // Ratio".
    EXPECT_EQ(Names(node->GetProperties()),
              (std::vector<std::string>{"Auto Motor Iden", "Motor Model", "Inertia Ratio"}));
    std::vector<std::string> groups;
    // Each group becomes its name and property count, such as "General:9", so one comparison
    // covers order, names and sizes.
    for (ZRPropertyGroup* group : node->GetStatuses().GetGroups())
        groups.push_back(group->GetName() + ":" + std::to_string(group->GetProperties().size()));
    EXPECT_EQ(groups, (std::vector<std::string>{"General:9", "Electrical:3", "Ratings:4", "Feedback:6",
                                                "Thermal:6"}));

    node->ShowProperties();
    ZRPropertiesView* window = node->GetPropsView();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> commands;
    // Rows of other kinds are skipped; the captions are compared in grid order.
    for (const auto& row : window->m_pServicesGrid->GetRows())
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
            commands.push_back(command->GetCaption());
    EXPECT_EQ(commands, (std::vector<std::string>{"Refresh Data", "Save Parameters"}));

    // The model row offers the catalogue's motors a Fenwa drive runs.
    ZRStringChoiceRow* modelRow = nullptr;
    for (const auto& row : window->m_pPropertiesGrid->GetRows())
        if (auto* choice = dynamic_cast<ZRStringChoiceRow*>(row.get()))
            modelRow = choice;
    ASSERT_NE(modelRow, nullptr);
    // All choices come as one string, so the checks below are substring searches.
    const std::string choices = modelRow->GetGrid()->Style(modelRow->GetRow(), 2).choices;
    for (const char* offered : {"QV-R 40-1 A", "KVR 0401A", "QV-L 25-1 A"})
        EXPECT_NE(choices.find(offered), std::string::npos) << offered;
    // Sine/cosine encoder, induction, saturating flux, trapezoidal commutation.
    for (const char* absent : {"QV-R 60-2 B", "QV-I 90-4", "QV-R 80-2 A", "QV-T 60-2 A"})
        EXPECT_EQ(choices.find(absent), std::string::npos) << absent;
}

TEST_F(FenwaMotorNode, RefreshDataCopiesTheCatalogueAgainUnlessTheDriveIdentifies) {
    motor->GetMotorModel()->SetAsString("KVR 0401A"); // SA35: identification stays on
    // A marker unlike the catalogue's value: it stays at 100 if the refresh is refused and is
    // overwritten if the record is copied.
    motor->GetResistance()->SetInternalValue(100);
    {
        ModalScript script;
        script.ExpectMessage("Refresh is not valid when Auto Motor Identification is enabled",
                             platform::core::IDOK);
        // The command counts as handled even though the refresh is refused.
        ASSERT_TRUE(node->OnCommand(ID_REFRESH_MOTOR_DATA));
    }
    EXPECT_EQ(motor->GetResistance()->GetInternalValue(), 100u);

    // With identification off the refresh may copy. The SA35 encoder then switches identification
    // on again, which the message announces and the last check confirms.
    motor->GetAutoMotorIden()->SetValue(false);
    {
        ModalScript script;
        script.ExpectMessage("has an intelligent encoder", platform::core::IDOK);
        node->DoCommand(ID_REFRESH_MOTOR_DATA);
    }
    // Resistance is held in 1/256 ohm: 2.9 x 256 = 742.4, kept as 742.
    EXPECT_EQ(motor->GetResistance()->GetInternalValue(), 742u); // 2.9 ohms
    EXPECT_TRUE(motor->GetAutoMotorIden()->GetValue());

    // Off line the drive has nothing to save: nothing happens.
    node->DoCommand(ID_DISPLAY_ROWS);
}

} // namespace

} // namespace unit_FenwaMotorNodeTest
