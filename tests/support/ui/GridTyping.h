// Typing into a grid's cell as a user does: the cell made current and its editor opened, the old
// text selected and replaced, Return pressed.
#pragma once

#include "platform/ui/Grid.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

inline void TypeIntoCell(platform::ui::Grid& grid, int row, int col, const std::string& text) {
    grid.window()->activateWindow();
    ASSERT_TRUE(grid.SetCurrentCell(row, col));
    ASSERT_TRUE(grid.ActivateCurrentCell());
    QWidget* editor = grid.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    QWidget* keys = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, QString::fromStdString(text));
    QTest::keyClick(keys, Qt::Key_Return);
}
