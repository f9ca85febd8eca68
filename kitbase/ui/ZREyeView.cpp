/*
 * Draws an activity picture from a running work count: a line that moves while the count changes,
 * and IDLE once it stands still. Create or AttachStatic places the widget and registers it as the
 * view of ZREye; Start then sets the timer going. A paint comes from OnTimer on a tick, or
 * straight from OnIncrement when a tick is overdue. DoPaint compares the count with m_PaintedCount
 * to choose the picture, and m_bAsleep marks a timer that Wake may restart.
 */
#include "kitbase/ui/ZREyeView.h"

#include "platform/core/Clock.h"
#include "platform/ui/Colour.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Guard.h"

#include <QFont>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QThread>

int ZREyeView::nNextAvailTimerID = 100;
int ZREyeView::s_Position = 1;
int ZREyeView::s_Direction = 1;

namespace {
// The lowest byte is red, the reverse of Qt's own packed order: 0xFF8000 gives red 0, green 128,
// blue 255.
QColor FromBgr(unsigned long bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
} // namespace

ZREyeView::ZREyeView() : m_TimerId(nNextAvailTimerID++) {
    // The paint covers every pixel; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starting level with the count makes the first paint show IDLE unless work is counted in
    // between.
    m_PaintedCount = CurrentCount();
}

ZREyeView::~ZREyeView() {
    // Another indicator may have registered itself since, and its link must stay.
    if (ZREye::m_pInstance && ZREye::m_pInstance->GetView() == this)
        ZREye::m_pInstance->SetView(nullptr);
}

int ZREyeView::CurrentCount() const {
    return ZREye::m_pInstance ? ZREye::m_pInstance->GetCount() : m_PaintedCount;
}

bool ZREyeView::Create(const QRect& rect, QWidget* parent, unsigned long style, unsigned id) {
    if (m_bCreated)
        return false;
    setParent(parent);
    setGeometry(rect);
    m_CtrlId = id;
    if (!FinishCreate())
        return false;
    if (style & StyleVisible)
        show();
    return true;
}

bool ZREyeView::AttachStatic(int id, platform::ui::Dialog* parent) {
    QWidget* control = parent ? parent->Item(id) : nullptr;
    if (m_bCreated || !control)
        return false;
    QWidget* owner = control->parentWidget();
    setParent(owner);
    setGeometry(control->geometry());
    // replaceWidget hands back the layout item that held the old control, and the caller owns it.
    // The control itself is not deleted, so it is hidden below.
    if (owner && owner->layout())
        delete owner->layout()->replaceWidget(control, this);
    control->hide();
    m_CtrlId = unsigned(id);
    if (!FinishCreate())
        return false;
    show();
    return true;
}

bool ZREyeView::FinishCreate() {
    m_ClientRect = rect();
    if (!OnInitEye())
        return false;
    m_bCreated = true;
    ZREye::Instance()->SetView(this);
    return true;
}

bool ZREyeView::OnInitEye() {
    m_WhitePen = QPen(Qt::white, 1);
    m_BlackPen = QPen(Qt::black, 1);
    m_ShadowPen =
        QPen(platform::ui::ToQColor(platform::ui::Colour::System(platform::ui::Colour::ButtonShadow),
                                    palette(), Qt::darkGray),
             1);
    m_FacePen = QPen(platform::ui::ToQColor(platform::ui::Colour::System(platform::ui::Colour::ButtonFace),
                                            palette(), Qt::lightGray),
                     1);
    return true;
}

void ZREyeView::Start() {
    if (!m_bCreated)
        return;
    m_bTimerRunning = SetTimer(m_TimerId, m_ScrollDelay);
    m_bAsleep = false;
    m_LastTick = platform::core::TickCount();
}

void ZREyeView::SetColors(unsigned long foreground, unsigned long background) {
    m_Foreground = foreground;
    m_Background = background;
    update();
}

void ZREyeView::SetFont(const QFont* font, bool redraw) {
    m_pFont = font ? std::make_unique<QFont>(*font) : nullptr;
    if (redraw && m_bCreated)
        update();
}

bool ZREyeView::SetScrollDelay(unsigned ms) {
    if (ms == m_ScrollDelay)
        return true;
    m_ScrollDelay = ms;
    if (!m_bCreated)
        return true;
    KillTimer(m_TimerId);
    m_bTimerRunning = SetTimer(m_TimerId, m_ScrollDelay);
    m_bAsleep = false;
    m_LastTick = platform::core::TickCount();
    return m_bTimerRunning;
}

void ZREyeView::OnTimer(int id) {
    if (id != m_TimerId)
        return;
    m_LastTick = platform::core::TickCount();
    // Ending the motion takes one more paint. With 4 painted and 5 counted, this tick draws the
    // line; the next finds 5 equal to 5 but m_bShowsIdle false, so IDLE is painted; the one after
    // lets the timer sleep.
    if (m_bVisible && (CurrentCount() != m_PaintedCount || !m_bShowsIdle)) {
        update();
        return;
    }
    // Nothing has changed since "IDLE" was painted, or nobody sees it: the timer sleeps until work is counted again, so
    // an idle program does not wake up several times a second for a picture that stays the same.
    KillTimer(m_TimerId);
    m_bAsleep = true;
}

void ZREyeView::Wake() {
    if (!m_bAsleep || !m_bCreated || !m_bTimerRunning)
        return;
    m_bAsleep = false;
    m_bTimerRunning = SetTimer(m_TimerId, m_ScrollDelay);
}

void ZREyeView::OnIncrement() {
    if (!m_bCreated || !m_bTimerRunning)
        return;
    // Worker threads count too, but only the window's own thread may paint or start its timer.
    if (QThread::currentThread() != thread()) {
        if (m_bAsleep)
            QMetaObject::invokeMethod(this, [this] { Wake(); }, Qt::QueuedConnection);
        return;
    }
    Wake();
    // At a delay of 70, a call 69 ms after the last tick returns here and one at 70 ms paints, so
    // frequent counting does not flood the window with paints.
    if (platform::core::TickCount() - m_LastTick < m_ScrollDelay)
        return;
    m_LastTick = platform::core::TickCount();
    // repaint draws before it returns; update would wait for the event loop, which a busy caller
    // is not running.
    repaint();
}

void ZREyeView::paintEvent(QPaintEvent*) {
    platform::ui::Guard("activity indicator", [this] {
        if (!m_bVisible || m_ClientRect.isEmpty())
            return;
        QPixmap buffer(m_ClientRect.size());
        {
            // The inner block ends this painter before the pixmap is drawn to the window.
            QPainter memory(&buffer);
            DoPaint(memory);
        }
        QPainter(this).drawPixmap(0, 0, buffer);
    });
}

void ZREyeView::DoPaint(QPainter& dc) {
    const QRect& r = m_ClientRect;
    dc.fillRect(r, FromBgr(m_Background));
    dc.setPen(FromBgr(m_Foreground));
    dc.setBackgroundMode(Qt::TransparentMode);
    if (m_pFont)
        dc.setFont(*m_pFont);
    const int count = CurrentCount();
    m_bShowsIdle = count == m_PaintedCount;
    if (m_bShowsIdle) {
        dc.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("IDLE"));
    } else {
        m_PaintedCount = count;
        // Edges as the window has them: right is one past the last column.
        const int left = r.left();
        const int right = r.left() + r.width();
        // The position is clamped before the direction turns. For a width of 100 and a step of 1,
        // 100 goes to 101, is set back to 100, and the next step gives 99.
        s_Position += m_ScrollStep * s_Direction;
        if (s_Position < left) {
            s_Position = left;
            s_Direction = -s_Direction;
        } else if (s_Position > right) {
            s_Position = right;
            s_Direction = -s_Direction;
        }
        // Two pixels wide, centred on the position as a two-pixel pen would be.
        dc.fillRect(QRect(s_Position - 1, r.top(), 2, r.height()), FromBgr(m_Foreground));
    }
    Draw3DBorder(dc, r);
}

void ZREyeView::Draw3DBorder(QPainter& dc, QRect rect) {
    const int left = rect.left();
    const int top = rect.top();
    // Right and bottom are one past the last pixel, while drawLine includes both end points. At a
    // width of 100 the white edge is therefore column 99 and the face line column 98.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    dc.setPen(m_ShadowPen);
    dc.drawLine(left, bottom - 2, left, top);
    dc.drawLine(left, top, right - 2, top);
    dc.setPen(m_WhitePen);
    dc.drawLine(right - 1, top, right - 1, bottom - 1);
    dc.drawLine(right - 1, bottom - 1, left, bottom - 1);
    dc.setPen(m_FacePen);
    dc.drawLine(right - 2, top + 1, right - 2, bottom - 2);
    dc.drawLine(right - 2, bottom - 2, left + 1, bottom - 2);
}

void ZREyeView::resizeEvent(QResizeEvent* event) {
    m_ClientRect = rect();
    QWidget::resizeEvent(event);
}

void ZREyeView::showEvent(QShowEvent* event) {
    m_bVisible = true;
    // A tick while hidden puts the timer to sleep even if a change is still unpainted; waking it
    // here lets the next tick catch up.
    Wake();
    QWidget::showEvent(event);
}

void ZREyeView::hideEvent(QHideEvent* event) {
    m_bVisible = false;
    QWidget::hideEvent(event);
}
