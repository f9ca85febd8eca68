#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamTable.h"
#include "quorvance/merrix/programming/ZRCamEditorHook.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <string>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;
using platform::core::IDYES;

namespace {

void CamFileNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRCamFileNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("CamTable", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                              MenuItem(ID_EDIT_CLEAR, "&Delete"), MenuItem::Separator(),
                              MenuItem(ID_EXPORT_CAM_FILE, "&Export Cam File..."),
                              MenuItem(ID_LOAD_IN_MEMORY, "&Load In Memory"), MenuItem::Separator(),
                              MenuItem(ID_PROPERTIES, "P&roperties...")}));
}

bool AskYes(const std::string& text) {
    return ZRMsgBox().Show(text, platform::core::MB_YESNO) == IDYES;
}

std::string SaveQuestion(ZRCamFile& file) {
    return Format("Do you want to save your changes to cam table: %s?", file.GetName().GetValue().c_str());
}

bool AskOk(const std::string& text) {
    return ZRMsgBox().Show(text, platform::core::MB_OKCANCEL) == IDOK;
}

bool CamFileNodeMgrHasCamExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && name.substr(dot + 1) == "cam";
}

} // namespace

ZRCamFileNodeMgr::ZRCamFileNodeMgr(ZRCamFile* file, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, file, view), m_pFile(file) {}

ZRCamFileNodeMgr::~ZRCamFileNodeMgr() {
    ForgetDriveName();
    // The editor never outlives its file's node. A close the program forced asked once already (the
    // node's Cleanup); edits whose save failed stay in the table, and go when the table goes.
    if (m_pView)
        m_pView->RemoveObserver(this);
    m_pView = nullptr;
    if (CSizableChildFrame* frame = m_pFrame.data(); frame && !frame->IsDestroying())
        frame->Destroy();
}

void ZRCamFileNodeMgr::Initialize() {
    CamFileNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetLabelEdit(true);
    SetIconID(ZRImages::IDI_CAM_TABLE);
    SetHelpTopic(kHelpTopicCamFile);
    SetPropsHelpTopic(kHelpTopicCamFileProps);
    // The cam file's folder is the cam object, whose parent is the motion folder of the drive.
    ZRObject* cam = m_pFile ? m_pFile->GetParent() : nullptr;
    ZRObject* motion = cam ? cam->GetParent() : nullptr;
    ZRObject* drive = motion ? motion->GetParent() : nullptr;
    if (drive && !m_pDriveName) {
        m_pDriveName = &drive->GetName();
        m_pDriveName->AddObserver(this);
    }
}

void ZRCamFileNodeMgr::ForgetDriveName() {
    if (m_pDriveName)
        m_pDriveName->RemoveObserver(this);
    m_pDriveName = nullptr;
}

const platform::ui::CommandTable* ZRCamFileNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRCamFileNodeMgr>;
    using State = platform::ui::CommandState;
    static const platform::ui::CommandTable table{
        {Row(ID_EXPORT_CAM_FILE, &ZRCamFileNodeMgr::OnExport),
         Row(ID_LOAD_IN_MEMORY, &ZRCamFileNodeMgr::OnLoadInMemory,
             [](const ZRCamFileNodeMgr& node, State& state) { state.enabled = node.CanLoadInMemory(); }),
         Row(ID_EDIT_CLEAR, &ZRCamFileNodeMgr::OnDelete), Row(ID_EDIT_COPY, &ZRCamFileNodeMgr::OnCopy),
         Row(ID_EDIT_CUT, &ZRCamFileNodeMgr::OnCut),
         Row(ID_PROPERTIES, [](ZRCamFileNodeMgr& node) { node.DefaultAction(); })},
        &TailCommands()};
    return &table;
}

// ---- The editor

void ZRCamFileNodeMgr::DefaultAction() {
    if (!m_pFile)
        return;
    if (CSizableChildFrame* frame = m_pFrame.data()) {
        frame->ActivateFrame(frame->isMinimized() ? CSizableChildFrame::ShowRestore
                                                  : CSizableChildFrame::ShowKeep);
        if (QWidget* view = frame->widget())
            view->setFocus();
        return;
    }
    platform::ui::WaitCursor wait;
    // The editor starts from the stored file: edits not saved are dropped.
    m_pFile->Refresh();
    // A file the reader refused has been reported; the table left is not the file's, and an editor on
    // it could only save it over the file.
    if (m_pFile->IsRefused())
        return;
    const ZRCamEditorWindow editor = OpenCamEditor(*m_pFile);
    if (!editor.frame)
        return;
    m_pFrame = editor.frame;
    m_pView = editor.view;
    m_bSettled = false;
    if (m_pView)
        m_pView->AddObserver(this);
    editor.frame->SetController(this);
    GettingFocus(true);
    editor.frame->setWindowIcon(platform::ui::Resources::Icon(ZRImages::IDI_CAM_TABLE));
    editor.frame->SetHelpTopic(kHelpTopicCamFileProps);
    UpdateTitle();
    editor.frame->ActivateFrame();
}

bool ZRCamFileNodeMgr::IsWindowOpen() {
    return !m_pFrame.isNull();
}

bool ZRCamFileNodeMgr::CloseWindows() {
    CSizableChildFrame* frame = m_pFrame.data();
    if (!frame || frame->IsDestroying()) {
        m_pFrame = nullptr;
        return true;
    }
    // Asked before the window goes, so that a save that failed keeps it, and the edits with it, unless
    // the node goes too.
    if (!SettleEdits(IsClosingForCleanup()))
        return false;
    m_bSettled = true;
    frame->Destroy();
    m_pFrame = nullptr;
    return true;
}

bool ZRCamFileNodeMgr::CanClose(CSizableChildFrame* frame) {
    // A close the program forces hears the question when the view goes (OnUpdate), unless asked.
    if (!frame || frame != m_pFrame.data() || frame->IsDestroying())
        return ZRNodeMgr::CanClose(frame);
    m_bSettled = SettleEdits(false);
    return m_bSettled;
}

bool ZRCamFileNodeMgr::SaveModifiedWindows() {
    // No leaves the edits in the editor, which stays open.
    if (!m_pFrame.isNull() && m_pFile && m_pFile->IsModified() && AskYes(SaveQuestion(*m_pFile)) &&
        !SaveTable())
        return false;
    return ZRNodeMgr::SaveModifiedWindows();
}

bool ZRCamFileNodeMgr::SettleEdits(bool forced) {
    if (!m_pFile || !m_pFile->IsModified())
        return true;
    // Not asked (answered already, for a session's end): dropped as after No.
    if (!s_AskToSave || !AskYes(SaveQuestion(*m_pFile))) {
        m_pFile->Refresh();
        return true;
    }
    if (!forced)
        return SaveTable();
    // No window is left to keep the edits in: the one box that tells the failure says so.
    std::string problem;
    if (m_pFile->Save(problem))
        return true;
    ZRMsgBox().Show(problem + Format("\nYour changes to cam table %s were not saved.",
                                     m_pFile->GetName().GetValue().c_str()));
    return false;
}

void ZRCamFileNodeMgr::UpdateTitle() {
    CSizableChildFrame* frame = m_pFrame.data();
    if (!frame || !m_pFile)
        return;
    const std::string drive = m_pDriveName ? m_pDriveName->GetValue() : std::string();
    frame->setWindowTitle(
        platform::ui::ToQString(Format("%s - %s", drive.c_str(), m_pFile->GetName().GetValue().c_str())));
}

void ZRCamFileNodeMgr::ForgetEditor() {
    if (m_pView)
        m_pView->RemoveObserver(this);
    m_pView = nullptr;
    m_pFrame = nullptr;
}

void ZRCamFileNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (m_pView && subject == m_pView) {
        if (reason != ZRUpdate::Destroying)
            return;
        // An editor closed without the question (the program forced it) has its edits kept or
        // dropped now; there is no window left to keep them in.
        if (!m_bSettled)
            SettleEdits(true);
        ForgetEditor();
        return;
    }
    const bool fileName = m_pFile && subject == &m_pFile->GetName();
    const bool driveName = m_pDriveName && subject == m_pDriveName;
    if ((fileName || driveName) && reason == ZRUpdate::ValueChanged)
        UpdateTitle();
    if (driveName && reason == ZRUpdate::Destroying) {
        m_pDriveName = nullptr;
        return;
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

bool ZRCamFileNodeMgr::EditName(std::string& name) {
    if (!CamFileNodeMgrHasCamExtension(name))
        name += ".cam";
    return ZRNodeMgr::EditName(name);
}

bool ZRCamFileNodeMgr::SaveTable() {
    return m_pFile->Save();
}

// ---- Export and load

void ZRCamFileNodeMgr::OnExport() {
    ExportTo(nullptr);
}

void ZRCamFileNodeMgr::ExportTo(const char* given) {
    if (!m_pFile)
        return;
    std::string path;
    if (given) {
        path = given;
    } else {
        platform::ui::FileDialog dialog(false, "cam", "*.cam",
                                        platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT,
                                        "*.cam|*.cam||");
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }
    if (m_pFile->IsModified() && AskYes("Save changes to cam before exporting?") && !SaveTable())
        return;
    // What goes to the disk is what the drive holds.
    ExportFile(path, [this] {
        m_pFile->Refresh();
        return m_pFile->GetContents();
    });
}

bool ZRCamFileNodeMgr::CanLoadInMemory() const {
    return m_pFile && nodekit::IsOnLine(m_pFile);
}

void ZRCamFileNodeMgr::OnLoadInMemory() {
    if (!CanLoadInMemory())
        return;
    platform::ui::WaitCursor wait;
    if (m_pFile->IsModified() && !SaveTable())
        return;
    const std::string path = "/" + m_pFile->GetPath();
    auto* cam = dynamic_cast<ZRCamMerrix*>(m_pFile->GetParent());
    ZRCamTable* table = cam ? cam->GetCamTable() : nullptr;
    if (!table)
        return;
    if (ZRAttribute* state = cam->Find("State")) {
        state->Refresh(true);
        if (state->GetAsString() == "Enabled") {
            wait.Restore();
            ZRMsgBox().Show("Cam must be disabled before a cam file can be loaded");
            return;
        }
    }
    ZRAttribute* fileName = table->GetFileName();
    ZRCommand* load = table->GetLoad();
    if (!fileName || !load || !fileName->SetAsString(path))
        return;
    load->Execute(true);
}

// ---- Clipboard and delete

void ZRCamFileNodeMgr::OnDelete() {
    if (!AskOk("Warning: This will permanently delete this file. Continue?"))
        return;
    // The edits go with the file: nothing to ask.
    m_pFile->SetModified(false);
    // The file goes now and this node only later: a change of the drive's name meanwhile must not
    // reach a node whose file is gone.
    ZRStringAttribute* driveName = m_pDriveName;
    ForgetDriveName();
    if (DeleteAndGo() || !driveName)
        return;
    m_pDriveName = driveName;
    m_pDriveName->AddObserver(this);
}

void ZRCamFileNodeMgr::TellRefusal() {
    if (m_pFile->IsRefused())
        ZRMsgBox().Show(m_pFile->GetRefusal());
}

void ZRCamFileNodeMgr::OnCopy() {
    TellRefusal();
    // After No the stored file is copied, and the edits stay in the table and its editor.
    if (m_pFile->IsModified() && AskYes("Save changes to cam before copying?") && !SaveTable())
        return;
    // One lookup of each file serves the progress meter, the read and the clipboard's count.
    ZRStorage::ReadPass pass;
    Copy();
}

void ZRCamFileNodeMgr::OnCut() {
    if (!AskOk(Format("Warning: Cutting cam %s will remove it from storage. Continue?",
                      m_pFile->GetName().GetValue().c_str())))
        return;
    if (m_pFile->IsModified() && AskYes("Save changes to cam before cutting?") && !SaveTable())
        return;
    TellRefusal();
    m_pFile->SetModified(false);
    // One lookup of each file serves the copy and the removal.
    ZRStorage::ReadPass pass;
    CutAndGo();
}
