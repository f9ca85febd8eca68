// Typing into a grid's cell as a user does: the cell made current and its editor opened, the old
// text selected and replaced, Return pressed.
#pragma once

#include "platform/ui/Grid.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// The cell made current, its editor opened and the text typed over the old one, not yet entered.
inline void TypeWithoutEntering(platform::ui::Grid& grid, int row, int col, const std::string& text) {
    grid.window()->activateWindow();
    ASSERT_TRUE(grid.SetCurrentCell(row, col));
    ASSERT_TRUE(grid.ActivateCurrentCell());
    QWidget* editor = grid.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    QWidget* keys = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, QString::fromStdString(text));
}

inline void TypeIntoCell(platform::ui::Grid& grid, int row, int col, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(TypeWithoutEntering(grid, row, col, text));
    QWidget* editor = grid.ActiveEditor();
    QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Return);
}
