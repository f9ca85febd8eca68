/*
 * Sends the four capture buttons to a node manager and refills the y-axis label list from the
 * scope's channel count. A press goes through the static command table, whose handler calls
 * DoCommand on the manager given to SetCmdNodeMgr; the list asks the scope view for its scope each
 * time it drops down. Both links start null, and until they are set a command or a drop-down
 * changes nothing here.
 */
#include "kitbase/ui/ZRScopeServicesView.h"

#include "kitbase/model/ZRScope.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRViewControls.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The legend colours of channels A to D.
const ZRChartServices::Legend kLegend{
    ZRScopeServicesView::kFirstLabelId,
    ZRScopeServicesView::kFirstSwatchId,
    ZRScopeServicesView::kYLabelComboId,
    {QColor(255, 0, 0), QColor(0, 0, 255), QColor(128, 0, 0), QColor(192, 192, 192)}};

} // namespace

ZRScopeServicesView::ZRScopeServicesView(QWidget* parent) : ZRChartServices(parent, kLegend) {
    // Every button is a command of this view, so none goes on to the frame.
    constexpr const char* kWhere = "scope command";
    m_pArmTrigger = ZRViewControls::AddButton(*this, *this, IDC_ARM_TRIGGER, "Arm Trigger", kWhere);
    m_pRunContinuous = ZRViewControls::AddButton(*this, *this, IDC_RUN_CONTINUOUS, "Run Continuous", kWhere);
    m_pStopTriggering =
        ZRViewControls::AddButton(*this, *this, IDC_STOP_TRIGGERING, "Stop Triggering", kWhere);
    m_pSnapShot = ZRViewControls::AddButton(*this, *this, IDC_SNAPSHOT, "Snap Shot", kWhere);
    for (QPushButton* button : {m_pArmTrigger, m_pRunContinuous, m_pStopTriggering, m_pSnapShot})
        AddCommand(button);
}

ZRScopeServicesView::~ZRScopeServicesView() = default;

// The same pointer is kept here for GetScope and given to the base as its chart window, so both
// change together.
void ZRScopeServicesView::SetScopeView(ZRScopeView* view) {
    m_pScopeView = view;
    SetChartWindow(view);
}

QWidget* ZRScopeServicesView::Item(int id) const {
    switch (id) {
    case IDC_ARM_TRIGGER:
        return m_pArmTrigger;
    case IDC_RUN_CONTINUOUS:
        return m_pRunContinuous;
    case IDC_STOP_TRIGGERING:
        return m_pStopTriggering;
    case IDC_SNAPSHOT:
        return m_pSnapShot;
    default:
        return ZRChartServices::Item(id);
    }
}

void ZRScopeServicesView::ShowSnapShotButton(bool show) {
    m_pSnapShot->setVisible(show);
}

void ZRScopeServicesView::OnCbnDropdownCboYlabel() {
    ZRScope* scope = m_pScopeView ? m_pScopeView->GetScope() : nullptr;
    // Without a view, a scope or exactly two channels, the entries already in the list stay as
    // they are.
    if (!scope || scope->GetChannelsNum() != 2)
        return;
    QComboBox* combo = GetYLabelCombo();
    combo->clear();
    for (const char* entry : {"Default", "Channel A", "Channel B"})
        combo->addItem(QString::fromLatin1(entry));
    // Clearing the combo lost its selection, so the stored index is put back: 2 selects "Channel
    // B", while 3 is past the three entries and falls back to "Default".
    combo->setCurrentIndex(m_YLabelIndex < combo->count() ? m_YLabelIndex : 0);
}

const platform::ui::CommandTable* ZRScopeServicesView::Commands() const {
    using Row = platform::ui::CommandRow<ZRScopeServicesView>;
    // The trigger and snapshot buttons go to the node manager that runs the scope.
    static const auto toNode = [](ZRScopeServicesView& view, unsigned id) {
        if (view.m_pCmdNodeMgr)
            view.m_pCmdNodeMgr->DoCommand(id);
    };
    using platform::ui::kCommandEnabled;
    // One table serves every instance, so the handler captures nothing and gets the view as an
    // argument. The base's pane commands are chained behind these four rows.
    static const platform::ui::CommandTable table{
        {Row(IDC_ARM_TRIGGER, toNode, kCommandEnabled), Row(IDC_RUN_CONTINUOUS, toNode, kCommandEnabled),
         Row(IDC_STOP_TRIGGERING, toNode, kCommandEnabled), Row(IDC_SNAPSHOT, toNode, kCommandEnabled)},
        &ZRViewControls::PaneCommands<ZRChartServices>()};
    return &table;
}
