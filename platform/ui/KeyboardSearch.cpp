/*
 * Turns typed keys into the row of a list entry whose text begins with them. Takes decides whether
 * a key belongs to a name; Find then adds it to the kept name or starts a new one, and searches
 * the rows under one root, wrapping at the end. Both rely on Continues, which measures from the
 * stamp and timer the last Find left, so a key goes through Takes before Find.
 */
#include "platform/ui/KeyboardSearch.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace platform::ui {

bool KeyboardSearch::Continues(quint64 stamp) const {
    if (m_typed.isEmpty() || !m_handled.isValid())
        return false;
    const auto interval = static_cast<quint64>(QApplication::keyboardInputInterval());
    // The order is tested first because the difference is unsigned: an earlier stamp would wrap to
    // a huge interval.
    if (stamp != 0 && m_typedAt != 0)
        return stamp >= m_typedAt && stamp - m_typedAt <= interval;
    return static_cast<quint64>(m_handled.elapsed()) <= interval;
}

bool KeyboardSearch::Takes(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // all_of holds for an empty text, so a bare Shift or arrow key needs the isEmpty test.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return false;
    return text != QLatin1String(" ") || Continues(key.timestamp());
}

int KeyboardSearch::Find(const QKeyEvent& key, int current, const QAbstractItemModel& model, int column,
                         const QModelIndex& root) {
    const quint64 stamp = key.timestamp();
    const bool fresh = !Continues(stamp);
    m_typedAt = stamp;
    m_handled.start();
    m_typed = fresh ? key.text() : m_typed + key.text();
    const int rows = model.rowCount(root);
    if (rows <= 0)
        return -1;
    if (current >= rows)
        current = -1;
    auto find = [&](const QString& name, int from) {
        for (int i = 0; i < rows; ++i) {
            // With 5 rows and from 3 the order is 3, 4, 0, 1, 2. from equals rows when the last
            // entry is current, and wraps to row 0.
            const int row = (from + i) % rows;
            const QModelIndex index = model.index(row, column, root);
            if ((model.flags(index) & Qt::ItemIsEnabled) &&
                index.data(Qt::DisplayRole).toString().startsWith(name, Qt::CaseInsensitive))
                return row;
        }
        return -1;
    };
    // A new name looks past the current entry, so that its first letter moves on.
    if (fresh)
        return find(m_typed, current + 1);
    // A longer name may keep the current entry: after "b" chose Beta, "be" stays on it.
    const int row = find(m_typed, std::max(current, 0));
    // The same letter again, which no entry's name goes on with, steps to the next entry with it.
    const bool sameLetter = m_typed.count(m_typed.back()) == m_typed.size();
    if (row < 0 && sameLetter)
        return find(QString(m_typed.back()), current + 1);
    return row;
}

void KeyboardSearch::Reset() {
    m_typed.clear();
    m_typedAt = 0;
    m_handled.invalidate();
}

} // namespace platform::ui
