#pragma once

#include "kitbase/ui/ZREditRow.h"
#include "quorvance/shell/ZRRowRules.h"

#include <memory>

class ZRVarValue;

// The grid row of one variable element: its value in the grid's number format and its description,
// both edited in place.
class ZRVarValueEditRow : public ZREditRow {
public:
    ZRVarValueEditRow(ZRVarValue* element, std::unique_ptr<ZRRowHeader> header);

    // The element's value (column 2) through its format; its description (column 3), first line only.
    void OnEndEditing(int column) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The row of a variable's element as the row factory makes it for a variable-value choice: a
    // one-element variable's shows "Value" in place of the name. Null for anything else.
    static std::unique_ptr<ZRGridRow> Make(ZRAttribute* attribute, const ZRRowChoice& choice);

protected:
    void InitCells() override;
    // The units column holds the description.
    void RefreshUnits() override;

private:
    ZRVarValue* Element() const;
    // The grid's number format: 0 decimal, 1 binary, 2 hexadecimal.
    int FormatBase() const;
    std::string ValueText() const;
};
