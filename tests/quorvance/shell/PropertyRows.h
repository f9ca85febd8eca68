// Reading and setting the rows of a property window as a user sees them: a row found by its caption,
// the text its value cell shows, a choice picked in its list, the captions of the command rows.
#pragma once

#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/CellControl.h"
#include "platform/ui/Grid.h"

#include <QComboBox>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace propertyrows {

// 0 when no row has the caption.
inline int RowOf(ZRPropertiesGrid* grid, const std::string& caption) {
    for (int row = 1; grid && row <= static_cast<int>(grid->GetRows().size()); ++row)
        if (grid->Value(row, 1) == caption)
            return row;
    return 0;
}

inline std::vector<std::string> Captions(ZRPropertiesGrid* grid) {
    std::vector<std::string> captions;
    for (int row = 1; grid && row <= static_cast<int>(grid->GetRows().size()); ++row)
        captions.push_back(grid->Value(row, 1));
    return captions;
}

// What the row's value cell shows.
inline std::string Shown(ZRPropertiesGrid* grid, const std::string& caption) {
    const int row = RowOf(grid, caption);
    if (row == 0)
        return "<no row " + caption + ">";
    platform::ui::CellControl* control = grid->Control(grid->GetControl(row, 2));
    return control ? control->DisplayText(grid->Style(row, 2)) : grid->Value(row, 2);
}

// The services pane's command rows.
inline std::vector<std::string> Commands(ZRServicesGrid* grid) {
    std::vector<std::string> captions;
    for (const auto& row : grid->GetRows())
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
            captions.push_back(command->GetCaption());
    return captions;
}

// Picks the choice in the row's value cell, as a user does.
inline void Choose(ZRPropertiesGrid* grid, const std::string& caption, const std::string& choice) {
    const int row = RowOf(grid, caption);
    ASSERT_GT(row, 0) << caption;
    ASSERT_TRUE(grid->SetCurrentCell(row, 2));
    ASSERT_TRUE(grid->ActivateCurrentCell());
    auto* combo = qobject_cast<QComboBox*>(grid->ActiveEditor());
    ASSERT_NE(combo, nullptr) << caption;
    const int index = combo->findText(QString::fromStdString(choice));
    ASSERT_GE(index, 0) << choice;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    ASSERT_TRUE(grid->EndEditing());
}

} // namespace propertyrows
