/*
 * Loads a firmware file into a drive picked from the on-line root's children. OnBeginLoad checks
 * the choice, swaps the drive for a placeholder and runs the blocking download on the
 * placeholder's node; meanwhile the timer and the Cancel button reach that node through
 * m_pBrokenNodeMgr. ReconnectDrive then identifies the drive again and puts the result in the
 * list. The entries of m_Drives are plain pointers into the workspace, so each swap has to be
 * followed by SetEntry or RemoveEntry.
 */
#include "quorvance/online/ZRFWUpgrade.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileStream.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "wirelink/ZRCommError.h"

#include <exception>
#include <fstream>
#include <optional>

using platform::core::Format;
using platform::core::MessageBox;
using platform::ui::ControlSpec;

namespace {

std::vector<ControlSpec> FWUpgradeControls() {
    using D = ZRFWUpgrade;
    return {ControlSpec::Static(-1, "Select the Drive to Upgrade:"),
            ControlSpec::List(D::IDC_DRIVES),
            ControlSpec::Static(-1, "Enter the pathname of the new Firmware File:"),
            ControlSpec::FileEdit(D::IDC_FILE_NAME, "Firmware Files (*.hex)|*.hex||", "hex"),
            ControlSpec::Button(D::IDC_BEGIN_LOAD, "Begin Load"),
            ControlSpec::Button(platform::core::IDCANCEL, "Close"),
            ControlSpec::Button(D::IDC_CANCEL_LOAD, "Cancel"),
            ControlSpec::Progress(D::IDC_PROGRESS, 0, 100),
            ControlSpec::Static(D::IDC_STATUS, "")};
}

// The filter a drive of this type is identified with again: its family's choice (a family whose
// drives answer another family's probe too is looked for alone), else any family.
int FamilyOf(int32_t type) {
    const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(type);
    return family ? family->upgradeFilter : ZROnLine::AnyFamily;
}

// A failure that left the download without its own report.
std::optional<std::string> RunDownload(ZRBrokenNodeMgr& node, std::istream& file, const std::string& path,
                                       bool& succeeded) {
    // Cleared first, because a throw skips the assignment below. An empty return value means only
    // that nothing was thrown; whether the firmware went in is told by succeeded alone.
    succeeded = false;
    try {
        succeeded = node.DownloadFirmware(file, path);
    } catch (const ZRError& error) {
        return error.GetComboMessage();
    } catch (const ZRCommError& error) {
        return error.GetMessage();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace

ZRFWUpgrade::ZRFWUpgrade(ZROnLine* onLine, ZRNodeMgr* onLineNode, QWidget* parent)
    : platform::ui::Dialog(IDD, "Firmware Upgrade", FWUpgradeControls(), parent), m_pOnLine(onLine),
      m_pOnLineNode(onLineNode) {
    SetHelpTopic(ID_UPGRADE_FIRMWARE);
}

// Small images go with versions up to 0x300, large ones with 0x301 and later. A small file thus
// fits version 0x300 but not 0x301, and a file of exactly kZelnaImageBoundary bytes fits neither.
bool ZRFWUpgrade::IsZelnaFileCompatible(uint32_t version, uint64_t fileSize) {
    return (fileSize < kZelnaImageBoundary && version <= 0x300) ||
           (fileSize > kZelnaImageBoundary && version >= 0x301);
}

bool ZRFWUpgrade::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    // List rows and m_Drives share their indexes, so the vector is rebuilt before ShowEntries.
    // With no drives the selection is -1.
    m_Drives.clear();
    if (m_pOnLine)
        for (ZRObject* child : m_pOnLine->GetChildren())
            m_Drives.push_back(child);
    ShowEntries();
    m_Selection = m_Drives.empty() ? -1 : 0;
    SetSelection(IDC_DRIVES, m_Selection);
    SetRange(IDC_PROGRESS, 0, 100);
    SetPos(IDC_PROGRESS, 0);
    SetLoading(false);
    return true;
}

void ZRFWUpgrade::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Selection(IDC_DRIVES, m_Selection);
    dx.Text(IDC_FILE_NAME, m_FileName);
}

void ZRFWUpgrade::OnButton(int id) {
    if (id == IDC_BEGIN_LOAD)
        OnBeginLoad();
    else if (id == IDC_CANCEL_LOAD)
        OnCancelLoad();
    else
        platform::ui::Dialog::OnButton(id);
}

// Ignored during a load: OnBeginLoad is still running further up the stack and goes on using the
// dialog when the download returns.
void ZRFWUpgrade::OnCancel() {
    if (!m_bLoading)
        platform::ui::Dialog::OnCancel();
}

// This arrives while the download pumps events. It only passes the request on; the load ends when
// the node's own code acts on it.
void ZRFWUpgrade::OnCancelLoad() {
    if (m_pBrokenNodeMgr)
        m_pBrokenNodeMgr->CancelLoad();
}

void ZRFWUpgrade::OnTimer(int id) {
    if (m_pBrokenNodeMgr)
        SetPos(IDC_PROGRESS, static_cast<int>(m_pBrokenNodeMgr->GetProgress()));
    platform::ui::TimerOwner::OnTimer(id);
}

void ZRFWUpgrade::OnBeginLoad() {
    std::optional<platform::ui::WaitCursor> wait(std::in_place);
    // Every message goes through here so that the wait cursor is removed before the box opens.
    // Code that goes on working after a question has to set the cursor up again.
    auto say = [&wait](const std::string& text, unsigned flags = platform::core::MB_OK) {
        wait.reset();
        return MessageBox(text, {}, flags);
    };
    SetPos(IDC_PROGRESS, 0);
    SetItemText(IDC_STATUS, "");
    // Brings the selection and file name from the controls into the members that the checks below
    // read.
    UpdateData(true);

    if (m_Drives.empty()) {
        say("No drives to upgrade");
        return;
    }
    if (m_Selection < 0 || m_Selection >= static_cast<int>(m_Drives.size())) {
        say("A drive must be selected");
        return;
    }
    if (m_FileName.empty()) {
        say("You must enter a firmware file name");
        return;
    }
    if (!platform::core::FileSystem::Exists(m_FileName)) {
        say(Format("File %s\nDoes not exist", m_FileName.c_str()));
        return;
    }
    // A directory passes the Exists test, and opening one as a stream can appear to succeed on
    // some systems. It is therefore left unopened and ends in the "Failed to open" message.
    std::ifstream file;
    if (!platform::core::FileSystem::IsDirectory(m_FileName))
        file = platform::core::OpenInputFile(m_FileName);
    if (!file.is_open()) {
        say(Format("Failed to open file\n%s", m_FileName.c_str()));
        return;
    }

    // Kept as a local, since SetEntry and RemoveEntry rewrite m_Selection.
    const int index = m_Selection;
    ZRObject* drive = m_Drives[static_cast<size_t>(index)];
    auto problem = [&] {
        say("Problem finding drive.");
        RemoveEntry(index);
        m_Selection = -1;
        SetSelection(IDC_DRIVES, -1);
    };
    // An entry whose drive has left the workspace since the list was made has nothing to load.
    if (!IsOnLine(drive)) {
        problem();
        return;
    }
    if (ZRNodeMgr* node = FindNode(drive); node && node->AreWindowsOpen()) {
        if (say("There are open windows associated with the selected drive which\nmust be closed before "
                "upgrading the firmware. OK to close these windows?",
                platform::core::MB_OKCANCEL) != platform::core::IDOK)
            return;
        // A window that refuses to close keeps the drive as it is.
        if (!node->DoCloseWindows())
            return;
        // The question above took the wait cursor away; the work that follows needs it again.
        wait.emplace();
    }
    // A family whose firmware images fit only some versions of its drives.
    const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(drive->GetClass());
    if (family && family->imageFits) {
        uint32_t version = 0;
        uint64_t size = 0;
        // Stays true only when both the file size and the drive's version could be read; a missing
        // storage or a ZRError makes it false.
        bool known = platform::core::FileSystem::FileSize(m_FileName, size);
        try {
            ZRStorage* storage = drive->GetDevice() ? drive->GetDevice()->GetStorage() : nullptr;
            known = known && storage && storage->GetVersion(drive->GetClass(), drive->GetInstance(), version);
        } catch (const ZRError&) {
            known = false;
        }
        // Without the drive's version the image cannot be matched to it.
        if (!known || !family->imageFits(version, size)) {
            say(Format("File(%s) is not incompatible with current drive version", m_FileName.c_str()));
            return;
        }
    }

    // Node and family are read while the drive object is still in place. MakeBrokenDrive replaces
    // it, and ReconnectDrive has only m_Node and m_Family to find the drive by.
    const int node = ZROnLine::NodeOf(drive);
    if (node < 0) {
        problem();
        return;
    }
    m_Node = static_cast<uint8_t>(node);
    m_Family = FamilyOf(drive->GetClass());
    ZRObject* placeholder = m_pOnLine->MakeBrokenDrive(drive);
    if (!placeholder) {
        problem();
        return;
    }
    // The row switches to the placeholder at once, so the list no longer holds the pointer to the
    // replaced drive.
    SetEntry(index, placeholder);
    auto* broken = dynamic_cast<ZRBrokenNodeMgr*>(FindNode(placeholder));
    if (!broken) {
        problem();
        return;
    }

    // Set before the timer starts and Cancel is enabled, because both handlers do nothing while it
    // is null.
    m_pBrokenNodeMgr = broken;
    SetLoading(true);
    SetItemText(IDC_STATUS, "Firmware load in progress...");
    SetTimer(kProgressTimer, kProgressPeriodMs);
    m_TimerId = kProgressTimer;
    bool succeeded = false;
    std::optional<std::string> failure = RunDownload(*broken, file, m_FileName, succeeded);
    KillTimer(m_TimerId);
    m_TimerId = 0;
    // The last timer tick may have come before the end of the load, so the final progress is read
    // once more. This must happen before ReconnectDrive, after which the node is gone.
    SetPos(IDC_PROGRESS, static_cast<int>(broken->GetProgress()));
    if (failure)
        say(*failure);
    wait.reset();
    // Runs after a failed or cancelled load too, since the drive has been replaced by a
    // placeholder either way. Close stays disabled until it returns.
    ReconnectDrive(index, succeeded);
    SetLoading(false);
    file.close();
}

void ZRFWUpgrade::ReconnectDrive(int index, bool succeeded) {
    SetItemText(IDC_STATUS, "Reconnecting to drive...");
    // The placeholder and its node go with the identification.
    m_pBrokenNodeMgr = nullptr;
    ZRObject* drive = nullptr;
    std::string message;
    int status = ZROnLine::NothingToReport;
    {
        // The inner scope ends the wait cursor before a message can appear.
        platform::ui::WaitCursor wait;
        status = m_pOnLine->IdentifyNode(m_Node, drive, message, m_Family);
    }
    if (status != ZROnLine::NothingToReport && !message.empty())
        MessageBox(message);
    // Identification may answer with an object it did not take in; only a child of the root is in
    // the workspace.
    if (drive && IsOnLine(drive)) {
        SetItemText(IDC_STATUS,
                    succeeded ? "Firmware upgrade complete!" : "Firmware upgrade did not complete!");
        SetEntry(index, drive);
        return;
    }
    SetItemText(IDC_STATUS, "Failed to connect with drive.");
    MessageBox("Unable to restore drive in workspace. Cycle Power and Rescan.");
    // The placeholder behind this row is no longer valid, so the row has to go.
    RemoveEntry(index);
}

// A drive without a name at node 5 is listed as "5 - <Unnamed Drive>".
std::string ZRFWUpgrade::EntryName(ZRObject* drive) const {
    std::string name = drive->GetName().GetValue();
    return name.empty() ? Format("%d - <Unnamed Drive>", ZROnLine::NodeOf(drive)) : name;
}

// The index must be a valid row: unlike RemoveEntry, this does not check it.
void ZRFWUpgrade::SetEntry(int index, ZRObject* drive) {
    m_Drives[static_cast<size_t>(index)] = drive;
    ShowEntries();
    m_Selection = index;
    SetSelection(IDC_DRIVES, index);
}

// Later rows move up by one, so the selection is cleared rather than left on a different drive.
// The user has to pick one before the next load.
void ZRFWUpgrade::RemoveEntry(int index) {
    if (index < 0 || index >= static_cast<int>(m_Drives.size()))
        return;
    m_Drives.erase(m_Drives.begin() + index);
    ShowEntries();
    m_Selection = -1;
    SetSelection(IDC_DRIVES, -1);
}

void ZRFWUpgrade::ShowEntries() {
    std::vector<std::string> names;
    for (ZRObject* drive : m_Drives)
        names.push_back(EntryName(drive));
    SetItems(IDC_DRIVES, names);
}

ZRNodeMgr* ZRFWUpgrade::FindNode(ZRObject* drive) const {
    ZRWorkspaceView* tree = m_pOnLineNode ? m_pOnLineNode->GetTree() : nullptr;
    if (!tree)
        return nullptr;
    ZRTreeItem* item = m_pOnLineNode->FindChild(static_cast<ZRMvcModel*>(drive));
    return item ? tree->NodeOf(item) : nullptr;
}

// Compares the pointer with the root's children without reading through it, which lets OnBeginLoad
// test an entry whose drive may already be gone.
bool ZRFWUpgrade::IsOnLine(ZRObject* drive) const {
    return m_pOnLine && drive && m_pOnLine->GetChildren().Contains(drive);
}

// Cancel is enabled exactly when Begin Load and Close are not, which keeps a second load from
// starting inside the first.
void ZRFWUpgrade::SetLoading(bool loading) {
    m_bLoading = loading;
    EnableItem(IDC_BEGIN_LOAD, !loading);
    EnableItem(platform::core::IDCANCEL, !loading);
    EnableItem(IDC_CANCEL_LOAD, loading);
}
