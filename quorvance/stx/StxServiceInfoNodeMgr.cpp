/*
 * Shows a drive's service information and, in manufacturing mode, offers commands to change it.
 * Initialize chooses the menu, makes a working copy of each supported attribute in the spec's copy
 * order and fills the status group. EditServiceInfo refreshes the sources, loads the copies and
 * opens a window on them. Edits stay in the copies until ApplyChanges has asked the user, run the
 * service write and set each source from its copy. Both rely on m_Copies from Initialize and
 * return early if it is empty, while m_pEditView tells whether an edit window is thought to be
 * open.
 */
#include "quorvance/stx/StxServiceInfoNodeMgr.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"

#include <initializer_list>

namespace {

constexpr unsigned short kStxServiceInfoNodeMgrIcon = ZRImages::IDI_SERVICE_INFO;

// Without an application instance the mode counts as off, so the node gets the plain menu and no
// command rows.
bool StxServiceInfoNodeMgrManufacturingMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsManufacturingMode();
}

bool KvlMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsKvlMode();
}

} // namespace

// The spec is held by reference and read long after construction, so it must outlive the node.
StxServiceInfoNodeMgr::StxServiceInfoNodeMgr(ZRObject* info, ZRTreeItem* item, ZRWorkspaceView* view,
                                             const Spec& spec)
    : ZRNodeMgr(item, info, view), m_pInfo(info), m_Spec(spec) {
    using Row = platform::ui::CommandRow<StxServiceInfoNodeMgr>;
    const auto onLine = &StxServiceInfoNodeMgr::OnUpdateOnLine;
    // Binds one Service value into a callable, so that several table rows can share Run without a
    // method for each command.
    auto run = [](Service service) { return [service](StxServiceInfoNodeMgr& node) { node.Run(service); }; };
    std::vector<platform::ui::CommandTable::Row> rows{
        Row(ID_RESET_FAULT_HISTORY, run(Service::ResetFaultHistory), onLine),
        Row(ID_FENWA_EDIT_SERVICE_INFO, &StxServiceInfoNodeMgr::EditServiceInfo, onLine),
        Row(ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET, run(Service::RemoveCurrentOffset), onLine)};
    if (spec.movesToMarker)
        rows.push_back(Row(ID_FENWA_MOVE_TO_MARKER, run(Service::MoveToMarker), onLine));
    m_pCommands = std::make_unique<platform::ui::CommandTable>(std::move(rows), &TailCommands());
}

StxServiceInfoNodeMgr::~StxServiceInfoNodeMgr() = default;

// With no info block this returns before any copy is made; m_Copies then stays empty.
void StxServiceInfoNodeMgr::Initialize() {
    if (!m_pInfo)
        return;
    const bool manufacturing = StxServiceInfoNodeMgrManufacturingMode();
    using platform::ui::MenuItem;
    const auto mfg = static_cast<size_t>(m_Spec.manufacturingMenu);
    // Menus are registered by id and position, not by node, so a second node with the same spec
    // finds the submenu in place and skips this. Both variants are registered whatever the mode;
    // SetMenu below picks one of them.
    if (!platform::ui::HasSubMenu(m_Spec.menuId, mfg))
        platform::ui::RegisterSubMenu(
            m_Spec.menuId, mfg,
            MenuItem(
                "ServiceInfo",
                {MenuItem(ID_PROPERTIES, "Properties..."),
                 MenuItem("Commands", {MenuItem(ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET,
                                                "Remove Current Feedback Offset"),
                                       MenuItem(ID_RESET_FAULT_HISTORY, "Reset Fault History"),
                                       MenuItem(ID_FENWA_EDIT_SERVICE_INFO, "Edit Service Information")})}));
    const auto plain = static_cast<size_t>(m_Spec.plainMenu);
    if (!platform::ui::HasSubMenu(m_Spec.menuId, plain))
        platform::ui::RegisterSubMenu(m_Spec.menuId, plain,
                                      MenuItem("ServiceInfo", {MenuItem(ID_PROPERTIES, "Properties...")}));
    SetMenu(m_Spec.menuId, manufacturing ? m_Spec.manufacturingMenu : m_Spec.plainMenu);
    ZRObject* drive = m_pInfo->GetParent();
    SetViewTitle("%s - Service Information", drive ? &drive->GetName() : nullptr);
    SetIconID(kStxServiceInfoNodeMgrIcon);
    SetHelpTopic(m_Spec.helpTopic);
    SetPropsHelpTopic(m_Spec.propsHelpTopic);
    SetHasCommands(manufacturing);

    MakeWorkingCopies();

    m_Statuses.SetName("Service Info");
    // Passing true keeps the KVL-only attribute among the statuses even when the KVL switch is
    // off; the calibration rows below follow the switch.
    for (ZRAttribute* a : Attributes(m_Spec.statuses, true))
        m_Statuses.AddProperty(a);
    // The on-line state is looked at once, here. A drive that comes on line later does not get the
    // group from this code.
    if (manufacturing && IsOnLine()) {
        ZRPropertyGroup& calibration = nodekit::AddSubGroup(m_Statuses, "Calibration", {});
        for (ZRAttribute* a : Attributes(m_Spec.calibration, KvlMode()))
            calibration.AddProperty(a);
    }
}

// Keeps the order of the ids and leaves out those the block does not have, so the result may be
// shorter than the list and holds no null pointers.
std::vector<ZRAttribute*> StxServiceInfoNodeMgr::Attributes(std::span<const int32_t> ids,
                                                            bool withKvlOnly) const {
    std::vector<ZRAttribute*> found;
    for (int32_t id : ids)
        if (ZRAttribute* a = block::FindAttribute(m_pInfo, id); a && (withKvlOnly || id != m_Spec.kvlOnly))
            found.push_back(a);
    return found;
}

// Each branch makes a copy of the same kind as its source. EditServiceInfo and ApplyChanges depend
// on that: they test the source's type and then static_cast the copy without a check.
void StxServiceInfoNodeMgr::MakeWorkingCopies() {
    m_ServiceInfo.SetName("Service Info");
    const bool kvl = KvlMode();
    for (int32_t id : m_Spec.copyOrder) {
        ZRAttribute* source = block::FindAttribute(m_pInfo, id);
        if (!source)
            continue;
        std::unique_ptr<ZRAttribute> copy;
        if (auto* selection = dynamic_cast<ZRIndexSelection*>(source)) {
            auto choice = std::make_unique<ZRIndexSelection>(m_pDevice);
            choice->SetObject(m_pInfo);
            choice->SetName(source->GetName());
            // The texts only: the copy is never stored.
            auto options = std::make_unique<ZRLongOptions>(m_pInfo, 2);
            // Each text keeps its original index as its value, gaps included. If index 1 has no
            // valid text, the copy gets 0 and 2, not 0 and 1, so a value picked in the copy means
            // the same option when it is set on the source.
            if (ZROptions* from = selection->GetOptions())
                for (int i = 0; i < from->GetCount(); ++i)
                    if (from->GetAsString(i) != ZROptions::InvalidText)
                        options->Add(i, from->GetAsString(i));
            choice->SetOptions(std::move(options));
            copy = std::move(choice);
        } else if (auto* flag = dynamic_cast<ZRBoolAttribute*>(source)) {
            auto text = std::make_unique<ZRBoolAttribute>(m_pDevice, 4, -1);
            text->SetObject(m_pInfo);
            text->SetName(source->GetName());
            text->SetStrings(flag->GetFalseString(), flag->GetTrueString());
            copy = std::move(text);
        } else if (auto* number = dynamic_cast<ZRValAttribute*>(source)) {
            std::unique_ptr<ZRValAttribute> value;
            // Unsigned sources get an unsigned copy; any other numeric source gets a signed one of
            // the same data size.
            if (dynamic_cast<ZRUlongAttribute*>(source))
                value = std::make_unique<ZRUlongAttribute>(m_pDevice, number->GetDataSize());
            else
                value = std::make_unique<ZRLongAttribute>(m_pDevice, number->GetDataSize());
            block::CopyOf(*value, *number);
            copy = std::move(value);
        } else {
            // Attributes of other kinds get no copy, so they are neither shown in the edit window
            // nor written by ApplyChanges.
            continue;
        }
        // The group gets only a raw pointer, while m_Copies owns the object. It has to be added
        // before the move below, which leaves copy null; the object itself stays at its address,
        // even when the vector grows. A hidden KVL-only copy still goes into m_Copies and is
        // therefore loaded and written with the rest.
        if (kvl || id != m_Spec.kvlOnly)
            m_ServiceInfo.AddProperty(copy.get());
        m_Copies.push_back({source, std::move(copy)});
    }
}

const platform::ui::CommandTable* StxServiceInfoNodeMgr::Commands() const {
    return m_pCommands.get();
}

void StxServiceInfoNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (!StxServiceInfoNodeMgrManufacturingMode())
        return;
    rows.push_back(std::make_unique<ZRCommandRow>("Reset Fault History", ID_RESET_FAULT_HISTORY, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Remove Current Feedback Offset",
                                                  ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET, this));
    // The edit row depends on the drive being on line at the moment the rows are built.
    if (IsOnLine())
        rows.push_back(
            std::make_unique<ZRCommandRow>("Edit Service Information", ID_FENWA_EDIT_SERVICE_INFO, this));
}

// The apply id has no entry in the command table; it comes from the "Apply Changes" row that
// EditServiceInfo puts in the window.
void StxServiceInfoNodeMgr::DoCommand(unsigned int id) {
    if (id == ID_RESET_FAULT_HISTORY)
        Run(Service::ResetFaultHistory);
    else if (id == ID_FENWA_MOVE_TO_MARKER && m_Spec.movesToMarker)
        Run(Service::MoveToMarker);
    else if (id == ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET)
        Run(Service::RemoveCurrentOffset);
    else if (id == ID_FENWA_EDIT_SERVICE_INFO)
        EditServiceInfo();
    else if (id == ID_FENWA_APPLY_SERVICE_INFO)
        ApplyChanges();
}

ZRModelDoc* StxServiceInfoNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxServiceInfoNodeMgr::DefaultAction() {
    ShowProperties();
}

bool StxServiceInfoNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pInfo);
}

void StxServiceInfoNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void StxServiceInfoNodeMgr::Run(Service service) {
    // The spec's function may return null for a service the block does not offer; the request is
    // then dropped silently.
    if (StxCommand* command = m_pInfo ? m_Spec.command(m_pInfo, service) : nullptr)
        command->Execute(true);
}

void StxServiceInfoNodeMgr::EditServiceInfo() {
    if (m_pEditView) {
        // A negative result means that no window could be brought forward. The remembered view is
        // then forgotten and a new window is opened below.
        if (nodekit::ActivatePropsWindow(*this, kStxServiceInfoNodeMgrIcon) >= 0)
            return;
        m_pEditView = nullptr;
    }
    if (!m_pInfo || m_Copies.empty())
        return;
    platform::ui::WaitCursor wait;
    // This is a static shared by all views, so it is set before TakePropsView supplies this one.
    ZRPropertiesView::s_bCreateStatusPane = false;
    m_pDevice = m_pInfo->GetDevice();

    // The outer loop sets the order of the reads, which may differ from the order of the copies.
    // With copies for ids 7, 3 and a read order of 3, 7, id 3 is refreshed first. A copy whose id
    // is not in readOrder is not loaded here and keeps its value.
    for (int32_t id : m_Spec.readOrder)
        for (WorkingCopy& c : m_Copies)
            if (c.source->GetAttribute() == id) {
                c.source->Refresh(false);
                auto* number = dynamic_cast<ZRValAttribute*>(c.source);
                // Numbers are copied as values. Selections and flags go across as text, which
                // works because MakeWorkingCopies gave the copy the source's own option texts or
                // true and false strings.
                if (number)
                    static_cast<ZRValAttribute*>(c.copy.get())->SetValue(number->GetValue());
                else
                    c.copy->SetAsString(c.source->GetAsString());
            }

    ZRPropertiesView* view = nodekit::TakePropsView(BuildPropsDoc());
    if (!view)
        return;
    m_pEditView = view;
    ZRObject* drive = m_pInfo->GetParent();
    AddPropsView(view, kStxServiceInfoNodeMgrIcon, "%s - Edit Service Info",
                 drive ? &drive->GetName() : nullptr);
    // The last entry is taken as the frame of the view just added, so this has to follow
    // AddPropsView directly.
    if (CSizableChildFrame* frame = m_PropsFrames.back()) {
        frame->SetController(this);
        frame->SetHelpTopic(m_Spec.propsHelpTopic);
    }
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        // The rows are built on the working copies, so typing in the grid changes m_ServiceInfo's
        // attributes and not the block's.
        BuildGridRows(grid->GetRows(), &m_ServiceInfo, nullptr, false);
        grid->UpdateRows();
        grid->Backup();
        CollapseGroups(&m_ServiceInfo);
    }
    if (ZRServicesGrid* services = view->m_pServicesGrid) {
        services->GetRows().push_back(
            std::make_unique<ZRCommandRow>("Apply Changes", ID_FENWA_APPLY_SERVICE_INFO, this));
        services->UpdateRows();
    }
    SizeAndShowView(view, 0.7f, 0.7f);
}

void StxServiceInfoNodeMgr::ApplyChanges() {
    if (!m_pInfo || m_Copies.empty())
        return;
    if (platform::core::MessageBox("Are you sure you want to overwrite the service information?", {},
                                   platform::core::MB_OKCANCEL) != platform::core::IDOK)
        return;
    platform::ui::WaitCursor wait;
    // The drive takes the values only after the service write; each write shows its own refusal
    // and the rest go on.
    StxCommand* write = m_Spec.command(m_pInfo, Service::ServiceWrite);
    // A missing command counts as a refused write: it ends the method when serviceWriteStops is
    // set, and otherwise the values are still sent.
    const bool written = write && write->Execute(true);
    if (!written && m_Spec.serviceWriteStops)
        return;
    // Every copy is set on its source in copyOrder, edited or not; changing one field out of ten
    // still sets all ten.
    for (WorkingCopy& c : m_Copies) {
        if (auto* number = dynamic_cast<ZRValAttribute*>(c.source))
            number->SetValue(static_cast<ZRValAttribute*>(c.copy.get())->GetValue());
        else if (auto* selection = dynamic_cast<ZRIndexSelection*>(c.source))
            selection->SetValue(static_cast<ZRIndexSelection*>(c.copy.get())->GetValue());
        else if (auto* flag = dynamic_cast<ZRBoolAttribute*>(c.source))
            flag->SetValue(static_cast<ZRBoolAttribute*>(c.copy.get())->GetValue());
    }
    // The prompt is requested only after the loop, so that a reset cannot be offered before the
    // values have been sent.
    if (m_Spec.requestsReset)
        if (StxDrive* drive = stx::DriveOf(m_pInfo))
            drive->RequestResetPrompt();
}

bool StxServiceInfoNodeMgr::CloseWindows() {
    // Cleared before the base class closes the windows, so a Destroying message arriving meanwhile
    // finds no view to compare.
    m_pEditView = nullptr;
    return ZRNodeMgr::CloseWindows();
}

void StxServiceInfoNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // Going through ZRMvcModel selects which Subject base of the view is compared with the sender.
    // Only addresses are compared, so the view is not used while it is being destroyed, and the
    // next EditServiceInfo opens a new window.
    if (m_pEditView && ReasonOf(message) == ZRUpdate::Destroying &&
        subject == static_cast<platform::core::Subject*>(static_cast<ZRMvcModel*>(m_pEditView)))
        m_pEditView = nullptr;
    ZRNodeMgr::OnUpdate(subject, message);
}
