/*
 * Shows the digital outputs and offers ten commands on them: a toggle for each of the eight
 * outputs, all on and all off. The same ids serve the menu items, the command table and the
 * command rows. The table names the handlers directly, while DoCommand sorts an id to those same
 * handlers, which pass the work to one output or to the bank under a wait cursor. The toggle ids
 * must be consecutive and in output order, because the output's index is found by subtracting the
 * first id.
 */
#include "quorvance/merrix/ZRDigOutNodeMgrMerrix.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"

#include <memory>
#include <string>
#include <vector>

using platform::core::Format;

namespace {

constexpr int kDigOutNodeMgrMerrixOutputs = ZRDigOutBankMerrix::kOutputs;
// Keeps the id range as long as the bank, so that no toggle id maps to an index beyond the last
// output.
static_assert(ID_MERRIX_TOGGLE_OUTPUT_8 - ID_MERRIX_TOGGLE_OUTPUT_1 + 1 == kDigOutNodeMgrMerrixOutputs);

// Counts from 1 for the user, so k = 0 gives "Toggle Output 1". The menu and the command rows both
// take their text from here and so stay alike.
std::string ToggleText(int k) {
    return Format("Toggle Output %d", k + 1);
}

std::vector<platform::ui::MenuItem> CommandItems() {
    std::vector<platform::ui::MenuItem> items;
    for (int k = 0; k < kDigOutNodeMgrMerrixOutputs; ++k)
        items.emplace_back(ID_MERRIX_TOGGLE_OUTPUT_1 + static_cast<unsigned>(k), ToggleText(k));
    items.emplace_back(ID_TURN_ALL_ON, "Turn All On");
    items.emplace_back(ID_TURN_ALL_OFF, "Turn All Off");
    return items;
}

} // namespace

ZRDigOutNodeMgrMerrix::ZRDigOutNodeMgrMerrix(ZRDigOutBankMerrix* bank, ZRTreeItem* item,
                                             ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(bank, item, view), m_pBank(bank) {}

void ZRDigOutNodeMgrMerrix::Initialize() {
    SetUp({merrix::kDigOutSubMenu, "DigOut", "%s - Digital Outputs", ZRImages::IDI_DIGITAL_OUTPUTS,
           merrix::kHelpTopicDigOut, merrix::kHelpTopicDigOutProps},
          CommandItems());
    // Comes before the test for the bank, so a node without one still has its commands; the
    // handlers test for the bank themselves.
    SetHasCommands(true);
    if (!m_pBank)
        return;
    m_Properties.SetName("Digital Outputs");
    m_Statuses.SetName("Digital Outputs");
    auto polarities = std::make_unique<ZRPropertyGroup>();
    polarities->SetName("Polarities");
    polarities->SetCollapsed(true);
    for (int k = 0; k < kDigOutNodeMgrMerrixOutputs; ++k) {
        ZRDigOutMerrix* output = m_pBank->GetOutput(k);
        m_Properties.AddProperty(&output->GetName());
        polarities->AddProperty(output->GetPolarity());
        m_Statuses.AddProperty(output->GetState());
    }
    m_Properties.AddGroup(std::move(polarities));
}

const platform::ui::CommandTable* ZRDigOutNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRDigOutNodeMgrMerrix>;
    const auto onLine = &ZRDigOutNodeMgrMerrix::OnUpdateOnLine;
    // Being static, the table is built on the first call and shared by all nodes of this class, so
    // it must hold nothing that belongs to a single node.
    static const platform::ui::CommandTable table{
        {Row(ID_TURN_ALL_OFF, &ZRDigOutNodeMgrMerrix::OnTurnAllOff, onLine),
         Row(ID_TURN_ALL_ON, &ZRDigOutNodeMgrMerrix::OnTurnAllOn, onLine),
         Row(Row::Range{ID_MERRIX_TOGGLE_OUTPUT_1, ID_MERRIX_TOGGLE_OUTPUT_8},
             &ZRDigOutNodeMgrMerrix::OnToggle, onLine)},
        &TailCommands()};
    return &table;
}

// Appends to whatever the list already holds, in the same order as the menu.
void ZRDigOutNodeMgrMerrix::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (int k = 0; k < kDigOutNodeMgrMerrixOutputs; ++k)
        rows.push_back(std::make_unique<ZRCommandRow>(
            ToggleText(k), ID_MERRIX_TOGGLE_OUTPUT_1 + static_cast<unsigned>(k), this));
    rows.push_back(std::make_unique<ZRCommandRow>("Turn All On", ID_TURN_ALL_ON, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Turn All Off", ID_TURN_ALL_OFF, this));
}

// An id outside these ten does nothing.
void ZRDigOutNodeMgrMerrix::DoCommand(unsigned int id) {
    if (id >= ID_MERRIX_TOGGLE_OUTPUT_1 && id <= ID_MERRIX_TOGGLE_OUTPUT_8)
        OnToggle(id);
    else if (id == ID_TURN_ALL_ON)
        OnTurnAllOn();
    else if (id == ID_TURN_ALL_OFF)
        OnTurnAllOff();
}

// The third toggle id gives index 2, the output that the menu calls "Toggle Output 3".
void ZRDigOutNodeMgrMerrix::OnToggle(unsigned id) {
    ZRDigOutMerrix* output =
        m_pBank ? m_pBank->GetOutput(static_cast<int>(id - ID_MERRIX_TOGGLE_OUTPUT_1)) : nullptr;
    if (!output)
        return;
    // Created after the early return, so it exists only while the output is being switched.
    platform::ui::WaitCursor wait;
    output->Toggle(true);
}

void ZRDigOutNodeMgrMerrix::OnTurnAllOn() {
    if (!m_pBank)
        return;
    platform::ui::WaitCursor wait;
    m_pBank->TurnAll(true);
}

void ZRDigOutNodeMgrMerrix::OnTurnAllOff() {
    if (!m_pBank)
        return;
    platform::ui::WaitCursor wait;
    m_pBank->TurnAll(false);
}
