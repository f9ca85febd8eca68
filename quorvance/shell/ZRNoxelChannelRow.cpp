/*
 * Shows a scope channel's signal by name and lets the user choose another in a modal chooser. A
 * choice is written to the attribute as the signal's number, and the cell text is then brought up
 * to date by the attribute's change message rather than by the write itself.
 */
#include "quorvance/shell/ZRNoxelChannelRow.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/ui/ZRChannelSetup.h"
#include "platform/core/Modal.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/Grid.h"

namespace {
constexpr int kNoxelChannelRowValueColumn = 2;
}

ZRNoxelChannelRow::ZRNoxelChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list,
                           std::unique_ptr<ZRRowHeader> header)
    : ZRAttributeRow(attribute, std::move(header)), m_pList(list) {}

ZRChannelOption* ZRNoxelChannelRow::CurrentOption() const {
    auto* value = dynamic_cast<ZRValAttribute*>(GetAttribute());
    // Without a value attribute or a list there is no option, which OptionText shows as
    // Unassigned.
    if (!value || !m_pList)
        return nullptr;
    // The signal numbers carry no scale: the shown value is the number.
    return m_pList->FindOption(static_cast<uint32_t>(value->GetValue()));
}

std::string ZRNoxelChannelRow::OptionText() const {
    ZRChannelOption* option = CurrentOption();
    return option ? option->GetName() : "Unassigned";
}

void ZRNoxelChannelRow::InitCells() {
    ZRAttributeRow::InitCells();
    if (!IsPlaced())
        return;
    GetGrid()->SetControl(GetRow(), kNoxelChannelRowValueColumn, platform::ui::CellControlId::BrowseEdit);
    InitValueCell(OptionText());
}

void ZRNoxelChannelRow::OnClickedButton(unsigned long column) {
    if (column != kNoxelChannelRowValueColumn || !GetAttribute())
        return;
    ZRChannelSetup setup(m_pList);
    // Any answer but OK leaves the attribute and m_pOption untouched.
    if (setup.DoModal() != platform::core::IDOK)
        return;
    m_pOption = setup.GetOption();
    WriteOption(m_pOption);
}

void ZRNoxelChannelRow::WriteOption(ZRChannelOption* option) {
    auto* value = dynamic_cast<ZRValAttribute*>(GetAttribute());
    if (!value)
        return;
    const double signal = option ? option->GetIndex() : 0;
    GuardWrite([&] { value->SetValue(signal); });
}

int ZRNoxelChannelRow::OnLButtonClicked(unsigned long, unsigned int, const QPoint&) {
    return 0;
}

void ZRNoxelChannelRow::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (OwnChange(subject, message) == ZRUpdate::ValueChanged) {
        const std::string text = OptionText();
        // Compared first, so that a change which leaves the name the same does not set the cell
        // again.
        if (GetCellValue(kNoxelChannelRowValueColumn) != text)
            SetCellValue(kNoxelChannelRowValueColumn, text);
    }
    ZRAttributeRow::OnUpdate(subject, message);
}

void ZRNoxelChannelRow::Backup() {
    // Keeps the option, not the number: Revert reads the index from it, so the option must still
    // exist by then.
    m_pBackup = CurrentOption();
}

void ZRNoxelChannelRow::Revert() {
    WriteOption(m_pBackup);
}

void ZRNoxelChannelRow::Refresh(bool force) {
    // Only asks the attribute; a changed value reaches the cell through OnUpdate.
    if (ZRAttribute* attribute = GetAttribute())
        attribute->Refresh(force);
}

bool ZRNoxelChannelRow::Validate(const std::string&) {
    // Any text passes, since WriteOption takes its number from an option and not from the cell's
    // text.
    return true;
}
