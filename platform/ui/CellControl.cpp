/*
 * Gives every cell control its default behaviour: a cell drawn as text or bitmap, with no buttons
 * and no editing. Derived controls override the virtual steps, while the non-virtual helpers carry
 * their events back to the grid. The grid's state decides whether a control speaks for the current
 * cell, so the helpers check m_grid, and some also m_activeControl, before acting. Drawing and
 * measuring share the margins, text flags and bitmap rule, and must change together or cells will
 * be sized for something other than what is drawn.
 */
#include "platform/ui/CellControl.h"

#include "platform/ui/CellStyle.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace platform::ui {

namespace {
constexpr int kMarginX = 3;
constexpr int kMarginY = 2;
ControlFactory* g_factory = nullptr;

int TextFlags(const CellStyle& style) {
    int flags = Qt::AlignVCenter;
    switch (style.align) {
    case CellAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case CellAlign::Centre:
        flags |= Qt::AlignHCenter;
        break;
    case CellAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    // Without wrapping, line breaks in the value are drawn as spaces, so the text stays on one
    // line.
    flags |= style.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}
} // namespace

void SetControlFactory(ControlFactory* factory) {
    g_factory = factory;
}
ControlFactory* GetControlFactory() {
    return g_factory;
}

CellControl::CellControl() = default;
CellControl::~CellControl() = default; // the editor belongs to the grid's viewport

void CellControl::DrawText(const CellPaint& paint, const QRect& rect, const std::string& text) {
    const CellStyle& style = *paint.style;
    QPainter& p = *paint.painter;
    int bitmap = Resources::ParseBitmapText(text);
    if (bitmap >= 0) {
        QPixmap pixmap = Resources::Pixmap(bitmap);
        // A bitmap text whose picture cannot be loaded falls through and is drawn as plain text;
        // ContentSize makes the same choice.
        if (!pixmap.isNull()) {
            int x = rect.left() + kMarginX;
            // For a cell starting at 10 and 100 wide, a 16-pixel bitmap goes to 10 + (100 - 16) /
            // 2 = 52.
            if (style.align == CellAlign::Centre)
                x = rect.left() + (rect.width() - pixmap.width()) / 2;
            else if (style.align == CellAlign::Right)
                x = rect.right() - kMarginX - pixmap.width();
            p.drawPixmap(x, rect.top() + (rect.height() - pixmap.height()) / 2, pixmap);
            return;
        }
    }
    p.setFont(paint.font);
    p.setPen(ToQColor(style.textColour, *paint.palette, paint.palette->color(QPalette::Text)));
    p.drawText(rect.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY), TextFlags(style), ToQString(text));
}

void CellControl::Paint(const CellPaint& paint) const {
    const CellStyle& style = *paint.style;
    paint.painter->fillRect(paint.rect,
                            ToQColor(style.interior, *paint.palette, paint.palette->color(QPalette::Base)));
    DrawText(paint, paint.rect, DisplayText(style));
}

std::string CellControl::DisplayText(const CellStyle& style) const {
    return style.value;
}

QSize CellControl::ContentSize(const CellStyle& style, const QFont& font, int width) const {
    std::string text = DisplayText(style);
    int bitmap = Resources::ParseBitmapText(text);
    if (bitmap >= 0) {
        QPixmap pixmap = Resources::Pixmap(bitmap);
        if (!pixmap.isNull())
            return {pixmap.width() + 2 * kMarginX, pixmap.height() + 2 * kMarginY};
    }
    QFontMetrics metrics(font);
    QString t = ToQString(text);
    QSize size;
    // The width includes both side margins, so 100 wraps the text at 94. A width of 6 or less
    // leaves no room for text and is measured as a single line.
    if (style.wordWrap && width > 2 * kMarginX)
        size = metrics.boundingRect(QRect(0, 0, width - 2 * kMarginX, 100000), TextFlags(style), t).size();
    else
        size = metrics.size(Qt::TextSingleLine, t);
    // An empty value still gets the height of one line of text.
    size.setHeight(std::max(size.height(), metrics.height()));
    return {size.width() + 2 * kMarginX, size.height() + 2 * kMarginY};
}

// Adds the width of each button to the content. Buttons are measured in a nominal cell 1000 wide,
// because the real width is what is being asked for; a ButtonRect whose width depended on the
// cell's would be counted at that nominal size.
QSize CellControl::SizeHint(const CellStyle& style, const QFont& font, int width) const {
    QSize size = ContentSize(style, font, width);
    int buttons = 0;
    for (int b = 0; b < ButtonCount(style); ++b)
        buttons += ButtonRect(QRect(0, 0, 1000, size.height()), b).width();
    return {size.width() + buttons, size.height()};
}

int CellControl::ButtonCount(const CellStyle&) const {
    return 0;
}
QRect CellControl::ButtonRect(const QRect&, int) const {
    return {};
}
bool CellControl::ButtonActsOnPress(int) const {
    return false;
}
void CellControl::OnButton(int) {}
bool CellControl::OnSpace() {
    return false;
}
bool CellControl::CanActivate(const CellStyle&) const {
    return false;
}

// Creates the editor only once the control has a grid, whose viewport becomes its parent. Should
// the viewport destroy the widget, m_editor turns null and the next call makes a new one. A
// control without an editor returns null and asks CreateEditor again on each call.
QWidget* CellControl::Editor() {
    if (!m_editor && m_grid) {
        m_editor = CreateEditor(m_grid->viewport());
        if (m_editor)
            m_grid->PrepareEditor(m_editor);
    }
    return m_editor;
}

QWidget* CellControl::CreateEditor(QWidget*) {
    return nullptr;
}
void CellControl::Load(const CellStyle&) {}
void CellControl::Begin(const QString&) {}
void CellControl::BeginTyping(const QKeyEvent& key) {
    Begin(key.text());
}
// The base has no editor to read, so it hands back the cell's own value and storing it changes
// nothing.
std::string CellControl::Value(const CellStyle& style) const {
    return style.value;
}
std::string CellControl::Text() const {
    return {};
}
void CellControl::SetValue(const std::string&, const CellStyle&) {}
void CellControl::Restyle(const CellStyle&) {}
bool CellControl::StoresOnCommit() const {
    return true;
}
void CellControl::Commit() {}
void CellControl::DropDown() {}
bool CellControl::PopupKey(QKeyEvent&) {
    return false;
}
void CellControl::End() {}

// Changes in a control that is not the grid's active one are ignored, so they cannot mark another
// control's cell as modified.
void CellControl::UserModified() {
    if (m_grid && m_grid->m_activeControl == this)
        m_grid->ControlModified();
}

// Sets the grid's flag directly; going through ControlModified would be the notifying path of
// UserModified.
void CellControl::SetModified() {
    if (m_grid && m_grid->m_activeControl == this)
        m_grid->m_modified = true;
}

bool CellControl::ForwardKey(QWidget* sender, QKeyEvent& event) {
    return m_grid && m_grid->DispatchKey(sender, event);
}

void CellControl::NotifyButtonClicked() {
    int row = 0, col = 0;
    // A true answer implies that m_grid is set, so it is used below without another check.
    if (CurrentCell(row, col))
        m_grid->NotifyButtonClicked(row, col);
}

bool CellControl::CurrentCell(int& row, int& col) const {
    return m_grid && m_grid->GetCurrentCell(row, col);
}

const CellStyle* CellControl::CurrentStyle() const {
    int row = 0, col = 0;
    return CurrentCell(row, col) ? &m_grid->Style(row, col) : nullptr;
}

// Stricter than the test in UserModified: the grid must also have m_active set, not merely name
// this control as its active one.
bool CellControl::IsActive() const {
    return m_grid && m_grid->m_active && m_grid->m_activeControl == this;
}

} // namespace platform::ui
