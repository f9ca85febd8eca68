/*
 * Shows one variable element as an editable grid row, with the value in column 2 and the
 * description in column 3. Make builds the row, InitCells opens both cells for editing, and
 * OnEndEditing passes typed text to the element. Changes reported by the element come back through
 * OnUpdate, which rewrites the cells.
 */
#include "quorvance/merrix/programming/ZRVarValueEditRow.h"

#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/ui/Grid.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"

namespace CellControlId = platform::ui::CellControlId;

ZRVarValueEditRow::ZRVarValueEditRow(ZRVarValue* element, std::unique_ptr<ZRRowHeader> header)
    : ZREditRow(element, std::move(header)) {}

std::unique_ptr<ZRGridRow> ZRVarValueEditRow::Make(ZRAttribute* attribute, const ZRRowChoice& choice) {
    auto* element = dynamic_cast<ZRVarValue*>(attribute);
    if (!element || choice.kind != ZRRowKind::VarValue)
        return nullptr;
    // The header stays null unless the variable has exactly one element.
    std::unique_ptr<ZRRowHeader> header;
    auto* variable = dynamic_cast<ZRVariable*>(element->GetObject());
    if (variable && variable->GetElementCount() == 1)
        header = std::make_unique<ZRStaticHeader>("Value");
    return std::make_unique<ZRVarValueEditRow>(element, std::move(header));
}

ZRVarValue* ZRVarValueEditRow::Element() const {
    // The static cast holds because the constructor takes nothing but a ZRVarValue.
    return static_cast<ZRVarValue*>(GetAttribute());
}

int ZRVarValueEditRow::FormatBase() const {
    auto* grid = dynamic_cast<ZRPropertiesGrid*>(GetGrid());
    // Outside a properties grid the format falls back to 0, decimal.
    return grid ? grid->GetFormatBase() : 0;
}

std::string ZRVarValueEditRow::ValueText() const {
    ZRVarValue* element = Element();
    return element ? element->GetFormattedString(FormatBase()) : std::string();
}

void ZRVarValueEditRow::InitCells() {
    ZRAttributeRow::InitCells();
    if (!IsPlaced())
        return;
    platform::ui::Grid* grid = GetGrid();
    const int row = GetRow();
    for (int col : {2, 3}) {
        grid->SetControl(row, col, CellControlId::Edit);
        grid->SetReadOnly(row, col, false);
    }
    InitValueCell(ValueText());
    RefreshUnits();
}

void ZRVarValueEditRow::RefreshUnits() {
    if (ZRVarValue* element = Element(); element && IsPlaced())
        SetCellValue(3, element->GetDescription());
}

void ZRVarValueEditRow::OnEndEditing(int column) {
    ZRVarValue* element = Element();
    if (!element)
        return;
    if (column == 2) {
        const std::string text = GetCellValue(2);
        // Text equal to what the element already shows is not written, so leaving the cell
        // unchanged causes no write.
        if (text != ValueText())
            element->SetFormattedString(text, FormatBase());
        // A refused entry shows the element's value again. The write may drop the row's element.
        if (Element())
            SetCellValue(2, ValueText());
    } else if (column == 3) {
        std::string text = GetCellValue(3);
        // Cutting at the line feed and then at the carriage return turns "a\r\nb" into "a".
        // ZRVariable ends a description record with a line feed, so one inside the text would
        // split the record.
        text = text.substr(0, text.find('\n'));
        text = text.substr(0, text.find('\r'));
        element->SetDescription(text);
    }
}

void ZRVarValueEditRow::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // A value change of the row's own element is handled here in full; other messages go to the
    // base class.
    if (OwnChange(subject, message) == ZRUpdate::ValueChanged) {
        SetCellValue(2, ValueText());
        if (Element()->IsDescriptionChanged())
            SetCellValue(3, Element()->GetDescription());
        return;
    }
    ZRAttributeRow::OnUpdate(subject, message);
}
