// Choosing an entry of a drop-down list by typing its name, as a list box does. Keys typed within
// the keyboard's search interval of the key before make one name, and the entry chosen is the first
// one, from the current entry on, whose text begins with the whole name (case-insensitive). A key
// typed after the interval starts a new name, looking from the entry after the current one. A
// letter typed again, where no entry begins with the letter repeated, steps on to the next entry
// that begins with it. Disabled entries are passed over.
#pragma once

#include <QElapsedTimer>
#include <QString>

class QAbstractItemModel;
class QKeyEvent;
class QModelIndex;

namespace platform::ui {

class KeyboardSearch {
public:
    // Whether the key types a letter of a name: printable text without Ctrl, Alt or Meta. A space
    // only goes on a name being typed: on its own it keeps its usual meaning (it opens a list).
    bool Takes(const QKeyEvent& key) const;
    // Adds the key's text to the name, or starts a new name with it, and answers the row it
    // chooses among the rows of the model under root (current: the row chosen now, -1 for none),
    // or -1 when no entry begins with it.
    int Find(const QKeyEvent& key, int current, const QAbstractItemModel& model, int column,
             const QModelIndex& root);
    // The next key starts a new name.
    void Reset();

private:
    // Whether a key given at that stamp goes on the name typed so far.
    bool Continues(quint64 stamp) const;

    QString m_typed;
    // The interval is judged on when the keys were typed, by their stamps: a key kept while the
    // line was busy is handled late and still belongs to the name typed before it. Keys without a
    // stamp are judged on when they were handled.
    quint64 m_typedAt = 0;
    QElapsedTimer m_handled;
};

} // namespace platform::ui
