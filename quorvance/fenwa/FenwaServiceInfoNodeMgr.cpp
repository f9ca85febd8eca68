#include "quorvance/fenwa/FenwaServiceInfoNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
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
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaServiceInfo.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikNodeSupport.h"

#include <initializer_list>

using namespace fenwa::attr;

namespace {

constexpr unsigned short kIcon = ZRImages::IDI_SERVICE_INFO;

// The working copies besides the drive model, in the order of the window and of the writes.
constexpr int32_t kCopyOrder[] = {
    kDcBusVoltageOffset,   kDcBusAdcCalibration,       kUPhaseCurrentOffset, kWPhaseCurrentOffset,
    kErrorFilterBandwidth, kRegenerativeCurrentOffset, kAnalogOutput1Offset, kAnalogOutput2Offset,
    kAnalogOutput1Scale,   kAnalogOutput2Scale,
};
// The order in which the window reads them from the drive.
constexpr int32_t kReadOrder[] = {
    kUPhaseCurrentOffset,  kDcBusVoltageOffset,        kDcBusAdcCalibration, kWPhaseCurrentOffset,
    kErrorFilterBandwidth, kRegenerativeCurrentOffset, kAnalogOutput1Offset, kAnalogOutput2Offset,
    kAnalogOutput1Scale,   kAnalogOutput2Scale,
};

bool ManufacturingMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsManufacturingMode();
}

void RegisterMenus() {
    using platform::ui::MenuItem;
    const auto manufacturing = static_cast<size_t>(kFenwaServiceInfoMfgMenu);
    if (!platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, manufacturing))
        platform::ui::RegisterSubMenu(
            IDR_FENWA_NODE_MENU, manufacturing,
            MenuItem(
                "ServiceInfo",
                {MenuItem(ID_PROPERTIES, "Properties..."),
                 MenuItem("Commands", {MenuItem(ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET,
                                                "Remove Current Feedback Offset"),
                                       MenuItem(ID_RESET_FAULT_HISTORY, "Reset Fault History"),
                                       MenuItem(ID_FENWA_EDIT_SERVICE_INFO, "Edit Service Information")})}));
    const auto plain = static_cast<size_t>(kFenwaServiceInfoMenu);
    if (!platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, plain))
        platform::ui::RegisterSubMenu(IDR_FENWA_NODE_MENU, plain,
                                      MenuItem("ServiceInfo", {MenuItem(ID_PROPERTIES, "Properties...")}));
}

} // namespace

FenwaServiceInfoNodeMgr::FenwaServiceInfoNodeMgr(FenwaServiceInfo* info, ZRTreeItem* item,
                                                 ZRWorkspaceView* view)
    : ZRNodeMgr(item, info, view), m_pInfo(info) {}

FenwaServiceInfoNodeMgr::~FenwaServiceInfoNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> FenwaServiceInfoNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                         ZRWorkspaceView* view) {
    auto* info = dynamic_cast<FenwaServiceInfo*>(object);
    return info ? std::make_unique<FenwaServiceInfoNodeMgr>(info, item, view) : nullptr;
}

void FenwaServiceInfoNodeMgr::Initialize() {
    if (!m_pInfo)
        return;
    const bool manufacturing = ManufacturingMode();
    RegisterMenus();
    SetMenu(IDR_FENWA_NODE_MENU, manufacturing ? kFenwaServiceInfoMfgMenu : kFenwaServiceInfoMenu);
    ZRObject* drive = m_pInfo->GetParent();
    SetViewTitle("%s - Service Information", drive ? &drive->GetName() : nullptr);
    SetIconID(kIcon);
    SetHelpTopic(fenwa::kHelpTopicServiceInfo);
    SetPropsHelpTopic(fenwa::kHelpTopicServiceInfoProps);
    SetHasCommands(manufacturing);

    MakeWorkingCopies();

    FenwaServiceInfo& s = *m_pInfo;
    m_Statuses.SetName("Service Info");
    m_Statuses.AddProperty(s.GetDriveModel());
    m_Statuses.AddProperty(s.GetFirmwareVersion());
    if (manufacturing && IsOnLine())
        tarvik::AddSubGroup(m_Statuses, "Calibration",
                            {s.GetUPhaseCurrentOffset(), s.GetWPhaseCurrentOffset(),
                             s.GetErrorFilterBandwidth(), s.GetDcBusVoltageOffset(),
                             s.GetDcBusAdcCalibration(), s.GetRegenerativeCurrentOffset(),
                             s.GetAnalogOutput1Offset(), s.GetAnalogOutput1Scale(),
                             s.GetAnalogOutput2Offset(), s.GetAnalogOutput2Scale()});
}

void FenwaServiceInfoNodeMgr::MakeWorkingCopies() {
    m_ServiceInfo.SetName("Service Info");
    ZRIndexSelection* model = m_pInfo->GetDriveModel();
    m_pDriveModel = std::make_unique<ZRIndexSelection>(m_pDevice);
    m_pDriveModel->SetObject(m_pInfo);
    m_pDriveModel->SetName(model->GetName());
    m_pDriveModel->SetOptions(FenwaServiceInfo::MakeDriveModelOptions(m_pInfo));
    m_ServiceInfo.AddProperty(m_pDriveModel.get());
    for (int32_t id : kCopyOrder) {
        auto* source = dynamic_cast<ZRValAttribute*>(fenwa::FindAttribute(m_pInfo, id));
        if (!source)
            continue;
        std::unique_ptr<ZRValAttribute> copy;
        if (dynamic_cast<ZRUlongAttribute*>(source))
            copy = std::make_unique<ZRUlongAttribute>(m_pDevice, source->GetDataSize());
        else
            copy = std::make_unique<ZRLongAttribute>(m_pDevice, source->GetDataSize());
        block::CopyOf(*copy, *source);
        m_ServiceInfo.AddProperty(copy.get());
        m_Copies.push_back({source, std::move(copy)});
    }
}

const platform::ui::CommandTable* FenwaServiceInfoNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<FenwaServiceInfoNodeMgr>;
    const auto onLine = &FenwaServiceInfoNodeMgr::OnUpdateOnLine;
    static const platform::ui::CommandTable table{
        {Row(ID_RESET_FAULT_HISTORY, &FenwaServiceInfoNodeMgr::OnResetFaultHistory, onLine),
         Row(ID_FENWA_MOVE_TO_MARKER, &FenwaServiceInfoNodeMgr::OnMoveToMarker, onLine),
         Row(ID_FENWA_EDIT_SERVICE_INFO, &FenwaServiceInfoNodeMgr::EditServiceInfo, onLine),
         Row(ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET, &FenwaServiceInfoNodeMgr::OnRemoveCurrentFeedbackOffset,
             onLine)},
        &TailCommands()};
    return &table;
}

void FenwaServiceInfoNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (!ManufacturingMode())
        return;
    rows.push_back(std::make_unique<ZRCommandRow>("Reset Fault History", ID_RESET_FAULT_HISTORY, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Remove Current Feedback Offset",
                                                  ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET, this));
    if (IsOnLine())
        rows.push_back(
            std::make_unique<ZRCommandRow>("Edit Service Information", ID_FENWA_EDIT_SERVICE_INFO, this));
}

void FenwaServiceInfoNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_RESET_FAULT_HISTORY:
        OnResetFaultHistory();
        break;
    case ID_FENWA_MOVE_TO_MARKER:
        OnMoveToMarker();
        break;
    case ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET:
        OnRemoveCurrentFeedbackOffset();
        break;
    case ID_FENWA_EDIT_SERVICE_INFO:
        EditServiceInfo();
        break;
    case ID_FENWA_APPLY_SERVICE_INFO:
        ApplyChanges();
        break;
    default:
        break;
    }
}

ZRModelDoc* FenwaServiceInfoNodeMgr::BuildPropsDoc() {
    return tarvik::NewPropsDoc();
}

void FenwaServiceInfoNodeMgr::DefaultAction() {
    ShowProperties();
}

bool FenwaServiceInfoNodeMgr::IsOnLine() const {
    return tarvik::IsOnLine(m_pInfo);
}

void FenwaServiceInfoNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void FenwaServiceInfoNodeMgr::OnResetFaultHistory() {
    if (m_pInfo)
        m_pInfo->GetResetFaultHistoryCommand().Execute(true);
}

void FenwaServiceInfoNodeMgr::OnMoveToMarker() {
    if (m_pInfo)
        m_pInfo->GetMoveToMarkerCommand().Execute(true);
}

void FenwaServiceInfoNodeMgr::OnRemoveCurrentFeedbackOffset() {
    if (m_pInfo)
        m_pInfo->GetRemoveCurrentOffsetCommand().Execute(true);
}

void FenwaServiceInfoNodeMgr::EditServiceInfo() {
    if (m_pEditView) {
        if (tarvik::ActivatePropsWindow(*this, kIcon) >= 0)
            return;
        m_pEditView = nullptr;
    }
    if (!m_pInfo || !m_pDriveModel)
        return;
    platform::ui::WaitCursor wait;
    ZRPropertiesView::s_bCreateStatusPane = false;
    m_pDevice = m_pInfo->GetDevice();

    ZRIndexSelection* model = m_pInfo->GetDriveModel();
    model->Refresh(false);
    m_pDriveModel->SetAsString(model->GetAsString());
    for (int32_t id : kReadOrder)
        for (WorkingCopy& c : m_Copies)
            if (c.source->GetAttribute() == id) {
                c.source->Refresh(false);
                c.copy->SetValue(c.source->GetValue());
            }

    ZRPropertiesView* view = tarvik::TakePropsView(BuildPropsDoc());
    if (!view)
        return;
    m_pEditView = view;
    ZRObject* drive = m_pInfo->GetParent();
    AddPropsView(view, kIcon, "%s - Edit Service Info", drive ? &drive->GetName() : nullptr);
    if (CSizableChildFrame* frame = m_PropsFrames.back()) {
        frame->SetController(this);
        frame->SetHelpTopic(fenwa::kHelpTopicServiceInfoProps);
    }
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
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

void FenwaServiceInfoNodeMgr::ApplyChanges() {
    if (!m_pInfo || !m_pDriveModel)
        return;
    if (platform::core::MessageBox("Are you sure you want to overwrite the service information?", {},
                                   platform::core::MB_OKCANCEL) != platform::core::IDOK)
        return;
    platform::ui::WaitCursor wait;
    // The drive takes the values only after the service write; each write shows its own refusal
    // and the rest go on.
    m_pInfo->GetServiceWriteCommand().Execute(true);
    m_pInfo->GetDriveModel()->SetValue(m_pDriveModel->GetValue());
    for (WorkingCopy& c : m_Copies)
        c.source->SetValue(c.copy->GetValue());
}

bool FenwaServiceInfoNodeMgr::CloseWindows() {
    m_pEditView = nullptr;
    return ZRNodeMgr::CloseWindows();
}

void FenwaServiceInfoNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (m_pEditView && ReasonOf(message) == ZRUpdate::Destroying &&
        subject == static_cast<platform::core::Subject*>(static_cast<ZRMvcModel*>(m_pEditView)))
        m_pEditView = nullptr;
    ZRNodeMgr::OnUpdate(subject, message);
}
