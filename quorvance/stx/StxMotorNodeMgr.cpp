/*
 * Builds the tree node of an STX drive's motor block, with its menu, title, help topics, property
 * grid and status groups. Initialize fills m_Properties and m_Statuses with attributes that the
 * StxMotor block owns, and Report later writes the same groups out as text. A refresh, whether it
 * comes as a menu command or as an id given to DoCommand, ends in OnRefreshData, which only
 * announces the model as changed and leaves the lookup to the block. Saving goes to the family's
 * SaveParameters, under the id passed in Setup.
 */
#include "quorvance/stx/StxMotorNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/stx/StxMotor.h"

#include <initializer_list>

namespace {

constexpr const char* kStxMotorNodeMgrRefreshText = "Refresh Data";
constexpr unsigned short kMotorIcon = 19722;

// Fills the motor's own position of the family's node menu, whoever registered first.
void StxMotorNodeMgrRegisterMenu(unsigned menu, int menuPosition) {
    using platform::ui::MenuItem;
    // The position must not be negative: the cast would turn -1 into the largest size_t.
    const auto position = static_cast<size_t>(menuPosition);
    if (platform::ui::HasSubMenu(menu, position))
        return;
    platform::ui::RegisterSubMenu(
        menu, position,
        MenuItem("Motor",
                 {MenuItem(ID_PROPERTIES, "Properties..."),
                  MenuItem("Commands", {MenuItem(ID_REFRESH_MOTOR_DATA, kStxMotorNodeMgrRefreshText)})}));
}

} // namespace

// The motor is not owned and must outlive the node; the setup is copied, so the caller may pass a
// temporary.
StxMotorNodeMgr::StxMotorNodeMgr(StxMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view, const Setup& setup)
    : ZRNodeMgr(item, motor, view), m_pMotor(motor), m_Setup(setup) {}

void StxMotorNodeMgr::Initialize() {
    StxMotorNodeMgrRegisterMenu(m_Setup.menu, m_Setup.menuPosition);
    SetMenu(m_Setup.menu, m_Setup.menuPosition);
    ZRObject* drive = m_pMotor->GetParent();
    SetViewTitle("%s - Motor", drive ? &drive->GetName() : nullptr);
    SetIconID(kMotorIcon);
    SetHelpTopic(m_Setup.helpTopic);
    SetPropsHelpTopic(m_Setup.propsHelpTopic);
    SetHasCommands(true);

    StxMotor* m = m_pMotor;
    m_Properties.SetName("Motor");
    for (ZRAttribute* a :
         std::initializer_list<ZRAttribute*>{m->GetAutoMotorIden(), m->GetMotorModel(), m->GetInertiaRatio()})
        m_Properties.AddProperty(a);
    m_Statuses.SetName("Motor");
    // Rotary and linear values stand side by side, such as torque and force constant or inertia
    // and mass, because the groups are filled once, whatever the motor type is. The two maximum
    // speeds under "Ratings" are such a pair too.
    nodekit::AddSubGroup(m_Statuses, "General",
                         {m->GetMotorFlag(), m->GetMotorType(), m->GetTorqueConstant(), m->GetForceConstant(),
                          m->GetInertia(), m->GetMass(), m->GetPolesRevolution(), m->GetElectricalCycle(),
                          m->GetIntegralLimits()});
    nodekit::AddSubGroup(m_Statuses, "Electrical",
                         {m->GetRatedVoltage(), m->GetResistance(), m->GetInductance()});
    nodekit::AddSubGroup(m_Statuses, "Ratings",
                         {m->GetMaximumSpeed(), m->GetMaximumSpeedLinear(), m->GetIntermittentCurrent(),
                          m->GetContinuousCurrent()});
    nodekit::AddSubGroup(m_Statuses, "Feedback",
                         {m->GetEncoder(), m->GetCommutation(), m->GetSinusoidalStartup(),
                          m->GetHallInputOffset(), m->GetLinesRevolution(), m->GetLinesMeter()});
    nodekit::AddSubGroup(m_Statuses, "Thermal",
                         {m->GetIntegralThermostat(), m->GetSoftwareProtection(), m->GetRthWE(),
                          m->GetCthWE(), m->GetRthWA(), m->GetCthWA()});
}

const platform::ui::CommandTable* StxMotorNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<StxMotorNodeMgr>;
    // One table serves all motor nodes, so it can hold only what is the same for each of them; the
    // save id lives in m_Setup and is matched in DoCommand.
    static const platform::ui::CommandTable table{
        {Row(ID_REFRESH_MOTOR_DATA, &StxMotorNodeMgr::OnRefreshData)}, &TailCommands()};
    return &table;
}

void StxMotorNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>(kStxMotorNodeMgrRefreshText, ID_REFRESH_MOTOR_DATA, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", m_Setup.saveParametersId, this));
}

// An id other than these two is ignored, and the base class is not asked. The save id is known
// only at run time, so a switch could not take it as a case.
void StxMotorNodeMgr::DoCommand(unsigned int id) {
    if (id == ID_REFRESH_MOTOR_DATA) {
        OnRefreshData();
    } else if (id == m_Setup.saveParametersId) {
        SaveParameters();
    }
}

void StxMotorNodeMgr::OnRefreshData() {
    if (m_pMotor->GetAutoMotorIden()->GetValue()) {
        platform::core::MessageBox("Refresh is not valid when Auto Motor Identification is enabled");
        return;
    }
    // The block answers a changed model by copying the catalogue's record again.
    ZRUpdate changed(ZRUpdate::ValueChanged);
    // The model's text stays as it is; only the notice goes out. The message lives on the stack,
    // so an observer must not keep its address. While the block's suppress flag is set, the notice
    // leads to no lookup.
    m_pMotor->GetMotorModel()->UpdateAllObservers(nullptr, &changed);
}

ZRModelDoc* StxMotorNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxMotorNodeMgr::DefaultAction() {
    ShowProperties();
}

void StxMotorNodeMgr::Report(std::string& text) {
    std::string block;
    BuildReportBlock(&m_Properties, block);
    text += block;
    // The indent is changed in place, so the same 3 must come off after the loop; leaving early in
    // between would shift later report blocks to the right.
    s_Indent += 3;
    for (ZRPropertyGroup* group : m_Statuses.GetGroups()) {
        block.clear();
        BuildReportBlock(group, block);
        text += block;
    }
    s_Indent -= 3;
    text += "\r\n";
}
