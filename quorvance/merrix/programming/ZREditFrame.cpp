/*
 * Builds the editor window around one document and a grid of panes: a vertical splitter holds the
 * rows, and each row is a horizontal splitter of panes. The first pane, made in the constructor,
 * holds the text that later panes attach to, so it exists before a document is opened or the
 * window split. Open binds the file object, loads the text and adds the frame to the main window;
 * closing asks the document first.
 */
#include "quorvance/merrix/programming/ZREditFrame.h"

#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditView.h"

#include <QSplitter>

using namespace platform::ui::ids;

ZREditFrame::ZREditFrame(QWidget* parent)
    : CSizableChildFrame(parent), m_pDocument(std::make_unique<ZREditDoc>()) {
    m_pRows = new QSplitter(Qt::Vertical);
    m_pRows->setChildrenCollapsible(false);
    auto* columns = new QSplitter(Qt::Horizontal);
    columns->setChildrenCollapsible(false);
    m_pRows->addWidget(columns);
    // MakePane passes the document to the pane, so the document is built in the initializer list,
    // before this.
    ZREditView* first = MakePane();
    columns->addWidget(first);
    m_pDocument->SetView(first);
    m_pDocument->AddView(first);
    SetView(m_pRows);
}

ZREditFrame::~ZREditFrame() {
    // The panes go with the frame's widgets; the document must not outlive the views' use of it.
    for (ZREditView* pane : m_Panes)
        m_pDocument->RemoveView(pane);
}

// Until the text is loaded the frame belongs to the unique_ptr, so a failed read deletes it and
// its document, which stops observing the file.
ZREditFrame* ZREditFrame::Open(const std::string& path, ZRFile* file) {
    auto frame = std::make_unique<ZREditFrame>();
    frame->m_pDocument->SetFile(file);
    if (!frame->m_pDocument->OnOpenDocument(path))
        return nullptr;
    if (auto* main = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow()))
        main->AddChildFrame(frame.get());
    return frame.release();
}

ZREditView* ZREditFrame::MakePane() {
    auto* pane = new ZREditView(m_pDocument.get());
    pane->setMinimumSize(kMinPaneSize, kMinPaneSize);
    if (!m_Panes.empty()) {
        // Every pane shows the first one's text.
        pane->setDocument(m_Panes.front()->document());
        // Panes made by a later Split would otherwise miss what SetNodeMgr and SetHelpTopic gave
        // to the panes there at the time.
        pane->SetNodeMgr(m_Panes.front()->GetNodeMgr());
        pane->SetHelpTopic(m_Panes.front()->GetHelpTopic());
    }
    m_Panes.push_back(pane);
    return pane;
}

// Keyboard focus wins, then the frame's active view, then the first pane, which is there from
// construction on.
ZREditView* ZREditFrame::GetActiveEditView() const {
    for (ZREditView* pane : m_Panes)
        if (pane->hasFocus())
            return pane;
    if (auto* view = dynamic_cast<ZREditView*>(ActiveView()))
        return view;
    return GetView();
}

void ZREditFrame::SetNodeMgr(ZRNodeMgr* node) {
    for (ZREditView* pane : m_Panes)
        pane->SetNodeMgr(node);
    SetController(node);
}

void ZREditFrame::SetHelpTopic(unsigned long topic) {
    CSizableChildFrame::SetHelpTopic(topic);
    for (ZREditView* pane : m_Panes)
        pane->SetHelpTopic(topic);
}

void ZREditFrame::Split(int rows, int columns) {
    rows = std::clamp(rows, 1, kMaxPanes);
    columns = std::clamp(columns, 1, kMaxPanes);
    // Panes are made once and then only shown or hidden, so a pane keeps its place in the text.
    while (m_pRows->count() < rows) {
        auto* line = new QSplitter(Qt::Horizontal);
        line->setChildrenCollapsible(false);
        m_pRows->addWidget(line);
    }
    // Hidden rows are visited too and filled up to the asked column count. Split(2, 2) on a fresh
    // window adds one pane to row 0 and two to row 1; Split(1, 1) afterwards hides three of the
    // four and deletes none.
    for (int r = 0; r < m_pRows->count(); ++r) {
        auto* line = static_cast<QSplitter*>(m_pRows->widget(r));
        while (line->count() < columns)
            line->addWidget(MakePane());
        line->setVisible(r < rows);
        for (int c = 0; c < line->count(); ++c)
            line->widget(c)->setVisible(r < rows && c < columns);
    }
    m_Rows = rows;
    m_Columns = columns;
}

const platform::ui::CommandTable* ZREditFrame::Commands() const {
    using Row = platform::ui::CommandRow<ZREditFrame>;
    using State = platform::ui::CommandState;
    static const platform::ui::CommandTable table{
        {Row(
            ID_WINDOW_SPLIT,
            [](ZREditFrame& frame) {
                // One pane, two side by side, then four.
                if (frame.m_Rows == 1 && frame.m_Columns == 1)
                    frame.Split(1, 2);
                else if (frame.m_Rows == 1)
                    frame.Split(2, 2);
                else
                    frame.Split(1, 1);
            },
            [](const ZREditFrame&, State& state) { state.enabled = true; })},
        CSizableChildFrame::Commands()};
    return &table;
}

bool ZREditFrame::CanClose() {
    // Asked before the base class, so Cancel or a failed save stops the closing at once.
    if (!m_pDocument->SaveModified())
        return false;
    return CSizableChildFrame::CanClose();
}
