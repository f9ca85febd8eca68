/*
 * Supplies the do-nothing defaults of the view notifications and the lookups that lead from a
 * focused widget to its view and frame.
 */
#include "platform/ui/View.h"

#include "platform/ui/ChildFrame.h"

#include <QApplication>
#include <QWidget>

namespace platform::ui {

void View::OnInitialUpdate() {}
void View::OnActivateView(bool, View*, View*) {}
void View::OnActivateFrame(bool, ChildFrame*) {}
void View::OnCloseFrame() {}

View* ViewOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* view = dynamic_cast<View*>(w))
            return view;
    return nullptr;
}

QWidget* WidgetOf(View* view) {
    // View does not derive from QWidget, so this casts across to the object's other base; a null
    // view gives null.
    return dynamic_cast<QWidget*>(view);
}

bool ActivateViewOfFocus(QWidget* widget) {
    if (!widget)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Focus on a child inside the widget counts as well.
    if (!focus || (focus != widget && !widget->isAncestorOf(focus)))
        return false;
    View* view = ViewOf(widget);
    ChildFrame* frame = ChildFrame::FrameOf(widget);
    if (!view || !frame)
        return false;
    frame->SetActiveView(view, true);
    return true;
}

} // namespace platform::ui
