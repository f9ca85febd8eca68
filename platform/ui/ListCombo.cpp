#include "platform/ui/ListCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace platform::ui {

ListCombo::ListCombo(QWidget* parent) : QComboBox(parent) {
    // Seen before the list's own handling, which would search by a name of its own.
    view()->installEventFilter(this);
}

bool ListCombo::TypeAhead(const QKeyEvent& key) {
    if (isEditable() || !m_search.Takes(key))
        return false;
    QAbstractItemView* list = view();
    const bool open = list->isVisible();
    const int current = open ? list->currentIndex().row() : currentIndex();
    const int row = m_search.Find(key, current, *model(), modelColumn(), rootModelIndex());
    if (row < 0 || row == current)
        return true;
    if (open) {
        list->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    } else {
        // As the toolkit's own search does, a closed list's choice is told at once.
        setCurrentIndex(row);
        emit activated(row);
        emit textActivated(itemText(row));
    }
    return true;
}

void ListCombo::keyPressEvent(QKeyEvent* event) {
    if (TypeAhead(*event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool ListCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress && TypeAhead(static_cast<QKeyEvent&>(*event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

} // namespace platform::ui
