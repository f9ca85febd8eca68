/*
 * Ties one program in the workspace tree to its menu, its run, stop and kill commands and the
 * animation of its image. Initialize joins the workspace timer for an on-line program, and
 * LeaveTimer has to run before the node goes, since the tree was handed a pointer to it. Run and
 * stop first read the state from the drive and act on that value; after a run, WatchStart polls
 * the same attribute until the start is settled. Tick reads it too, but less often, and m_Counter
 * both spaces those reads and picks the image. A successful Delete ends with the drive's power-up
 * values being saved.
 */
#include "quorvance/merrix/programming/ZRProgramNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Clock.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

// Together with kStartPollMs this bounds the wait of WatchStart: 500 states looked at with 499
// sleeps of 10 ms between them, so about 5 seconds plus the time of the reads themselves.
int ZRProgramNodeMgr::s_MaxStartReads = 500;

namespace {

// The program object's states as the drive reports them.
enum State : int32_t { kNotRunning = 0, kStarting = 1, kRunning = 2, kStopping = 3 };
// The one fault code that gets its own text in WatchStart; other faults are worded by
// PyrraStorage.
constexpr int32_t kInvalidSymbol = -24;

void ProgramNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRProgramNodeMgr::kMenuPosition;
    // Each program node calls this from Initialize, but the menu is shared, so it is registered by
    // the first and found by the rest.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Program", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                             MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                             MenuItem::Separator(), MenuItem(ID_RUN, "&Run"), MenuItem::Stop(ID_STOP, "&Stop"),
                             MenuItem::Stop(ID_KILL, "&Kill"), MenuItem::Separator(),
                             MenuItem(ID_PROPERTIES, "P&roperties...")}));
}

void ProgramNodeMgrShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

} // namespace

ZRProgramNodeMgr::ZRProgramNodeMgr(ZRProgram* program, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, program, view), m_pProgram(program) {}

// The tree must not send a tick to a node that is gone; after Delete the flag is already cleared
// and this does nothing.
ZRProgramNodeMgr::~ZRProgramNodeMgr() {
    LeaveTimer();
}

// Null for a null object or one that is not a ZRProgram, so the caller has to check before it uses
// the node.
std::unique_ptr<ZRNodeMgr> ZRProgramNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* program = dynamic_cast<ZRProgram*>(object);
    return program ? std::make_unique<ZRProgramNodeMgr>(program, item, view) : nullptr;
}

void ZRProgramNodeMgr::Initialize() {
    ProgramNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetIconID(ZRImages::IDI_PROGRAM);
    SetViewTitle("%s", &m_pProgram->GetName());
    SetHelpTopic(kHelpTopicProgram);
    SetPropsHelpTopic(kHelpTopicProgramProperties);
    m_Properties.SetName(m_pProgram->GetName().GetValue());
    m_Properties.AddProperty(m_pProgram->GetPowerupMode());
    ZRDevice* device = m_pProgram->GetDevice();
    // Programs of a project or of an off-line device have no live state to animate and stay off
    // the timer. The flag records that the node joined, so that LeaveTimer removes just what was
    // added.
    if (m_pTree && device && !device->IsOffLine()) {
        m_pTree->AddTimerNode(this);
        m_bOnTimer = true;
    }
}

ZRModelDoc* ZRProgramNodeMgr::BuildPropsDoc() {
    // Ancestors are read as the window opens; the program's own name follows renames.
    std::string path;
    for (ZRObject* up = m_pProgram->GetParent(); up; up = up->GetParent()) {
        std::string name = up->GetName().GetValue();
        // The path becomes part of a format string, so a percent sign in a name is doubled to be
        // shown as itself. For "50%" the sign at 2 gives "50%%", and the search goes on at 4, past
        // both signs; going on at 3 would find the new one and never end.
        for (size_t at = name.find('%'); at != std::string::npos; at = name.find('%', at + 2))
            name.insert(at, 1, '%');
        // Parents come nearest first, so each name is put in front: "Programs/" becomes
        // "Drive/Programs/" on the next turn. The program's own name fills the "%s" at the end.
        path = name + "/" + path;
    }
    ZRStringAttribute& name = m_pProgram->GetName();
    name.RemoveObserver(this); // SetViewTitle observes it again
    SetViewTitle(path + "%s", &name);
    return nodekit::NewPropsDoc();
}

void ZRProgramNodeMgr::DefaultAction() {
    ShowProperties();
}

// May be called more than once: Delete calls it before the removal and the destructor calls it
// again, when the cleared flag makes it a no-op.
void ZRProgramNodeMgr::LeaveTimer() {
    if (m_bOnTimer && m_pTree)
        m_pTree->RemoveTimerNode(this);
    m_bOnTimer = false;
}

bool ZRProgramNodeMgr::InProject() const {
    ZRObject* parent = m_pProgram->GetParent();
    return parent && parent->GetClass() == kProjectType;
}

const platform::ui::CommandTable* ZRProgramNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRProgramNodeMgr>;
    using State = platform::ui::CommandState;
    // Built once and shared by all program nodes, so the rows take the node as an argument and
    // must not capture one. Commands without a row here are passed on to the table of
    // TailCommands.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY,
             [](ZRProgramNodeMgr& node) {
                 // One lookup of each file serves the progress meter, the read and the clipboard's count.
                 ZRStorage::ReadPass pass;
                 node.Copy();
             }),
         Row(ID_EDIT_CUT, &ZRProgramNodeMgr::OnCut,
             [](const ZRProgramNodeMgr& node, State& state) { state.enabled = !node.InProject(); }),
         Row(ID_EDIT_CLEAR, &ZRProgramNodeMgr::OnDelete,
             [](const ZRProgramNodeMgr& node, State& state) { state.enabled = !node.InProject(); }),
         Row(
             ID_EDIT_PASTE,
             [](ZRProgramNodeMgr& node) {
                 ZRWorkspaceView* tree = node.GetTree();
                 ZRTreeItem* parent = tree ? tree->ParentItem(node.GetNode()) : nullptr;
                 // A program cannot hold another program, so the paste goes to the node of the
                 // parent item, which carries it out as its own. Without a tree, a parent item or
                 // a node on it, nothing happens.
                 if (ZRNodeMgr* folder = parent ? tree->NodeOf(parent) : nullptr)
                     folder->OnCommand(ID_EDIT_PASTE);
             },
             [](const ZRProgramNodeMgr& node, State& state) {
                 ZRObject* held = ZRClipboard::Instance()->GetObject();
                 state.enabled = held && held->GetClass() == kProgramType && !node.InProject();
             }),
         Row(ID_KILL, &ZRProgramNodeMgr::OnKill,
             [](const ZRProgramNodeMgr& node, State& state) {
                 state.enabled = node.m_pProgram->GetKillCommand()->GetEnabled();
             }),
         Row(ID_STOP, &ZRProgramNodeMgr::OnStop,
             [](const ZRProgramNodeMgr& node, State& state) {
                 state.enabled = node.m_pProgram->GetStopCommand()->GetEnabled();
             }),
         Row(ID_RUN, &ZRProgramNodeMgr::OnRun,
             [](const ZRProgramNodeMgr& node, State& state) {
                 state.enabled = node.m_pProgram->GetRunCommand()->GetEnabled();
             })},
        &TailCommands()};
    return &table;
}

// Refreshes the attribute before taking its value. When the refresh fails, state keeps what the
// caller had in it, so the result has to be checked first.
bool ZRProgramNodeMgr::ReadState(int32_t& state) {
    ZRLongAttribute* attribute = m_pProgram->GetState();
    if (!attribute->Refresh(false))
        return false;
    state = attribute->GetValue();
    return true;
}

// Decides by a fresh state: an idle program is run, a starting or running one is refused, and a
// stopping one is killed first if the user agrees. Paths that get past the switch end in
// WatchStart, which reports how the start went.
void ZRProgramNodeMgr::OnRun() {
    platform::ui::WaitCursor wait;
    try {
        int32_t state = 0;
        if (!ReadState(state))
            return;
        ZRCommand* run = m_pProgram->GetRunCommand();
        switch (state) {
        case kNotRunning:
            if (!run->Execute(true))
                return;
            break;
        case kStarting:
        case kRunning:
            ProgramNodeMgrShow("Error: Program already starting.");
            return;
        case kStopping: {
            // The ordinary cursor comes back before the question, as the user now has to answer
            // and not wait.
            wait.Restore();
            if (ZRMsgBox().Show("Program stopping. Kill program and continue?",
                                platform::core::MB_OKCANCEL) != IDOK)
                return;
            ZRCommand* kill = m_pProgram->GetKillCommand();
            if (!kill->Execute(true)) {
                ProgramNodeMgrShow(kill->GetLastMessage());
                return;
            }
            // A kill command that was carried out does not prove that the program has ended, so
            // the state is read again and the run goes ahead only from kNotRunning.
            if (!ReadState(state))
                return;
            if (state != kNotRunning) {
                ProgramNodeMgrShow("Kill failed, Can't execute program");
                return;
            }
            if (!run->Execute(true)) {
                ProgramNodeMgrShow(run->GetLastMessage());
                return;
            }
            break;
        }
        default:
            break;
        }
        WatchStart();
    } catch (const ZRError& error) {
        ProgramNodeMgrShow(error.GetComboMessage());
    }
}

void ZRProgramNodeMgr::WatchStart() {
    int32_t state = 0;
    if (!ReadState(state))
        return;
    // A drive may keep reporting "starting": the wait has an end.
    for (int reads = 1;; ++reads) {
        switch (state) {
        case kRunning:
            return;
        // Not running after a run means that the program has already ended, by a fault or simply
        // because it was short. The fault attribute tells the two apart: 0 is a normal end and
        // shows nothing.
        case kNotRunning: {
            if (!m_pProgram->GetFault()->Refresh(false))
                return;
            const int32_t fault = m_pProgram->GetFault()->GetValue();
            if (fault == kInvalidSymbol) {
                ProgramNodeMgrShow(
                    "Program Fault: Invalid symbol\nProgram may be targeted for firmware newer than drive "
                    "contains.");
            } else if (fault != 0) {
                ProgramNodeMgrShow(Format("Program Fault: %s", PyrraStorage::GetErrorText(fault).c_str()));
            }
            return;
        }
        case kStopping:
            ProgramNodeMgrShow("Internal error!, Program Stopping.");
            return;
        default:
            break;
        }
        // Checked after the switch, so the state of the last permitted read still counts: a
        // program found running at read 500 returns above without this message.
        if (reads >= s_MaxStartReads) {
            ProgramNodeMgrShow("The program did not start: the drive still reports it starting.");
            return;
        }
        platform::core::Sleep(kStartPollMs);
        if (!ReadState(state))
            return;
    }
}

// Sends the stop to a starting program as well as to a running one; in the other known states
// there is nothing to stop and the user is told so.
void ZRProgramNodeMgr::OnStop() {
    platform::ui::WaitCursor wait;
    try {
        int32_t state = 0;
        if (!ReadState(state))
            return;
        switch (state) {
        case kNotRunning:
            ProgramNodeMgrShow("Program isn't running");
            break;
        case kStarting:
        case kRunning:
            m_pProgram->GetStopCommand()->Execute(true);
            break;
        case kStopping:
            ProgramNodeMgrShow("Program already stopping");
            break;
        default:
            break;
        }
    } catch (const ZRError& error) {
        ProgramNodeMgrShow(error.GetComboMessage());
    }
}

// Sends the command without reading the state first, unlike OnRun and OnStop, so a kill does not
// depend on what the drive reports.
void ZRProgramNodeMgr::OnKill() {
    m_pProgram->GetKillCommand()->Execute(true);
}

void ZRProgramNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // Only a tick sent by the workspace tree itself drives the animation; the same reason from
    // another subject goes to the base class, as do all other updates.
    if (ReasonOf(message) == ZRUpdate::RefreshTick && m_pTree &&
        subject == static_cast<ZRMvcModel*>(m_pTree)) {
        Tick();
        return;
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

void ZRProgramNodeMgr::Tick() {
    try {
        // The counter runs from 0 to 5: the sixth tick makes it 6, which is above kTicksPerRead,
        // so the state is read and the counter returns to 0. The ticks between use the value of
        // the last read, which keeps traffic to the drive low.
        if (++m_Counter > kTicksPerRead) {
            m_pProgram->GetState()->Refresh(false);
            m_Counter = 0;
        }
        const int32_t state = m_pProgram->GetState()->GetValue();
        if ((state == kRunning || state == kStopping) && m_pNode) {
            // The counter is the offset of the frame, so kProgram must be followed by five more
            // images, for offsets 1 to 5. A change to kTicksPerRead changes the number of frames
            // needed.
            const int image = ZRImages::kProgram + m_Counter;
            m_pTree->SetItemImage(m_pNode, image);
        }
    } catch (...) {
        // The next tick reads the state again.
        m_Counter = kTicksPerRead;
    }
}

// Goes up two levels, from the program to its folder and from there to the drive.
ZRObject* ZRProgramNodeMgr::OnLineDrive() const {
    ZRDevice* device = m_pProgram->GetDevice();
    ZRObject* folder = m_pProgram->GetParent();
    if (!device || device->IsOffLine() || !folder)
        return nullptr;
    return folder->GetParent();
}

void ZRProgramNodeMgr::SavePowerUpValues(ZRObject* drive) {
    auto* pyrra = dynamic_cast<ZRPyrra*>(drive);
    // A drive that is not a ZRPyrra, or whose save command is missing or disabled, is passed over
    // in silence.
    ZRCommand* save = pyrra ? pyrra->GetSavePowerUpValuesCommand() : nullptr;
    if (save && save->GetEnabled())
        save->Execute(true);
}

void ZRProgramNodeMgr::OnCut() {
    const std::string question =
        Format("Warning: Cutting program %s will remove it from the drive. Continue?",
               m_pProgram->GetName().GetValue().c_str());
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    // One lookup of each file serves the copy and the removal.
    ZRStorage::ReadPass pass;
    CutAndGo();
}

void ZRProgramNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this program. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}

// The copy comes first and must succeed: if it fails, the program stays where it is.
bool ZRProgramNodeMgr::Cut() {
    if (!Copy())
        return false;
    return Delete();
}

bool ZRProgramNodeMgr::Delete() {
    LeaveTimer();
    // Found before the removal, because the way to the drive leads through the program's device
    // and parent, which cannot be relied on afterwards.
    ZRObject* drive = OnLineDrive();
    if (!ZRNodeMgr::Delete())
        return false;
    if (drive)
        SavePowerUpValues(drive);
    return true;
}
