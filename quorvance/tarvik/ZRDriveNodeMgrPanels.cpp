// The drive node's control-panel window: one per drive, in the drive's host control mode while it
// is open.
#include "quorvance/tarvik/ZRDriveNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRSpinRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMessageNoshow.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZRTuning.h"

#include <memory>

using platform::core::IDYES;

namespace {

constexpr unsigned short kDriveNodeMgrPanelsPanelIcon = ZRImages::IDI_CONTROL_PANEL;
// No is the default button, so pressing Enter at once neither closes an open panel nor agrees to
// disabling the drive.
constexpr unsigned kDriveNodeMgrPanelsAskNoDefault =
    platform::core::MB_YESNO | platform::core::MB_ICONQUESTION | platform::core::MB_DEFBUTTON2;

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

// Adds a grid row for the attribute, with a header made from the same attribute. A null attribute
// adds nothing, so callers pass getter results without a check.
template <class Row, class Attribute> void DriveNodeMgrPanelsAddRow(Rows& rows, Attribute* attribute) {
    if (attribute)
        rows.push_back(std::make_unique<Row>(attribute, std::make_unique<ZRAttributeHeader>(attribute)));
}

// Any mode other than velocity and current gets the indexing title, so a new panel mode needs its
// own case here.
const char* PanelTitle(long mode) {
    switch (mode) {
    case ZRDriveNodeMgr::kModeVelocityPanel:
        return "Velocity Control Panel";
    case ZRDriveNodeMgr::kModeCurrentPanel:
        return "Current Control Panel";
    default:
        return "Indexing Control Panel";
    }
}

// Null when the drive has no operating modes or these have no indexing; the drive itself must not
// be null.
ZRIndexing* IndexingOf(ZRDrive* drive) {
    ZROperMode* modes = drive->GetOperMode();
    return modes ? modes->GetIndexing() : nullptr;
}

// The manager of the item under parent whose object is the model, or null.
ZRNodeMgr* ChildNodeOf(ZRWorkspaceView* tree, ZRTreeItem* parent, ZRObject* model) {
    if (!tree || !parent || !model)
        return nullptr;
    // Looks at direct children only and compares model pointers, so an item deeper in the tree is
    // not found.
    for (ZRTreeItem* item : tree->Children(parent)) {
        ZRNodeMgr* node = tree->NodeOf(item);
        if (node && node->GetModel() == model)
            return node;
    }
    return nullptr;
}

} // namespace

// ---- The node's own panels

void ZRDriveNodeMgr::OpenControlPanel(long mode) {
    // An indexing request is dropped silently when IsIndexing is false; the other modes have no
    // such condition.
    if (mode == kModeIndexingPanel && !IsIndexing())
        return;
    // A panel already open in this mode is brought forward as it stands, without the notice, a
    // second disable or a rebuild of its rows.
    if (ActivateModeWindow(mode))
        return;
    if (mode == kModeIndexingPanel) {
        ZRMessageNoshow notice("Message2",
                               "Notice: while the indexing control panel is open:\n"
                               "  - The Preset Select inputs are ignored.\n"
                               "  - The start index input will still function.\n"
                               "  - Only the index assigned through the control panel will be executed.");
        notice.Show();
    }
    // The panes are prepared before OpenModeWindow creates the view. When that gives no window,
    // for instance because the user declined, the switches are reset so that they do not carry
    // over to a later view.
    const bool panes = nodekit::PreparePanes(m_pDrive);
    ZRPropertiesView* view = OpenModeWindow(mode, PanelTitle(mode), kDriveNodeMgrPanelsPanelIcon, this);
    if (!view) {
        nodekit::ResetPaneSwitches();
        return;
    }
    platform::ui::WaitCursor wait;
    ZRDrive* d = m_pDrive;
    ZRTuning* tuning = d->GetTuning();
    ZRIndexing* indexing = IndexingOf(d);

    // The grid offers the command values of the mode: velocity and acceleration, or current, or
    // the index number. Without an indexing object the indexing panel gets no row here.
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        Rows& rows = grid->GetRows();
        if (mode == kModeVelocityPanel) {
            DriveNodeMgrPanelsAddRow<ZRSpinRow>(rows, d->GetVelocityCommand());
            DriveNodeMgrPanelsAddRow<ZREditRow>(rows, d->GetAcceleration());
        } else if (mode == kModeCurrentPanel) {
            DriveNodeMgrPanelsAddRow<ZREditRow>(rows, d->GetCurrentCommand());
        } else if (indexing) {
            DriveNodeMgrPanelsAddRow<ZREditRow>(rows, indexing->GetIndexNumber());
        }
        grid->UpdateRows();
        grid->Backup();
    }
    if (mode == kModeIndexingPanel && m_pModeFrame)
        m_pModeFrame->SetHelpTopic(tarvik::kHelpTopicIndexingPanel);

    // Command rows are added only if the panes could be prepared and the view has a services grid;
    // the value and status grids do not depend on that.
    if (panes && view->m_pServicesGrid) {
        Rows& rows = view->m_pServicesGrid->GetRows();
        // Stop Homing and Disable Drive become rows of the Stop kind and the others Plain. A new
        // command that halts motion must be added to this test to be treated alike.
        const auto add = [&rows](const char* caption, unsigned id, ZRNodeMgr* target) {
            const bool stops = id == ID_STOP_HOMING || id == ID_PANEL_DISABLE_DRIVE;
            rows.push_back(std::make_unique<ZRCommandRow>(
                caption, id, target, stops ? ZRCommandRow::Kind::Stop : ZRCommandRow::Kind::Plain));
        };
        if (mode == kModeIndexingPanel) {
            // The indexing commands are the indexing node's; without that node they reach this one,
            // which leaves them alone.
            ZRNodeMgr* modesNode = ChildNodeOf(m_pTree, m_pNode, d->GetOperMode());
            // The indexing node is two levels down: first the node of the operating modes under
            // this one, then the indexing node under that. If either is missing, target falls back
            // to this node.
            ZRNodeMgr* indexingNode =
                modesNode ? ChildNodeOf(m_pTree, modesNode->GetNode(), indexing) : nullptr;
            ZRNodeMgr* target = indexingNode ? indexingNode : this;
            add("Start Index", ID_START_INDEX, target);
            add("Start Homing", ID_START_HOMING, target);
            add("Stop Homing", ID_STOP_HOMING, target);
        } else {
            add("Set to Zero", ID_SET_TO_ZERO, this);
        }
        // These three commands are common to all panels and go to this node. The indexing panel
        // ends with seven rows (three above, these and Define Home), the velocity and current
        // panels with four.
        add("Enable Drive", ID_PANEL_ENABLE_DRIVE, this);
        add("Disable Drive", ID_PANEL_DISABLE_DRIVE, this);
        add("Clear Faults", ID_CLEAR_FAULTS, this);
        if (mode == kModeIndexingPanel)
            add("Define Home", ID_DEFINE_HOME, this);
        view->m_pServicesGrid->UpdateRows();
        // Runs after the rows are in the grid, since it refers to one of them by its id.
        nodekit::DisablesAtOnce(*view->m_pServicesGrid, {ID_PANEL_DISABLE_DRIVE});
    }

    if (ZRPropertiesGrid* grid = view->m_pStatusGrid) {
        Rows& rows = grid->GetRows();
        DriveNodeMgrPanelsAddRow<ZRBoolRow>(rows, d->GetDriveEnabled());
        // Velocity and current panels show feedback from the tuning object, the indexing panel its
        // positions, batch count and five flags. When the needed object is null, the drive-enabled
        // row stands alone.
        if (mode != kModeIndexingPanel && tuning) {
            DriveNodeMgrPanelsAddRow<ZRAsStringRow>(rows, tuning->GetVelocityMotorFeedback());
            DriveNodeMgrPanelsAddRow<ZRAsStringRow>(rows, tuning->GetCurrentFeedback());
        } else if (mode == kModeIndexingPanel && indexing) {
            DriveNodeMgrPanelsAddRow<ZRAsStringRow>(rows, indexing->GetPositionCommand());
            DriveNodeMgrPanelsAddRow<ZRAsStringRow>(rows, indexing->GetActualPosition());
            DriveNodeMgrPanelsAddRow<ZRAsStringRow>(rows, indexing->GetBatchCountStatus());
            using Flag = ZRIndexing::Flag;
            for (Flag flag :
                 {Flag::InMotion, Flag::InDwell, Flag::SequenceComplete, Flag::InPosition, Flag::AtHome})
                DriveNodeMgrPanelsAddRow<ZRBoolRow>(rows, indexing->GetFlag(flag));
        }
        grid->UpdateRows();
    }
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->setFocus();
    // The view is shown last, when its grids are already filled.
    SizeAndShowView(view, 0.7f, 0.7f);
}

// ---- The window the node lends

ZRPropertiesView* ZRDriveNodeMgr::OpenModeWindow(long mode, std::string title, unsigned short icon,
                                                 ZRNodeMgr* controller) {
    // The drive is tested first because CloseModeWindow uses it once a panel is open. If the user
    // agrees to close the old panel but declines the question below, the old panel is already gone
    // and null is returned.
    if (!m_pDrive || !CloseModeWindow())
        return nullptr;
    ZRBoolAttribute* enabled = m_pDrive->GetDriveEnabled();
    ZRIndexSelection* hostMode = m_pDrive->GetHostControlMode();
    // Both values are refreshed before they are read, since the question below depends on the
    // drive's present state.
    enabled->Refresh(false);
    hostMode->Refresh(false);
    // Asks only when an enabled drive would change its mode. With host mode 0 and a request for 1
    // the question appears; with host mode already 1 it does not, though an on-line drive is still
    // disabled below.
    if (enabled->GetValue() && hostMode->GetValue() != mode &&
        platform::core::MessageBox(
            "The drive is currently Enabled.\nThe drive will be disabled and placed in the "
            "requested mode.\nDo you wish to proceed?",
            {}, kDriveNodeMgrPanelsAskNoDefault) != IDYES)
        return nullptr;
    // The disable comes before the new mode is written further down, so the request to change mode
    // follows the request to stop. Off line there is no drive to disable.
    ZRDevice* device = m_pDrive->GetDevice();
    if (IsOnLine())
        device->Disable();

    ZRPropertiesView* view = nodekit::TakePropsView(BuildPropsDoc());
    if (!view)
        return nullptr;
    // Observes the view, so that its going away reaches OnUpdate whoever controls the frame.
    AddPropsView(view, icon, "%s - " + title, &m_pDrive->GetName());
    // The last entry is the frame AddPropsView has just added, so nothing that adds another frame
    // may come between the two.
    CSizableChildFrame* frame = m_PropsFrames.back();
    const bool offLine = !IsOnLine();
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->SetOffLine(offLine);
    if (view->m_pStatusGrid)
        view->m_pStatusGrid->SetOffLine(offLine);
    if (frame)
        frame->SetController(controller);
    // Mode and view are recorded before the mode is written. HostModeChanged then finds both at 2,
    // say, when the current panel opens; with the view stored and m_Mode still 0 it would close
    // the new window.
    m_pModeFrame = frame;
    m_pModeView = view;
    m_Mode = mode;
    WriteHostMode(mode);
    // Only an on-line drive is owed a disable; CanClose settles it with Ended or EndLost.
    if (!offLine)
        m_ModeStop.Started();
    return view;
}

// Answers true when no panel is open, so callers can use it as a plain precondition.
bool ZRDriveNodeMgr::CloseModeWindow() {
    if (!m_pModeView)
        return true;
    // The mode named in the question is the drive's own host mode text, not one derived from
    // m_Mode.
    const std::string question =
        platform::core::Format("The drive is currently in %s mode. The associated window must be closed to "
                               "continue.\nDo you wish to "
                               "proceed?",
                               m_pDrive->GetHostControlMode()->GetAsString().c_str());
    if (platform::core::MessageBox(question, {}, kDriveNodeMgrPanelsAskNoDefault) != IDYES)
        return false;
    // CloseModeFrame forgets the window before the normal mode is written, so HostModeChanged
    // finds no view and does nothing. Switching from panel 1 to panel 2 therefore writes 0 and
    // then 2.
    CloseModeFrame();
    WriteHostMode(kModeNormal);
    return true;
}

bool ZRDriveNodeMgr::ActivateModeWindow(long mode) {
    // A panel open in another mode is left untouched and the answer is false; replacing it is up
    // to OpenModeWindow.
    if (!m_pModeView || m_Mode != mode)
        return false;
    if (m_pModeFrame)
        m_pModeFrame->ActivateFrame(m_pModeFrame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                                : platform::ui::ChildFrame::ShowKeep);
    m_pModeView->setFocus();
    return true;
}

bool ZRDriveNodeMgr::CanClose(CSizableChildFrame* frame) {
    // Other frames of this node close freely. So does a panel closed through CloseModeFrame,
    // because m_pModeFrame is already null by then.
    if (!frame || frame != m_pModeFrame)
        return true;
    // Forgotten on and off line: the frame goes, whoever closes it.
    ForgetModeWindow();
    // Nothing reaches a drive whose link is gone: it is leaving the workspace.
    ZRDevice* device = m_pDrive->GetDevice();
    // A missing device or storage counts as a lost link and takes the branch that tells the user.
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (IsOnLine() && storage && !storage->IsBroken()) {
        // The owed disable is settled here because it is sent on the next line. The message box
        // comes before the return to mode 0, and the window is already forgotten, so a mode change
        // arriving meanwhile closes nothing.
        m_ModeStop.Ended();
        device->Disable();
        platform::core::MessageBox(
            "The drive will be software disabled. Click the enable button on the toolbar to reenable.");
        WriteHostMode(kModeNormal);
    } else {
        // The user must know the drive may be left enabled.
        m_ModeStop.EndLost(m_pDrive, "Disable Drive");
    }
    return true;
}

// Clears the node's record only; it neither destroys the frame nor writes to the drive, which is
// left to the callers.
void ZRDriveNodeMgr::ForgetModeWindow() {
    m_pModeFrame = nullptr;
    m_pModeView = nullptr;
    m_Mode = kModeNormal;
}

// The frame pointer is kept in a local because ForgetModeWindow clears the member before the frame
// is destroyed.
void ZRDriveNodeMgr::CloseModeFrame() {
    // Forgotten first: the close must not ask this node to disable the drive again.
    CSizableChildFrame* frame = m_pModeFrame;
    ForgetModeWindow();
    if (frame)
        frame->Destroy();
}

void ZRDriveNodeMgr::WriteHostMode(long mode) {
    m_pDrive->GetHostControlMode()->SetValue(static_cast<int32_t>(mode));
}

// A value that differs from m_Mode, such as 0 while the velocity panel (1) is open, closes the
// frame without a question. No mode is written, because the drive has already chosen its own.
void ZRDriveNodeMgr::HostModeChanged(int reason) {
    if (reason == ZRUpdate::ValueChanged) {
        // The drive left the window's mode by itself.
        if (m_pModeView && m_pDrive->GetHostControlMode()->GetValue() != m_Mode)
            CloseModeFrame();
    } else if (reason == ZRUpdate::Destroying && m_pObservedHostMode) {
        // Uses the node's own pointer and not the drive, then clears it so that the selection is
        // not touched again after it is destroyed.
        m_pObservedHostMode->RemoveObserver(this);
        m_pObservedHostMode = nullptr;
    }
}
