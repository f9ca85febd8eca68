/*
 * Puts a drive's motor into the workspace tree: the node's menu, title, property and status
 * groups, command row and text report. Initialize registers the menu and then has BuildGroups pick
 * attributes from the motor and from the current regulator of the same drive. Report later walks
 * those same groups, so what was left out at build time is missing from the report too. The
 * refresh command reaches OnRefreshData through the command table or through DoCommand. It copies
 * no catalogue values itself but sends a change message to the observers of the motor model.
 */
#include "quorvance/merrix/ZRMotorNodeMgrMerrix.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <initializer_list>

using namespace merrix;
using namespace platform::ui::ids;

namespace {

// Added to the shared report indentation while the status groups are written.
constexpr short kReportIndentStep = 3;

// The sub-menu belongs to the common root menu, not to one node. The first motor node to be
// initialized registers it, and later ones find it at the same position and return early, so it is
// not added twice.
void MotorNodeMgrMerrixRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRMotorNodeMgrMerrix::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Motor", {MenuItem(ID_PROPERTIES, "Properties..."),
                           MenuItem("Commands", {MenuItem(ID_REFRESH_MOTOR_DATA, "Refresh Data")})}));
}

// Adds a named sub-group holding those of the given ids that the block has, in the order listed.
// Ids without an attribute are skipped, and a null block still yields the group, only empty. The
// reference returned lets the caller adjust the group, for example collapse it.
ZRPropertyGroup& MotorNodeMgrMerrixAddGroup(ZRPropertyGroup& parent, const char* name, MerrixBlock* block,
                          std::initializer_list<int32_t> ids) {
    ZRPropertyGroup& group = nodekit::AddSubGroup(parent, name, {});
    for (int32_t id : ids)
        if (ZRAttribute* member = block ? block->GetAttribute(id) : nullptr)
            group.AddProperty(member);
    return group;
}

// Raises the report indentation for its lifetime.
class MotorNodeMgrMerrixReportIndent {
public:
    // The indentation is a static of ZRNodeMgr, so a step that was not taken back would shift
    // whatever is reported next. Undoing it in the destructor also covers an early exit or an
    // exception.
    MotorNodeMgrMerrixReportIndent() { ZRNodeMgr::s_Indent += kReportIndentStep; }
    ~MotorNodeMgrMerrixReportIndent() { ZRNodeMgr::s_Indent -= kReportIndentStep; }
    // A copy would take the step back a second time: one +3 followed by two -3 would leave the
    // indentation 3 too low.
    MotorNodeMgrMerrixReportIndent(const MotorNodeMgrMerrixReportIndent&) = delete;
    MotorNodeMgrMerrixReportIndent& operator=(const MotorNodeMgrMerrixReportIndent&) = delete;
};

} // namespace

// The motor is handed to the base as the node's object and kept here as a plain pointer. This
// class does not delete it, so it has to stay alive as long as the node uses it.
ZRMotorNodeMgrMerrix::ZRMotorNodeMgrMerrix(ZRMotorMerrix* motor, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, motor, view), m_pMotor(motor) {}

ZRMotorNodeMgrMerrix::~ZRMotorNodeMgrMerrix() = default;

std::unique_ptr<ZRNodeMgr> ZRMotorNodeMgrMerrix::Make(ZRObject* object, ZRTreeItem* item,
                                                      ZRWorkspaceView* view) {
    // The cast gives null for a null object as well as for one of another type, and in both cases
    // no node manager is made.
    auto* motor = dynamic_cast<ZRMotorMerrix*>(object);
    return motor ? std::make_unique<ZRMotorNodeMgrMerrix>(motor, item, view) : nullptr;
}

// Without a motor the node stays bare: no menu, title or groups. The sub-menu is registered before
// SetMenu refers to it by the same position.
void ZRMotorNodeMgrMerrix::Initialize() {
    if (!m_pMotor)
        return;
    MotorNodeMgrMerrixRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    ZRObject* drive = m_pMotor->GetParent();
    // The title takes the parent's name by address, or null when the motor has no parent.
    SetViewTitle("%s - Motor", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_MOTOR);
    SetHelpTopic(kHelpTopicMerrixMotor);
    SetPropsHelpTopic(kHelpTopicMerrixMotorProps);
    SetHasCommands(true);
    BuildGroups();
}

// Needs a non-null motor, which Initialize has checked. The self-sensing settings live in the
// current regulator, reached from the motor through its parent drive and that drive's axis. If a
// link in this chain is missing, current is null and the motor's own attributes are still shown.
void ZRMotorNodeMgrMerrix::BuildGroups() {
    auto* drive = dynamic_cast<ZRPyrra*>(m_pMotor->GetParent());
    MerrixAxis* axis = drive ? drive->GetAxis() : nullptr;
    ZRIRegMerrix* current = axis ? axis->GetIReg() : nullptr;
    ZRMotorMerrix* m = m_pMotor;

    m_Properties.SetName(m->GetName().GetValue());
    // The list may hold nulls, for attributes the motor lacks or for a missing current regulator,
    // so each entry is tested before it is added. The order here is the order of adding.
    for (ZRAttribute* member :
         {m->GetAttribute(merrix::motor::kAutoMotorIden), m->GetAttribute(merrix::motor::kMotorModel),
          m->GetAttribute(merrix::motor::kTotalMovingMass), m->GetAttribute(merrix::motor::kTotalInertia),
          current ? current->GetAttribute(creg::kSelfSensingCurrent) : nullptr})
        if (member)
            m_Properties.AddProperty(member);
    // With no current regulator this group is still added, but empty.
    MotorNodeMgrMerrixAddGroup(m_Properties, "Advanced self-sensing properties", current,
             {creg::kLockTime, creg::kLockDelay, creg::kMoveDirection, creg::kMoveTime, creg::kMoveDelay})
        .SetCollapsed(true);

    m_Statuses.SetName("Motor");
    // Torque constant and force constant, inertia and mass are listed side by side; nothing here
    // chooses between them by motor type.
    MotorNodeMgrMerrixAddGroup(m_Statuses, "General", m,
                               {merrix::motor::kMotorFlag, merrix::motor::kMotorTypeSelection,
                                merrix::motor::kTorqueConstant, merrix::motor::kForceConstant,
                                merrix::motor::kInertia, merrix::motor::kMass,
                                merrix::motor::kPolesPerRevolution, merrix::motor::kElectricalCycle,
                                merrix::motor::kIntegralLimits});
    // The flux saturation attributes are addressed by counting up from the first id, +1 to +7 for
    // eight values in all. Their ids must therefore stay consecutive.
    MotorNodeMgrMerrixAddGroup(m_Statuses, "Electrical", m,
                               {merrix::motor::kRatedVoltage, merrix::motor::kResistance,
                                merrix::motor::kInductance, merrix::motor::kFluxSaturation1,
                                merrix::motor::kFluxSaturation1 + 1, merrix::motor::kFluxSaturation1 + 2,
                                merrix::motor::kFluxSaturation1 + 3, merrix::motor::kFluxSaturation1 + 4,
                                merrix::motor::kFluxSaturation1 + 5, merrix::motor::kFluxSaturation1 + 6,
                                merrix::motor::kFluxSaturation1 + 7});
    MotorNodeMgrMerrixAddGroup(m_Statuses, "Ratings", m,
                               {merrix::motor::kMaximumSpeedLinear, merrix::motor::kMaximumSpeedRpm,
                                merrix::motor::kIntermittentCurrent, merrix::motor::kContinuousCurrent});
    MotorNodeMgrMerrixAddGroup(m_Statuses, "Feedback", m,
                               {merrix::motor::kEncoder, merrix::motor::kCommutation,
                                merrix::motor::kSinusoidalStartup, merrix::motor::kHallInputOffset,
                                merrix::motor::kLinesPerMeter, merrix::motor::kLinesPerRevolution});
    MotorNodeMgrMerrixAddGroup(m_Statuses, "Thermal", m,
                               {merrix::motor::kIntegralThermostat, merrix::motor::kSoftwareProtection,
                                merrix::motor::kRthWE, merrix::motor::kCthWE, merrix::motor::kRthWA,
                                merrix::motor::kCthWA});
}

ZRModelDoc* ZRMotorNodeMgrMerrix::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void ZRMotorNodeMgrMerrix::DefaultAction() {
    ShowProperties();
}

// The row carries the same command id as the menu entry and the command table, so a change of id
// has to reach all of them.
void ZRMotorNodeMgrMerrix::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Refresh Data", ID_REFRESH_MOTOR_DATA, this));
}

const platform::ui::CommandTable* ZRMotorNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRMotorNodeMgrMerrix>;
    // Built on the first call and shared by all nodes of this class, so it stores a member
    // function and no particular node. It links to TailCommands() by address, which must stay
    // valid as long as the table.
    static const platform::ui::CommandTable table{
        {Row(ID_REFRESH_MOTOR_DATA, &ZRMotorNodeMgrMerrix::OnRefreshData)}, &TailCommands()};
    return &table;
}

// Ids other than the refresh are ignored here and not passed on to the base class.
void ZRMotorNodeMgrMerrix::DoCommand(unsigned int id) {
    if (id == ID_REFRESH_MOTOR_DATA)
        OnRefreshData();
}

void ZRMotorNodeMgrMerrix::OnRefreshData() {
    if (!m_pMotor)
        return;
    // The check comes before any message is sent, so a refused refresh leaves the motor's values
    // untouched.
    if (m_pMotor->GetAutoMotorIden()->GetValue()) {
        platform::core::MessageBox(kRefreshRefused);
        return;
    }
    // The model's own change message: the motor takes the catalogue's values again.
    ZRStringAttribute* model = m_pMotor->GetMotorModel();
    // The model's text is not altered; only the notification is repeated. The update is a local
    // object, valid for observers during this call only.
    ZRUpdate update(ZRUpdate::ValueChanged);
    model->UpdateAllObservers(nullptr, &update);
}

// Appends to the text and keeps what it already holds. The motor is refreshed first so that the
// groups are written from its updated state.
void ZRMotorNodeMgrMerrix::Report(std::string& text) {
    if (!m_pMotor)
        return;
    m_pMotor->Refresh();
    BuildReportBlock(&m_Properties, text);
    {
        // Starting from an indentation of 2, the status groups are written at 5. The inner block
        // ends the guard's life, so the indentation is back at 2 before the closing line break.
        MotorNodeMgrMerrixReportIndent indent;
        for (ZRPropertyGroup* group : m_Statuses.GetGroups())
            BuildReportBlock(group, text);
    }
    text += "\r\n";
}
