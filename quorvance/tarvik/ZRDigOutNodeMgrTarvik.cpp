/*
 * Runs the Digital Outputs node and its Override Outputs window. Initialize fills the node's
 * ordinary rows, while OnOverrideOutputs opens the window or brings the open one forward. Edits in
 * the window go to the block's mode requests, and the block turns those into the real mode; the
 * toggle commands set the override states directly. m_pOverrideView remembers the window so that
 * OnUpdate can recognise its destruction and withdraw every request.
 */
#include "quorvance/tarvik/ZRDigOutNodeMgrTarvik.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRIoReport.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"

namespace {

constexpr unsigned short kDigOutNodeMgrTarvikOverrideIcon = ZRImages::IDI_OVERRIDE_OUTPUTS;
constexpr int kDigOutNodeMgrTarvikOutputs = ZRDigOutTarvik::kOutputs;
// Position k is the output's index in the block, with the relay last. kToggleTexts uses the same
// order, so the two arrays have to be changed together.
constexpr unsigned kToggleIds[kDigOutNodeMgrTarvikOutputs] = {
    ID_TOGGLE_OUTPUT_1, ID_TOGGLE_OUTPUT_2, ID_TOGGLE_OUTPUT_3, ID_TOGGLE_OUTPUT_4, ID_TOGGLE_RELAY};
constexpr const char* kToggleTexts[kDigOutNodeMgrTarvikOutputs] = {
    "Toggle Output 1", "Toggle Output 2", "Toggle Output 3", "Toggle Output 4", "Toggle Relay"};

void RegisterDigOutMenu() {
    using platform::ui::MenuItem;
    // Initialize calls this for each node, while the submenu is registered under one fixed key;
    // the test keeps later nodes from adding it again.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, size_t(kDigOutSubMenu)))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, kDigOutSubMenu,
        MenuItem("DigitalOutputs", {MenuItem(ID_PROPERTIES, "Properties..."),
                                    MenuItem(ID_OVERRIDE_OUTPUTS, "Override Outputs ...")}));
}

} // namespace

ZRDigOutNodeMgrTarvik::ZRDigOutNodeMgrTarvik(ZRDigOutTarvik* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(block, item, view), m_pBlock(block) {}

void ZRDigOutNodeMgrTarvik::Initialize() {
    // The submenu is registered first because SetUp is given the same kDigOutSubMenu key.
    RegisterDigOutMenu();
    SetUp({kDigOutSubMenu, "DigitalOutputs", "%s - Digital Outputs", ZRImages::IDI_DIGITAL_OUTPUTS,
           tarvik::kHelpTopicDigOut, tarvik::kHelpTopicDigOutProps});
    SetHasCommands(true);
    if (!m_pBlock)
        return;
    ZRDigOutTarvik& b = *m_pBlock;
    m_Properties.SetName("Digital Outputs");
    m_Statuses.SetName("Digital Outputs");
    for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k)
        m_Properties.AddProperty(b.GetOutput(k));
    m_Properties.AddProperty(b.GetBrakeActiveDelay());
    m_Properties.AddProperty(b.GetBrakeInactiveDelay());
    for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k)
        m_Statuses.AddProperty(b.GetOutputState(k));
}

const platform::ui::CommandTable* ZRDigOutNodeMgrTarvik::Commands() const {
    using Row = platform::ui::CommandRow<ZRDigOutNodeMgrTarvik>;
    // The table is static, so it is built on the first call, shared by all nodes of this class,
    // and the returned pointer stays valid.
    static const platform::ui::CommandTable table{
        {Row(ID_OVERRIDE_OUTPUTS, &ZRDigOutNodeMgrTarvik::OnOverrideOutputs)}, &TailCommands()};
    return &table;
}

void ZRDigOutNodeMgrTarvik::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Override Outputs ...", ID_OVERRIDE_OUTPUTS, this));
}

// Handles the command rows that were created with this node as their target: the node's own
// "Override Outputs ..." row and the toggle rows of the window. An id that matches none of them
// changes nothing.
void ZRDigOutNodeMgrTarvik::DoCommand(unsigned int id) {
    if (!m_pBlock)
        return;
    if (id == ID_OVERRIDE_OUTPUTS) {
        OnOverrideOutputs();
        return;
    }
    // The toggles work on the override state whatever the output's mode.
    for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k) {
        ZRBoolAttribute* state = m_pBlock->GetOverrideState(k);
        // A toggle id matches a single k, while the two "all" ids match on each pass. With
        // ID_TURN_ALL_OFF the comparison in SetValue is false, so all five states go off.
        if (id == kToggleIds[k])
            state->SetValue(!state->GetValue());
        else if (id == ID_TURN_ALL_ON || id == ID_TURN_ALL_OFF)
            state->SetValue(id == ID_TURN_ALL_ON);
    }
}

void ZRDigOutNodeMgrTarvik::OnOverrideOutputs() {
    // A result of 0 or more means the window was already there and has been activated. Stopping
    // here keeps the node at one override window, which m_pOverrideView depends on.
    if (nodekit::ActivatePropsWindow(*this, kDigOutNodeMgrTarvikOverrideIcon) >= 0)
        return;
    platform::ui::WaitCursor wait;
    const bool onLine = nodekit::IsOnLine(m_pBlock);
    const bool panes = nodekit::PreparePanes(m_pBlock);
    ZRPropertiesView* view = nodekit::TakePropsView(BuildPropsDoc());
    if (!view)
        return;
    // Stored only once a view exists; OnUpdate compares against this pointer when the window goes
    // away.
    m_pOverrideView = view;
    ZRObject* drive = tarvik::DriveOf(m_pBlock);
    // Without a drive the title gets no name to fill in, but the window still opens.
    AddPropsView(view, kDigOutNodeMgrTarvikOverrideIcon, "%s - Override Outputs",
                 drive ? &drive->GetName() : nullptr);
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->SetOffLine(!onLine);
    if (view->m_pStatusGrid)
        view->m_pStatusGrid->SetOffLine(!onLine);
    if (!m_PropsFrames.empty() && m_PropsFrames.back()) {
        m_PropsFrames.back()->SetController(this);
        m_PropsFrames.back()->SetHelpTopic(tarvik::kHelpTopicOverrideOutputs);
    }
    ZRDigOutTarvik& b = *m_pBlock;
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k) {
            // The window starts from the mode the drive runs.
            b.GetMode(k)->Refresh(false);
            // The request is loaded before its row is made, so the row doesn't start with a value
            // left from an earlier use of the window.
            b.GetModeRequest(k)->SetValue(b.GetMode(k)->GetValue());
            // The row edits the request and not the mode, so that a change passes through the
            // block's OnUpdate, which latches the output's state before it switches the mode.
            grid->GetRows().push_back(std::make_unique<ZRBoolEditRow>(b.GetModeRequest(k), nullptr));
        }
        grid->UpdateRows();
    }
    if (panes) {
        // These rows name this node as their target, so a click on one ends up in DoCommand.
        if (ZRServicesGrid* services = view->m_pServicesGrid) {
            for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k)
                services->GetRows().push_back(
                    std::make_unique<ZRCommandRow>(kToggleTexts[k], kToggleIds[k], this));
            services->GetRows().push_back(
                std::make_unique<ZRCommandRow>("Turn All On", ID_TURN_ALL_ON, this));
            services->GetRows().push_back(
                std::make_unique<ZRCommandRow>("Turn All Off", ID_TURN_ALL_OFF, this));
            services->UpdateRows();
        }
        if (ZRPropertiesGrid* status = view->m_pStatusGrid) {
            // The status rows show the actual output states, not the override states that the
            // toggles change.
            for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k)
                status->GetRows().push_back(std::make_unique<ZRBoolRow>(b.GetOutputState(k), nullptr));
            status->UpdateRows();
        }
    }
    SizeAndShowView(view, 0.7f, 0.7f);
}

// Watches for the end of the override window and passes every message on to the base class.
void ZRDigOutNodeMgrTarvik::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // The casts give the view's address as a Subject, the type of the pointer it is compared with.
    // The test for null comes first, so a destroyed subject can't match when no window is open.
    if (m_pOverrideView && ReasonOf(message) == ZRUpdate::Destroying &&
        subject == static_cast<platform::core::Subject*>(static_cast<ZRMvcModel*>(m_pOverrideView))) {
        // Cleared before the requests are withdrawn, so that nothing triggered by those changes
        // finds a pointer to the dying view.
        m_pOverrideView = nullptr;
        // The window is going: every output goes back to its normal function.
        if (m_pBlock)
            for (int k = 0; k < kDigOutNodeMgrTarvikOutputs; ++k)
                m_pBlock->GetModeRequest(k)->SetValue(false);
    }
    // Called last and without a condition, so the base class also sees the message that was
    // handled above.
    TarvikBlockNodeMgr::OnUpdate(subject, message);
}

void ZRDigOutNodeMgrTarvik::Report(std::string& text) {
    if (!m_pBlock)
        return;
    const ZRDigOutTarvik& b = *m_pBlock;
    // Only the assignments are reported. The outputs are listed by hand, with index 4 as the
    // relay, so the list has to follow kOutputs.
    nodekit::ReportAssignments(
        text, "   Digital Outputs",
        {b.GetOutput(0), b.GetOutput(1), b.GetOutput(2), b.GetOutput(3), b.GetOutput(4)});
}
