/*
 * Shared helpers for views with control buttons, panes and a grid. Clicks on controls made by
 * AddButton and AddCheck all pass through RunControl, which looks for a target that takes the
 * command. Other helpers lay out the controls, move the focus and open the frame's help.
 * AnswerGridQuery serves the test harness, using UnpackCell to find the cell and WriteRect to
 * report its rectangle.
 */
#include "kitbase/ui/ZRViewControls.h"

#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Command.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/View.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace ZRViewControls {

QPushButton* AddButton(QWidget& view, platform::ui::CommandTarget& target, int id, const char* text,
                       const char* where) {
    auto* button = new QPushButton(QString::fromLatin1(text), &view);
    // The view is the connection's context, so the connection ends with it. The target and the
    // where text are not copied and must live as long as the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, &view, [&view, &target, id, where] {
        RunControl(view, target, static_cast<unsigned>(id), where);
    });
    return button;
}

QCheckBox* AddCheck(QWidget& view, platform::ui::CommandTarget& target, int id, const char* text,
                    const char* where) {
    auto* box = new QCheckBox(QString::fromLatin1(text), &view);
    QObject::connect(box, &QCheckBox::clicked, &view, [&view, &target, id, where] {
        RunControl(view, target, static_cast<unsigned>(id), where);
    });
    return box;
}

void RunControl(QWidget& view, platform::ui::CommandTarget& target, unsigned id, const char* where) {
    platform::ui::Guard(where, [&] {
        if (target.OnCommand(id))
            return;
        if (platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(&view))
            for (platform::ui::CommandTarget* next : frame->CommandChain())
                if (next != &target && next->OnCommand(id))
                    return;
    });
}

void ControlState(const QWidget* control, platform::ui::CommandState& state) {
    state.enabled = !control || control->isEnabled();
}

void ShowFrameHelp(QWidget& view) {
    // Without a frame, or with one of another class, the cast gives null and topic 0 is used.
    auto* frame = dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(&view));
    platform::ui::ShowHelpTopic(frame ? frame->GetHelpTopic() : 0);
}

void PlaceSheetControls(int cx, int cy, QWidget* const (&buttons)[4], QWidget* upperBox, int upperWidth,
                        QWidget* lowerBox, int lowerWidth) {
    // With cx = 400 the buttons start at x = 335, 270, 205 and 140: each is 60 wide with a gap of
    // 5.
    int right = cx - 5;
    for (QWidget* button : buttons) {
        if (button)
            button->setGeometry(right - 60, cy - 30, 60, 25);
        right -= 65;
    }
    // A box narrower than its text would clip its label.
    upperBox->setGeometry(2, cy - 38, std::max(upperWidth, upperBox->sizeHint().width()), 17);
    lowerBox->setGeometry(2, cy - 19, std::max(lowerWidth, lowerBox->sizeHint().width()), 17);
}

void FocusPane(QWidget* pane) {
    if (!pane)
        return;
    pane->setFocus(Qt::OtherFocusReason);
    platform::ui::ActivateViewOfFocus(pane);
}

void UnpackCell(long cell, int& row, int& col) {
    // Shifting an unsigned value keeps the sign out of the result. A cell of 0x00030002 gives row
    // 3, column 2.
    const auto bits = static_cast<unsigned long>(cell);
    row = static_cast<int>((bits >> 16) & 0xFFFF);
    col = static_cast<int>(bits & 0xFFFF);
}

void WriteRect(ZRTest& test, const QRect& rect) {
    // Right and bottom lie one past the last pixel, unlike QRect::right() and bottom(): left 10
    // and width 60 give 10 and 70.
    test.WriteRect(rect.left(), rect.left() + rect.width(), rect.top(), rect.top() + rect.height());
}

bool AnswerGridQuery(ZRTest& test, ZRPropertiesGrid& grid, unsigned type, long cell) {
    int row = 0, col = 0;
    UnpackCell(cell, row, col);
    switch (type) {
    case 1:
        test.WriteText(grid.Value(row, col));
        return true;
    case 2: {
        std::string text;
        // A failed read leaves the cell as it is, yet the answer is still true because the query
        // type was recognised.
        if (test.ReadText(text))
            grid.SetValue(row, col, text);
        return true;
    }
    case 3:
        // CellRect counts from the viewport, so the viewport's position within the grid is added.
        WriteRect(test, grid.CellRect(row, col).translated(grid.viewport()->pos()));
        return true;
    default:
        return false;
    }
}

} // namespace ZRViewControls
