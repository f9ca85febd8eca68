/*
 * Arranges five panes in nested splitters and binds them to one cam file. SetCamFile attaches and
 * detaches the view and then its panes, so passing null releases the file everywhere before a
 * closing frame tells the observers. The left column's width lives in m_LeftWidth and the upper
 * two charts' height shares in m_Shares; resizeEvent lays the splitters out again from both.
 */
#include "quorvance/merrix/programming/ZRCamView.h"

#include "kitbase/model/ZRUpdate.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/programming/ZRCamAccelView.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamPositionView.h"
#include "quorvance/merrix/programming/ZRCamPropsView.h"
#include "quorvance/merrix/programming/ZRCamTableView.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"
#include "quorvance/merrix/programming/ZRCamVelocityView.h"

#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace {

// Grows by 2 pixels on every side: the splitters' own borders stay out of sight.
constexpr int kBorder = 2;

QSplitter* MakeSplitter(Qt::Orientation orientation, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

// The splitter becomes the pane's parent and so its owner; the returned pointer serves later
// access and is not to be deleted.
template <class Pane> Pane* AddPane(QSplitter* splitter, Pane* pane) {
    pane->resize(ZRCamView::kPaneWidth, ZRCamView::kPaneHeight);
    splitter->addWidget(pane);
    return pane;
}

} // namespace

ZRCamView::ZRCamView(QWidget* parent) : QWidget(parent) {
    m_pOuter = MakeSplitter(Qt::Horizontal, this);
    m_pLeft = MakeSplitter(Qt::Vertical, m_pOuter);
    m_pRight = MakeSplitter(Qt::Vertical, m_pOuter);
    m_pOuter->addWidget(m_pLeft);
    m_pOuter->addWidget(m_pRight);
    // The left column keeps its width; the charts take what the window gains.
    m_pOuter->setStretchFactor(0, 0);
    m_pOuter->setStretchFactor(1, 1);
    m_pProps = AddPane(m_pLeft, new ZRCamPropsView);
    m_pTable = AddPane(m_pLeft, new ZRCamTableView);
    m_pLeft->setStretchFactor(0, 0);
    m_pLeft->setStretchFactor(1, 1);
    m_pPosition = AddPane(m_pRight, new ZRCamPositionView);
    m_pVelocity = AddPane(m_pRight, new ZRCamVelocityView);
    m_pAccel = AddPane(m_pRight, new ZRCamAccelView);
    m_pVelocity->setMinimumHeight(60);
    m_pAccel->setMinimumHeight(70);
    m_pRight->setSizes({kPaneHeight, 100, 100});
    // Has to follow the creation of the table, whose needed width it asks for.
    SetLeftColumnWidth(kPolyColumnWidth);
    // A width the user drags to is kept through later resizes.
    connect(m_pOuter, &QSplitter::splitterMoved, this, [this] { m_LeftWidth = m_pOuter->sizes().value(0); });
}

ZRCamView::~ZRCamView() {
    // Tells the observers here if no close came earlier; m_bClosed limits it to one notice.
    Closing();
}

void ZRCamView::SetCamFile(ZRCamFile* file) {
    if (m_pCamFile)
        static_cast<ZRMvcModel*>(m_pCamFile)->RemoveObserver(this);
    m_pCamFile = file;
    if (m_pCamFile)
        static_cast<ZRMvcModel*>(m_pCamFile)->AddObserver(this);
    m_pProps->SetCamFile(file);
    m_pTable->SetCamFile(file);
    m_pPosition->SetCamFile(file);
    m_pVelocity->SetCamFile(file);
    m_pAccel->SetCamFile(file);
    if (m_pCamFile)
        SetLeftColumnWidth(m_pCamFile->IsLinear() ? kLinearColumnWidth : kPolyColumnWidth);
}

void ZRCamView::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!m_pCamFile || subject != static_cast<ZRMvcModel*>(m_pCamFile))
        return;
    if (ReasonOf(message) == ZRUpdate::Destroying) {
        // The editor never outlives its file: the panes let go and the window closes.
        SetCamFile(nullptr);
        if (platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(this))
            frame->Destroy();
        else
            Closing();
        // The code below reads m_pCamFile, which is null by now.
        return;
    }
    const ZRCamUpdate* change = CamUpdateOf(message);
    if (change &&
        (change->m_Change == ZRCamUpdate::ModeChanged || change->m_Change == ZRCamUpdate::TableRead))
        SetLeftColumnWidth(m_pCamFile->IsLinear() ? kLinearColumnWidth : kPolyColumnWidth);
}

void ZRCamView::OnCloseFrame() {
    // The panes let go first: the node may drop the edits (a refresh of the file) when it hears.
    SetCamFile(nullptr);
    Closing();
}

void ZRCamView::Closing() {
    if (m_bClosed)
        return;
    m_bClosed = true;
    Notify(ZRUpdate::Destroying);
}

void ZRCamView::SetLeftColumnWidth(int width) {
    // The table's columns in this desktop's font may need more than the classic width.
    width = std::max(width, m_pTable->NeededWidth());
    m_LeftWidth = width;
    QList<int> sizes = m_pOuter->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    // Before the first layout the sizes add up to 0. The total is then the column plus one pane,
    // so a width of 225 yields the sizes 225 and 200.
    if (total <= 0)
        total = width + kPaneWidth;
    m_pOuter->setSizes({width, std::max(total - width, 0)});
}

void ZRCamView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = event->size().height();
    const QList<int> rows = m_pRight->sizes();
    int total = 0;
    for (int row : rows)
        total += row;
    // Read before the new geometry makes the splitters redistribute their space. A row of 150 in a
    // total of 400 is 0.375, or 18.75 steps, which rounds to 19 steps and a share of 0.38.
    if (height > 0 && total > 0)
        for (int i = 0; i < 2; ++i)
            m_Shares[i] = std::round(rows[i] / static_cast<double>(total) * kShareSteps) / kShareSteps;
    const int leftWidth = m_LeftWidth;
    m_pOuter->setGeometry(-kBorder, -kBorder, event->size().width() + 2 * kBorder, height + 2 * kBorder);
    if (height > 0) {
        // The rows share the splitter's height less its two bars.
        const int available = std::max(height + 2 * kBorder - 2 * m_pRight->handleWidth(), 0);
        int first = height / 3;
        int second = height / 3;
        // With no earlier height to take shares from, the first two charts get a third of the
        // height each and the last one the remainder. Later the rounded shares decide, and the
        // last chart absorbs the rounding.
        if (m_LastHeight > 0) {
            first = static_cast<int>(std::lround(m_Shares[0] * available));
            second = static_cast<int>(std::lround(m_Shares[1] * available));
        }
        m_pPosition->setMinimumHeight(0);
        m_pVelocity->setMinimumHeight(60);
        m_pRight->setSizes({first, second, std::max(available - first - second, 0)});
        const int outerWidth = event->size().width() + 2 * kBorder - m_pOuter->handleWidth();
        m_pOuter->setSizes({leftWidth, std::max(outerWidth - leftWidth, 0)});
    }
    // A height of 0 is stored as well, so the next real resize starts from thirds again.
    m_LastHeight = height;
}
