/*
 * Connects one cam object to its tree item, its menu commands and the drive. Initialize sends
 * itself an initial update, so cam files already present get their items the same way as later
 * ones, then fills the property and status groups. Insert, import and paste change the model, and
 * the items follow through OnUpdate and AddChildItems. Drive commands pass through DoCommand; an
 * enable is recorded both in m_Enabled, for this node, and in the on-line storage, for the whole
 * drive, and a successful disable has to clear both.
 */
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamTable.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <optional>
#include <string>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;
using platform::core::IDYES;

namespace {

// The platform's error texts are shown up to this length.
constexpr size_t kCamNodeMgrMerrixMaxErrorText = 255;
const char* const kNewTable = "Table.cam";

// The sub-menu belongs to the shared on-line root menu, not to one node. Each cam node runs this
// from Initialize, so the position test keeps a second node from registering it again.
void CamNodeMgrMerrixRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRCamNodeMgrMerrix::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Cam", {MenuItem(ID_EDIT_COPY, "&Copy"), MenuItem(ID_EDIT_PASTE, "&Paste"),
                         MenuItem::Separator(), MenuItem(ID_INSERT_CAM_TABLE, "&Insert Table"),
                         MenuItem(ID_IMPORT_CAM_FILE, "Import Cam &File..."),
                         MenuItem(ID_IMPORT_CSV_FILE, "Import C&SV file..."), MenuItem::Separator(),
                         MenuItem(ID_PROPERTIES, "P&roperties..."),
                         MenuItem("Commands", {MenuItem(ID_UNLOAD_CAM_TABLE, "&Unload Table"),
                                               MenuItem(ID_ENABLE_CAM, "&Enable Cam"),
                                               MenuItem::Stop(ID_DISABLE_CAM, "&Disable Cam")})}));
}

void CamNodeMgrMerrixBox(const std::string& text) {
    ZRMsgBox().Show(text);
}

void ShowFileError(const platform::core::SystemError& error) {
    CamNodeMgrMerrixBox(std::string(error.what()).substr(0, kCamNodeMgrMerrixMaxErrorText));
}

// A null object answers false, so callers can hand over whatever the clipboard or the dragged item
// gave them.
bool IsPastable(const ZRObject* object) {
    return object && (object->GetClass() == kCamFileType || object->GetClass() == kCamType);
}

} // namespace

ZRCamNodeMgrMerrix::ZRCamNodeMgrMerrix(ZRCamMerrix* cam, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, cam, view), m_pCam(cam) {}

ZRCamNodeMgrMerrix::~ZRCamNodeMgrMerrix() = default;

std::unique_ptr<ZRNodeMgr> ZRCamNodeMgrMerrix::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    // The cast gives null for a null object as well as for one of another class, and both end in a
    // null node.
    auto* cam = dynamic_cast<ZRCamMerrix*>(object);
    return cam ? std::make_unique<ZRCamNodeMgrMerrix>(cam, item, view) : nullptr;
}

bool ZRCamNodeMgrMerrix::IsOnLine() const {
    return nodekit::IsOnLine(m_pCam);
}

// ---- Set-up

void ZRCamNodeMgrMerrix::Initialize() {
    CamNodeMgrMerrixRegisterMenu();
    ZRUpdate populate(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(m_pCam), &populate);
    // The drive is looked for two levels up, past the motion folder. If either level is missing,
    // the title is left as it was.
    ZRObject* motion = m_pCam->GetParent();
    if (ZRObject* drive = motion ? motion->GetParent() : nullptr)
        SetViewTitle("%s - Cam", &drive->GetName());
    SetMenu(online::kRootMenu, kMenuPosition);
    SetIconID(ZRImages::IDI_ANALOG); // the cam's icon shares its id
    SetHelpTopic(kHelpTopicCam);
    SetPropsHelpTopic(kHelpTopicCamProps);
    SetHasCommands(true);
    BuildGroups();
}

void ZRCamNodeMgrMerrix::BuildGroups() {
    m_Properties.SetName("Cam");
    m_Properties.AddProperty(m_pCam->Find("Cycle Limit"));
    m_Statuses.SetName("Cam");
    nodekit::AddSubGroup(m_Statuses, "Cam",
                         {m_pCam->Find("State"), m_pCam->Find("Cycle Count"), m_pCam->Find("Input Position"),
                          m_pCam->Find("Input Velocity"), m_pCam->Find("Current Position"),
                          m_pCam->Find("Current Velocity"), m_pCam->Find("Current Accel"),
                          m_pCam->Find("Index"), m_pCam->Find("Offset")});
    // The table is a separate object that may be absent; its sub-group is then left out. The names
    // searched for here must match the row names in the cam table's attribute rows exactly.
    if (ZRCamTable* table = m_pCam->GetCamTable())
        nodekit::AddSubGroup(m_Statuses, "Cam Table",
                             {table->Find("File Name"), table->Find("File Loaded"), table->Find("Mode"),
                              table->Find("Count"), table->Find("Order"), table->Find("Length"),
                              table->Find("Offset")});
}

void ZRCamNodeMgrMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // A cam file that arrives in a drive is kept across a power cycle.
    if (FollowChildren(subject, message, [this] { return AddChildItems(); }) && IsOnLine()) {
        // A missing parent, or a grandparent of another class, gives a null drive. The save is
        // then skipped without a message.
        auto* drive =
            dynamic_cast<ZRPyrra*>(m_pCam->GetParent() ? m_pCam->GetParent()->GetParent() : nullptr);
        if (ZRCommand* save = drive ? drive->GetSavePowerUpValuesCommand() : nullptr)
            save->Execute(true);
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

// Makes items only for children that are cam files and have no node here yet, so it can run on
// every change without doubling items. With files A and B shown and C new, only C gets an item,
// and that item is the answer; with nothing new the answer is null.
ZRTreeItem* ZRCamNodeMgrMerrix::AddChildItems() {
    if (!m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : m_pCam->GetChildren()) {
        auto* file = dynamic_cast<ZRCamFile*>(child);
        if (!file || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kCamFile);
        auto* node = new ZRCamFileNodeMgr(file, item, m_pTree);
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, node);
        // Comes after the item has been given the node, so the node can already be reached from
        // its item while it sets itself up.
        node->Initialize();
        last = item;
    }
    return last;
}

// ---- Windows and rows

void ZRCamNodeMgrMerrix::DefaultAction() {
    ShowProperties();
}

ZRModelDoc* ZRCamNodeMgrMerrix::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void ZRCamNodeMgrMerrix::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    // The rows carry the same command ids as the sub-menu, so both ways in end at the same
    // handlers.
    rows.push_back(std::make_unique<ZRCommandRow>("Unload Table", ID_UNLOAD_CAM_TABLE, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Enable Cam", ID_ENABLE_CAM, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Disable Cam", ID_DISABLE_CAM, this, ZRCommandRow::Kind::Stop));
}

// ---- Commands

const platform::ui::CommandTable* ZRCamNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRCamNodeMgrMerrix>;
    using State = platform::ui::CommandState;
    const auto onLine = [](const ZRCamNodeMgrMerrix& node, State& state) { state.enabled = node.IsOnLine(); };
    const auto run = [](ZRCamNodeMgrMerrix& node, unsigned id) { node.DoCommand(id); };
    // Built on the first call and then shared by every node of this class. The handlers therefore
    // capture nothing and receive the node as an argument. Insert and the imports carry no on-line
    // condition, unlike the commands that go to the drive.
    static const platform::ui::CommandTable table{
        {Row(ID_DISABLE_CAM, run, onLine), Row(ID_ENABLE_CAM, run, onLine),
         Row(ID_IMPORT_CAM_FILE, &ZRCamNodeMgrMerrix::OnImportCamFile),
         Row(ID_IMPORT_CSV_FILE, &ZRCamNodeMgrMerrix::OnImportCsvFile),
         Row(ID_INSERT_CAM_TABLE, &ZRCamNodeMgrMerrix::OnInsertTable), Row(ID_LOAD_CAM_TABLE, run, onLine),
         Row(ID_UNLOAD_CAM_TABLE, run, onLine),
         Row(ID_EDIT_COPY,
             [](ZRCamNodeMgrMerrix& node) {
                 // One lookup of each file serves the progress meter, the read and the clipboard's count.
                 ZRStorage::ReadPass pass;
                 node.Copy();
             }),
         Row(ID_EDIT_PASTE, &ZRCamNodeMgrMerrix::OnPaste,
             [](const ZRCamNodeMgrMerrix& node, State& state) { state.enabled = node.CanPaste(); })},
        &TailCommands()};
    return &table;
}

void ZRCamNodeMgrMerrix::DoCommand(unsigned int id) {
    // Null when the cam has no table beside it; load and unload then do nothing, because
    // RunCommand accepts a null command.
    ZRCamTable* table = m_pCam->GetCamTable();
    switch (id) {
    case ID_ENABLE_CAM: {
        // An enabled cam runs the motor until it is disabled: the drive's storage owns whether it
        // may be moving, so a box or its loss disables it.
        PyrraStorage* storage = Storage();
        // No enable goes after a stop the user gave since asking for it.
        std::optional<ZROnLineStorage::Start> start;
        // Start needs a storage to refer to, hence the optional. It lives to the end of this case,
        // so it spans the enable command below. If it has yielded, the case ends before anything
        // is recorded or sent.
        if (storage) {
            start.emplace(*storage);
            if (start->Yielded())
                break;
        }
        // Recorded before the enable is sent, together with the service that stops it, so a
        // connection lost during the exchange already finds the motion on record. Nothing is
        // recorded without an enable command or with a broken storage.
        if (storage && m_pCam->GetEnable() && !storage->IsBroken())
            storage->MotionStarts(m_pCam->GetClass(), m_pCam->GetInstance(), cam::svc::kDisable);
        // Only an enable that succeeded makes this node responsible for disabling the cam later.
        if (RunCommand(m_pCam->GetEnable()))
            m_Enabled.Started();
        break;
    }
    case ID_DISABLE_CAM: {
        PyrraStorage* storage = Storage();
        // The count is read before the disable goes out and handed to MotionEnded with the result.
        // The end then refers to the moves known at this point, not to one that starts while the
        // command runs.
        const uint64_t moves = storage ? storage->GetMoves() : 0;
        // A disable that fails leaves both records standing, so a cam this node enabled is still
        // due to be disabled when the window closes or the node goes.
        if (RunCommand(m_pCam->GetDisable())) {
            m_Enabled.Ended();
            if (storage)
                storage->MotionEnded(m_pCam->GetClass(), m_pCam->GetInstance(), cam::svc::kDisable, moves);
        }
        break;
    }
    case ID_LOAD_CAM_TABLE:
        RunCommand(table ? table->GetLoad() : nullptr);
        break;
    case ID_UNLOAD_CAM_TABLE:
        RunCommand(table ? table->GetUnload() : nullptr);
        break;
    default:
        break;
    }
}

// A null command answers false without running anything, so callers pass the getters' results on
// unchecked.
bool ZRCamNodeMgrMerrix::RunCommand(ZRCommand* command) {
    // Off line the command refuses by itself ("The Drive is Offline.").
    return command && command->Execute(true);
}

PyrraStorage* ZRCamNodeMgrMerrix::Storage() const {
    // m_pCam is a plain pointer that nothing here resets, so GetModel is asked first whether there
    // is still a model behind it.
    ZRDevice* device = GetModel() ? m_pCam->GetDevice() : nullptr;
    // Null for a missing device, for one that is off line and for a storage of another class.
    // Callers treat these alike and skip the motion bookkeeping.
    return device && !device->IsOffLine() ? dynamic_cast<PyrraStorage*>(device->GetStorage()) : nullptr;
}

// Reached from both CanClose and Cleanup, so it can run twice for one enable; m_Enabled decides
// whether there is still something to stop.
void ZRCamNodeMgrMerrix::DisableEnabled() {
    ZRCamMerrix* cam = GetModel() ? m_pCam : nullptr;
    PyrraStorage* storage = Storage();
    const uint64_t moves = storage ? storage->GetMoves() : 0;
    // Storage answers null whenever GetModel does, so a non-null storage here means that cam is
    // not null either.
    if (m_Enabled.Stop(cam, cam ? cam->GetDisable() : nullptr, "Disable Cam") && storage)
        storage->MotionEnded(cam->GetClass(), cam->GetInstance(), cam::svc::kDisable, moves);
}

bool ZRCamNodeMgrMerrix::CanClose(CSizableChildFrame* frame) {
    // The property window is where the cam is enabled from.
    if (frame && frame == GetPropsFrame())
        DisableEnabled();
    // The base class is asked last: a cam enabled from this window is already being disabled even
    // if the base then refuses the close.
    return ZRNodeMgr::CanClose(frame);
}

void ZRCamNodeMgrMerrix::Cleanup() {
    ZRNodeMgr::Cleanup();
    // A cam enabled from the menu, with no window open, is disabled with the node too.
    DisableEnabled();
}

std::string ZRCamNodeMgrMerrix::NewTableName(int maxLength) {
    // With "Table.cam" taken the result is "Table1.cam", and with that taken too, "Table2.cam".
    std::string name = kNewTable;
    MakeUnique(name, kCamFileType, maxLength);
    return name;
}

void ZRCamNodeMgrMerrix::OnInsertTable() {
    platform::ui::WaitCursor wait;
    auto file = std::make_unique<ZRCamFile>();
    file->Init();
    // The name object supplies its own length limit, so the file has to exist before a name can be
    // chosen for it.
    file->GetName().SetValue(NewTableName(file->GetName().GetMaxLength()));
    try {
        // The file is handed over here and the local pointer is empty afterwards. No item is made
        // at this point; that is left to OnUpdate.
        m_pCam->AddChild(std::move(file), true);
    } catch (const ZRError& error) {
        CamNodeMgrMerrixBox(error.GetComboMessage());
    }
}

// ---- Imports

void ZRCamNodeMgrMerrix::OnImportCamFile() {
    platform::ui::FileDialog dialog(
        true, {}, "*.cam", platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT, "*.cam|*.cam||");
    if (dialog.DoModal() != IDOK)
        return;
    ImportCamFile(dialog.GetPathName());
}

void ZRCamNodeMgrMerrix::ImportCamFile(const std::string& path) {
    // A file that cannot be sized is reported by its read below.
    uint64_t size = 0;
    // The limit itself still passes: 400000 bytes are accepted and 400001 are refused, before any
    // of the content is read.
    if (platform::core::FileSystem::FileSize(path, size) && size > kMaxCamFileBytes) {
        CamNodeMgrMerrixBox("Cam files must be a size less than 400Kb.");
        return;
    }
    auto file = std::make_unique<ZRCamFile>();
    std::string name = platform::core::FileSystem::FileName(path);
    const std::string extension = platform::core::FileSystem::Extension(name);
    // The ending is added, not exchanged: "Ramp" becomes "Ramp.cam" and "Ramp.txt" becomes
    // "Ramp.txt.cam".
    if (extension != "cam")
        name += ".cam";
    // A name that is turned down ends the import before the file on disk is read.
    if (!file->ValidateName(name))
        return;
    file->Init();
    file->SetClass(kCamFileType);
    file->GetName().SetValue(name);
    try {
        file->ReadFromDisk(path);
        // A damaged file is refused before anything in the drive changes.
        file->ParseContents();
    } catch (const platform::core::SystemError& error) {
        ShowFileError(error);
        return;
    } catch (const ZRError& error) {
        CamNodeMgrMerrixBox(error.GetComboMessage());
        return;
    }
    // The namesake is looked up among the tree items and then traced back to its model. If there
    // is no item, no node or no cam file behind it, the import goes on as a new file.
    ZRTreeItem* namesakeItem = FindChild(name, kCamFileType);
    ZRNodeMgr* namesake = namesakeItem && m_pTree ? m_pTree->NodeOf(namesakeItem) : nullptr;
    if (auto* existing = namesake ? dynamic_cast<ZRCamFile*>(namesake->GetModel()) : nullptr) {
        if (ZRMsgBox().Show("Overwrite existing file?", platform::core::MB_YESNO) != IDYES)
            return;
        // The existing file is passed along because its content is the one being replaced; the
        // branch for a new file passes null.
        if (!CheckSpace(file.get(), existing))
            return;
        // Only the contents move across, so the existing object keeps its place, its node and its
        // item, and the imported object is dropped on return.
        existing->GetContents() = file->GetContents();
        try {
            // The earlier parse filled the temporary object only. The existing one has to parse
            // its new contents itself before it is saved.
            existing->ParseContents();
        } catch (const ZRError& error) {
            CamNodeMgrMerrixBox(error.GetComboMessage());
            return;
        }
        existing->SaveAll();
        return;
    }
    if (!CheckSpace(file.get(), nullptr))
        return;
    try {
        m_pCam->AddChild(std::move(file), true);
    } catch (const ZRError& error) {
        CamNodeMgrMerrixBox(error.GetComboMessage());
    }
}

void ZRCamNodeMgrMerrix::OnImportCsvFile() {
    platform::ui::FileDialog dialog(
        true, {}, "*.csv", platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT, "*.csv|*.csv||");
    if (dialog.DoModal() != IDOK)
        return;
    ImportCsvFile(dialog.GetPathName());
}

// A CSV import always makes a new table under a generated name; unlike the ".cam" import it never
// takes its name from the path and never overwrites.
void ZRCamNodeMgrMerrix::ImportCsvFile(const std::string& path) {
    std::string text;
    try {
        const std::vector<uint8_t> bytes = platform::core::FileSystem::ReadAll(path);
        // The bytes are taken over one by one, with no conversion of encoding or line ends.
        text.assign(bytes.begin(), bytes.end());
    } catch (const platform::core::SystemError& error) {
        ShowFileError(error);
        return;
    }
    auto file = std::make_unique<ZRCamFile>();
    file->Init();
    file->GetName().SetValue(NewTableName(file->GetName().GetMaxLength()));
    std::string error;
    // A bad text is reported through the return value and the error string, and the half-built
    // file is discarded before the cam object has seen it.
    if (!file->ImportCsv(text, error)) {
        CamNodeMgrMerrixBox("CSV Import failed:\n" + error);
        return;
    }
    try {
        m_pCam->AddChild(std::move(file), true);
    } catch (const ZRError& failure) {
        CamNodeMgrMerrixBox(failure.GetComboMessage());
    }
}

// ---- Paste and drop

bool ZRCamNodeMgrMerrix::CanPaste() const {
    return IsPastable(ZRClipboard::Instance()->GetObject());
}

void ZRCamNodeMgrMerrix::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        Paste(); // tells that there is no clipboard
        return;
    }
    // An object that already has an item under this node is not pasted onto itself.
    if (FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    // The class decides the route: a cam file is added beside the others by the base class, while
    // a whole cam object goes to Overwrite. Any other class is ignored.
    if (held->GetClass() == kCamFileType)
        Paste();
    else if (held->GetClass() == kCamType)
        Overwrite(held);
}

void ZRCamNodeMgrMerrix::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                 bool& copyWithCtrl) {
    // A null drop item means refusal. The two copy flags are left untouched in that case, so they
    // count only when an item comes back.
    dropItem = nullptr;
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (!IsPastable(object))
        return;
    dropItem = m_pNode;
    copyWithCtrl = true;
    // A cam file is only ever copied; a whole cam object may move.
    copyPlain = object->GetClass() == kCamFileType;
}

void ZRCamNodeMgrMerrix::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    // Splits by class as OnPaste does, but everything that is not a whole cam object, a missing
    // one included, is left to the base class.
    if (object && object->GetClass() == kCamType)
        Overwrite(object);
    else
        ZRNodeMgr::DragCopy(dragged);
}

// Leaves a free name as it is; otherwise tries title, counter and extension with rising counters.
// Each candidate is built from the title, not from the previous candidate, so "Table.cam" leads to
// "Table1.cam" and "Table2.cam", never to "Table12.cam" by piling up digits.
void ZRCamNodeMgrMerrix::MakeUnique(std::string& name, int32_t typeId, int maxLength) {
    const size_t dot = name.rfind('.');
    std::string title = dot == std::string::npos ? name : name.substr(0, dot);
    // The extension includes its dot. A name that ends in a dot counts as having none: "Table."
    // gives the title "Table", and its first candidate is "Table1".
    const std::string extension =
        dot == std::string::npos || dot + 1 == name.size() ? std::string() : name.substr(dot);
    std::string candidate = name;
    int counter = 0;
    while (FindChild(candidate, typeId)) {
        const std::string number = Format("%d", ++counter);
        // Zero or a negative length means no limit.
        if (maxLength > 0) {
            if (number.size() > static_cast<size_t>(maxLength)) {
                CamNodeMgrMerrixBox("Unable to make a unique name");
                break;
            }
            if (title.size() + number.size() > static_cast<size_t>(maxLength))
                title.resize(static_cast<size_t>(maxLength) - number.size());
        }
        candidate = title + number + extension;
    }
    name = candidate;
}

void ZRCamNodeMgrMerrix::Reset() {
    for (ZRNodeMgr* child : ChildManagers()) {
        // The modified mark is cleared first so that Delete has no unsaved change to ask about.
        if (auto* file = dynamic_cast<ZRCamFile*>(child->GetModel()))
            file->SetModified(false);
        // The node is freed here only when its own Delete agrees; otherwise it stays alive.
        if (child->Delete())
            delete child;
    }
    ZRNodeMgr::Reset();
}
