/*
 * Builds the tree node for a drive's analog output and runs the window that overrides it.
 * Initialize sets up the menu, title and help topics, then fills the property and status groups
 * from the block's attributes. DoCommand either opens the override window or flips the override
 * mode directly. OpenOverrideWindow switches the mode on once its window stands, and CanClose
 * switches it off when that same frame closes on line. The two share m_pOverrideFrame, which is
 * null while no override frame is known.
 */
#include "quorvance/tarvik/TarvikAnalogOutNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikAnalogOut.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"

namespace {

// Besides being the picture, this icon is the key by which an already open override window is
// found again, so the search and AddPropsView must use the same one.
constexpr unsigned short kTarvikAnalogOutNodeMgrOverrideIcon = ZRImages::IDI_ANALOG_OUTPUT_CONTROL;

void RegisterAnalogOutMenu() {
    using platform::ui::MenuItem;
    // The menu resource is shared, so a second analog output node finds the entry and leaves it
    // alone. The size test comes first because at() throws on a position past the end, and the
    // text test keeps a different entry at that position from passing as this one.
    const std::vector<MenuItem>* menu = platform::ui::FindMenu(IDR_OFFLINE_ROOT_MENU);
    if (menu && menu->size() > size_t(kAnalogOutSubMenu) && menu->at(kAnalogOutSubMenu).text == "AnalogOut")
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, kAnalogOutSubMenu,
        MenuItem("AnalogOut", {MenuItem(ID_ENABLE_DRIVE, "&Enable Drive"), MenuItem::Separator(),
                               MenuItem(ID_PROPERTIES, "P&roperties..."),
                               MenuItem("Commands", {MenuItem(ID_OVERRIDE_OUTPUT, "&Override Output...")})}));
}

} // namespace

TarvikAnalogOutNodeMgr::TarvikAnalogOutNodeMgr(TarvikAnalogOut* block, ZRTreeItem* item,
                                               ZRWorkspaceView* view)
    : ZRNodeMgr(item, block, view), m_pBlock(block) {}

std::unique_ptr<ZRNodeMgr> TarvikAnalogOutNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                        ZRWorkspaceView* view) {
    auto* block = dynamic_cast<TarvikAnalogOut*>(object);
    return block ? std::make_unique<TarvikAnalogOutNodeMgr>(block, item, view) : nullptr;
}

void TarvikAnalogOutNodeMgr::Initialize() {
    if (!m_pBlock)
        return;
    // Registered before SetMenu, which refers to the sub-menu only by its position.
    RegisterAnalogOutMenu();
    SetMenu(IDR_OFFLINE_ROOT_MENU, kAnalogOutSubMenu);
    // The title gets the address of the drive's name rather than its text; a block without a
    // parent gets no title here.
    if (ZRObject* drive = m_pBlock->GetParent())
        SetViewTitle("%s - Analog Outputs", &drive->GetName());
    SetIconID(ZRImages::IDI_ANALOG_OUTPUTS);
    SetHelpTopic(tarvik::kHelpTopicAnalogOut);
    SetPropsHelpTopic(tarvik::kHelpTopicAnalogOutProps);
    SetHasCommands(true);

    TarvikAnalogOut* b = m_pBlock;
    m_Properties.SetName("Analog Outputs");
    // Both scale attributes are listed, since the block itself decides by signal and firmware
    // which of the two is shown.
    for (ZRAttribute* member :
         std::initializer_list<ZRAttribute*>{b->GetSignal(), b->GetScale(), b->GetScale32(), b->GetOffset()})
        m_Properties.AddProperty(member);
    m_Statuses.SetName("Analog Outputs");
    m_Statuses.AddProperty(b->GetAnalogOutputValue());
}

void TarvikAnalogOutNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Override Output...", ID_OVERRIDE_OUTPUT, this));
}

const platform::ui::CommandTable* TarvikAnalogOutNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<TarvikAnalogOutNodeMgr>;
    const auto run = &TarvikAnalogOutNodeMgr::DoCommand;
    const auto update = &TarvikAnalogOutNodeMgr::OnUpdateOnLine;
    // Built once, on the first call, and shared by all nodes of this class. The rows therefore
    // hold member function pointers and no object.
    static const platform::ui::CommandTable table{
        {Row(ID_OVERRIDE_OUTPUT, run, update), Row(ID_TOGGLE_OVERRIDE_MODE, run, update)}, &TailCommands()};
    return &table;
}

void TarvikAnalogOutNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    // Both override commands share this test, so neither can be started from the menu while the
    // drive is off line.
    state.enabled = nodekit::IsOnLine(m_pBlock);
}

void TarvikAnalogOutNodeMgr::DoCommand(unsigned int id) {
    if (!m_pBlock)
        return;
    if (id == ID_OVERRIDE_OUTPUT) {
        OpenOverrideWindow();
    } else if (id == ID_TOGGLE_OVERRIDE_MODE) {
        // Works on the attribute alone, so the mode can change while the override window stays
        // open, or without one.
        ZRBoolAttribute* mode = m_pBlock->GetOverrideMode();
        mode->SetValue(!mode->GetValue());
    }
}

void TarvikAnalogOutNodeMgr::OpenOverrideWindow() {
    // A result of 0 or more means the window was already there. Leaving here also keeps a mode the
    // user has toggled off meanwhile from being switched on again.
    if (nodekit::ActivatePropsWindow(*this, kTarvikAnalogOutNodeMgrOverrideIcon) >= 0)
        return;
    platform::ui::WaitCursor wait;
    // A bare window: the value alone, without command or status pane.
    ZRPropertiesView::s_bCreateServicesPane = false;
    ZRPropertiesView::s_bCreateStatusPane = false;
    // The pane flags are static and not part of one view, so they have to be set before the view
    // is obtained. Without a view the method ends with the override mode untouched.
    ZRPropertiesView* view = nodekit::TakePropsView(BuildPropsDoc());
    if (!view)
        return;
    ZRObject* drive = m_pBlock->GetParent();
    AddPropsView(view, kTarvikAnalogOutNodeMgrOverrideIcon, "%s: Analog Output Control",
                 drive ? &drive->GetName() : nullptr);
    const bool offLine = !nodekit::IsOnLine(m_pBlock);
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->SetOffLine(offLine);
    // The last frame in the list is taken as the one AddPropsView has just added; CanClose later
    // recognises the window by this pointer.
    m_pOverrideFrame = m_PropsFrames.empty() ? nullptr : m_PropsFrames.back();
    if (m_pOverrideFrame) {
        m_pOverrideFrame->SetController(this);
        m_pOverrideFrame->SetHelpTopic(tarvik::kHelpTopicAnalogOutputControl);
    }
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        // The row goes in before UpdateRows and Backup, so that both work on a grid that already
        // holds the override value.
        grid->GetRows().push_back(std::make_unique<ZREditRow>(m_pBlock->GetOverrideValue(), nullptr));
        grid->UpdateRows();
        grid->Backup();
    }
    SizeAndShowView(view, 0.7f, 0.7f);
    // Comes last so that the output is not overridden before the window that ends the override
    // exists.
    m_pBlock->GetOverrideMode()->SetValue(true);
}

bool TarvikAnalogOutNodeMgr::CanClose(CSizableChildFrame* frame) {
    // The null test keeps a null frame from matching an empty m_pOverrideFrame. Closing another
    // window, such as the properties, leaves the override running.
    if (frame && frame == m_pOverrideFrame) {
        // Off line the override stays in the project as set; the pointer must go either way.
        if (nodekit::IsOnLine(m_pBlock))
            m_pBlock->GetOverrideMode()->SetValue(false);
        m_pOverrideFrame = nullptr;
    }
    return true;
}

ZRModelDoc* TarvikAnalogOutNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void TarvikAnalogOutNodeMgr::DefaultAction() {
    ShowProperties();
}
