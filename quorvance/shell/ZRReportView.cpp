/*
 * Shows generated report text in a read-only editor and prints it. Open builds document, view and
 * frame but leaves the frame unshown, so the opener can fill in the text before it calls
 * ShowFrame. The document supplies the editor's buffer and syntax, and its title is passed on
 * again at printing. Print commands arrive through the command table and go to the shared print
 * view as an HTML file, or to the printer directly when there is no such view.
 */
#include "quorvance/shell/ZRReportView.h"

#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Text.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRHtmlPrint.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRWebView.h"

#include <QPrinter>

using namespace platform::ui::ids;

ZRReportView::ZRReportView(std::unique_ptr<ZRReportDoc> document, QWidget* parent)
    : SourceEditor(parent), m_pDocument(std::move(document)) {
    if (m_pDocument) {
        setDocument(m_pDocument->GetBuffer());
        SetLanguage(m_pDocument->GetSyntax());
        m_pDocument->AddView(this);
    }
    setReadOnly(true);
}

// Observers are told first, while the document still exists; the view then leaves the document's
// list before the member that owns the document is destroyed.
ZRReportView::~ZRReportView() {
    Notify(ZRUpdate::Destroying);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

ZRReportView* ZRReportView::Open(ZRNodeMgr* controller, const std::string& title, int helpId) {
    auto document = std::make_unique<ZRReportDoc>();
    // A refusal ends here, before a frame or view has been created that would need deleting.
    if (!document->OnNewDocument())
        return nullptr;
    document->SetTitle(title);
    auto* frame = new CSizableChildFrame;
    auto* view = new ZRReportView(std::move(document));
    frame->SetView(view);
    frame->setWindowTitle(platform::ui::ToQString(title));
    if (controller)
        controller->AddSimpleView(view, view);
    frame->SetController(controller);
    frame->SetHelpTopic(static_cast<unsigned long>(helpId));
    view->SetHelpId(helpId);
    return view;
}

void ZRReportView::ShowFrame() {
    CSizableChildFrame* frame = GetFrame();
    if (!frame)
        return;
    // A frame that already sits in an MDI area is not added again, so a repeated call just
    // activates it.
    if (auto* main = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow());
        main && !frame->mdiArea())
        main->AddChildFrame(frame);
    frame->ActivateFrame();
}

std::string ZRReportView::Title() const {
    return m_pDocument ? m_pDocument->GetTitle() : std::string();
}

CSizableChildFrame* ZRReportView::GetFrame() const {
    return dynamic_cast<CSizableChildFrame*>(
        platform::ui::ChildFrame::FrameOf(const_cast<ZRReportView*>(this)));
}

void ZRReportView::SetText(const std::string& text) {
    // A read-only editor takes no text, not even its opener's.
    setReadOnly(false);
    SourceEditor::SetText(text);
    setReadOnly(true);
}

std::string ZRReportView::GetText() const {
    return Text();
}

const platform::ui::CommandTable* ZRReportView::Commands() const {
    using Row = platform::ui::CommandRow<ZRReportView>;
    // Built once and shared by all report views, so each row receives its view as an argument
    // instead of capturing one.
    static const platform::ui::CommandTable table{
        Row(ID_FILE_PRINT, &ZRReportView::Print),
        Row(ID_FILE_PRINT_DIRECT, &ZRReportView::Print),
        Row(ID_FILE_PRINT_PREVIEW, &ZRReportView::Print),
        Row(ID_HELP,
            [](ZRReportView& view) {
                if (view.m_HelpId != 0)
                    platform::ui::ShowHelp(static_cast<unsigned long>(view.m_HelpId),
                                           platform::ui::HELP_CONTEXT);
                else
                    platform::ui::ShowHelp(0, platform::ui::HELP_CONTENTS);
            }),
    };
    return &table;
}

void ZRReportView::Print(unsigned id) {
    ZRWebView* web = ZRGlobalDataMgr::m_pInstance ? ZRGlobalDataMgr::m_pInstance->m_pPrintView : nullptr;
    if (!web) {
        QPrinter& printer = ZRWebView::GetPrinter();
        if (id == ID_FILE_PRINT_PREVIEW)
            ZRWebView::RunPrintPreview(printer, [this](QPrinter* p) { PrintTo(*p, Title(), false); });
        else if (id == ID_FILE_PRINT_DIRECT || ZRWebView::RunPrintDialog(printer))
            PrintTo(printer, Title(), false);
        return;
    }
    ZRHtmlPrint html;
    html.SetText(GetText());
    if (!html.WriteHtml(Title())) {
        platform::core::MessageBox(platform::core::Format("Unable to write %s.", html.GetFileName().c_str()));
        return;
    }
    // The print view acts on the page it has loaded, so the navigation must finish before the
    // command is passed on.
    web->NavigateAndWait(html.GetFileName());
    web->OnCommand(id);
}
