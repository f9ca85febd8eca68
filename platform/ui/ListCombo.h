// A dialog's drop-down list that takes a name typed into it, closed or open, as a list box does
// (KeyboardSearch): the whole name chooses the entry, spaces included, where the toolkit's own
// combo opens its list at the first space and drops the rest of the name.
#pragma once

#include "platform/ui/KeyboardSearch.h"

#include <QComboBox>

namespace platform::ui {

class ListCombo : public QComboBox {
public:
    explicit ListCombo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Chooses the entry the name goes on to with this key; false for a key that types no letter.
    bool TypeAhead(const QKeyEvent& key);

    KeyboardSearch m_search;
};

} // namespace platform::ui
