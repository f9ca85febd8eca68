/*
 * Implements an MDI child window that hosts views, tracks which one is active and routes commands.
 * Commands are offered to the active view, then the frame, then an outside owner through a gate
 * that passes only listed ids. Closing asks CanClose first and tells the views only once the close
 * is accepted; activation changes reach the frame's own hook before the active view. Calls into
 * views and overridable hooks go through Guard or GuardResult.
 */
#include "platform/ui/ChildFrame.h"

#include "platform/ui/Guard.h"
#include "platform/ui/View.h"

#include <QCloseEvent>
#include <QMdiArea>

#include <algorithm>

namespace platform::ui {

// Passes a command to the owner only for the ids the frame routes to it.
class ChildFrame::OwnerGate : public CommandTarget {
public:
    explicit OwnerGate(ChildFrame& frame) : m_frame(frame) {}
    bool OnCommand(unsigned id) override {
        CommandTarget* owner = Open(id);
        return owner && owner->OnCommand(id);
    }
    bool OnUpdateCommand(unsigned id, CommandState& state) override {
        CommandTarget* owner = Open(id);
        return owner && owner->OnUpdateCommand(id, state);
    }
    bool HasCommand(unsigned id) const override {
        CommandTarget* owner = Open(id);
        return owner && owner->HasCommand(id);
    }

private:
    // Checked anew on each call, so a changed owner or id list takes effect without replacing the
    // gate. Null, meaning no owner or an id not routed, makes all three calls answer false.
    CommandTarget* Open(unsigned id) const {
        return m_frame.m_owner && m_frame.RoutesToOwner(id) ? m_frame.m_owner : nullptr;
    }
    ChildFrame& m_frame;
};

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent), m_gate(std::make_unique<OwnerGate>(*this)) {
    // An accepted close also deletes the frame, so pointers to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(
        this, &QMdiSubWindow::windowStateChanged, this,
        [this](Qt::WindowStates oldState, Qt::WindowStates newState) { StateChanged(oldState, newState); });
}

ChildFrame::~ChildFrame() {
    // The toolkit's frame still changes state while it goes; this part is gone by then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

void ChildFrame::SetView(QWidget* view) {
    setWidget(view);
    View* first = ViewOf(view);
    // When the widget is only a container, the first view found inside it becomes the active one.
    if (!first && view)
        for (QWidget* child : view->findChildren<QWidget*>())
            if ((first = dynamic_cast<View*>(child)))
                break;
    // Set without notification: no view gets OnActivateView merely for being installed.
    SetActiveView(first, false);
}

View* ChildFrame::ActiveView() const {
    return m_activeView ? dynamic_cast<View*>(m_activeView.data()) : nullptr;
}

void ChildFrame::SetActiveView(View* view, bool notify) {
    View* old = ActiveView();
    // Stored before the handlers run, so a handler that calls ActiveView already sees the new
    // view. The old view is told first, then the new one; choosing the same view again tells
    // nobody.
    m_activeView = WidgetOf(view);
    if (!notify || old == view)
        return;
    if (old)
        Guard("OnActivateView", [&] { old->OnActivateView(false, view, old); });
    if (view)
        Guard("OnActivateView", [&] { view->OnActivateView(true, view, old); });
}

namespace {

// The views of the frame's widget, outer ones first.
std::vector<View*> ViewsIn(QWidget* top) {
    std::vector<View*> views;
    if (!top)
        return views;
    // findChildren does not include the widget it starts from, so top is tested separately.
    if (auto* view = dynamic_cast<View*>(top))
        views.push_back(view);
    for (QWidget* child : top->findChildren<QWidget*>()) // depth first, parents before children
        if (auto* view = dynamic_cast<View*>(child))
            views.push_back(view);
    return views;
}

} // namespace

void ChildFrame::SendInitialUpdate() {
    // The list is complete before the first handler runs, so views created by a handler are not
    // called in this round.
    for (View* view : ViewsIn(widget()))
        Guard("OnInitialUpdate", [&] { view->OnInitialUpdate(); });
}

void ChildFrame::SendCloseFrame() {
    for (View* view : ViewsIn(widget()))
        Guard("OnCloseFrame", [&] { view->OnCloseFrame(); });
}

ChildFrame* ChildFrame::FrameOf(QWidget* widget) {
    // The search starts at the widget itself, so a frame passed in is its own answer; null gives
    // null.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<ChildFrame*>(w))
            return frame;
    return nullptr;
}

void ChildFrame::SetOwner(CommandTarget* owner) {
    m_owner = owner;
}

bool ChildFrame::RoutesToOwner(unsigned id) const {
    return std::find(m_routed.begin(), m_routed.end(), id) != m_routed.end();
}

// The order is the priority in which targets are offered a command. The pointers are not owned,
// and the active view may change, so the chain is built afresh for each call.
std::vector<CommandTarget*> ChildFrame::CommandChain() {
    std::vector<CommandTarget*> chain;
    if (View* view = ActiveView())
        chain.push_back(view);
    chain.push_back(this);
    chain.push_back(m_gate.get());
    return chain;
}

QSize ChildFrame::sizeHint() const {
    const QSize hint = QMdiSubWindow::sizeHint();
    if (!widget() || isMinimized() || isMaximized() || !isVisible())
        return hint;
    // A visible frame in its normal state never hints at less than its present size, so resizing
    // to the hint can only enlarge it: at 400x300 with a hint of 250x350 it answers 400x350.
    return size().expandedTo(hint);
}

void ChildFrame::ActivateFrame(int show) {
    switch (show) {
    case ShowHide:
        hide();
        return;
    case ShowNormal:
    case ShowRestore:
        showNormal();
        break;
    case ShowMinimized:
        showMinimized();
        break;
    case ShowMaximized:
        showMaximized();
        break;
    default:
        // An unknown value counts as ShowKeep: the window state stays as it is, and the frame is
        // only shown if hidden.
        show = ShowKeep;
        break;
    }
    if (show == ShowKeep && isHidden())
        this->show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    // Comes after the activation, which may move the focus itself, so that the active view, or
    // else the frame's widget, ends up with it.
    if (QWidget* view = m_activeView ? m_activeView.data() : widget())
        view->setFocus();
}

void ChildFrame::SetMinTrackSize(int width, int height) {
    m_minWidth = width;
    m_minHeight = height;
    // Qt does not accept negative minimum sizes, so they become 0 here, while the members keep the
    // values as given.
    setMinimumSize(width < 0 ? 0 : width, height < 0 ? 0 : height);
}

void ChildFrame::Destroy() {
    // Must be set before close(), whose closeEvent reads it to skip the CanClose question.
    m_destroying = true;
    close();
}

bool ChildFrame::CanClose() {
    return true;
}

void ChildFrame::OnFrameActivated(bool) {}

void ChildFrame::closeEvent(QCloseEvent* event) {
    // A failing answer keeps the frame: closing could lose what the owner still holds in it.
    if (!m_destroying && !GuardResult("CanClose", false, [&] { return CanClose(); })) {
        event->ignore();
        return;
    }
    // The toolkit closes the inner widget here, and that widget may still refuse, even after
    // Destroy. Hence the second test before the views are told.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        SendCloseFrame();
}

void ChildFrame::StateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    bool wasActive = oldState & Qt::WindowActive;
    bool active = newState & Qt::WindowActive;
    // Maximizing or restoring an active frame also arrives here, but leaves the active bit alone
    // and is ignored.
    if (wasActive == active)
        return;
    Guard("OnFrameActivated", [&] { OnFrameActivated(active); });
    if (View* view = ActiveView())
        Guard("OnActivateFrame", [&] { view->OnActivateFrame(active, this); });
}

} // namespace platform::ui
