/*
 * Loads an HTML file into a text document and prints, previews or sets up the page on one shared
 * printer. CreatePrintView makes the start-up view and registers it in the global data, and the
 * destructor takes that entry back. The commands are enabled while a document is loaded. The
 * toolkit's print dialogs are wrapped in PrintRequest, so that they pass through DoModal like the
 * program's own dialogs.
 */
#include "quorvance/shell/ZRWebView.h"

#include "platform/core/FileStream.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Text.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

using namespace platform::ui::ids;

namespace {

constexpr const char* kErrorPage =
    "<HTML><HEAD><TITLE>Error</TITLE><BODY>Print function failed. Please try again.</BODY>";

// Created by GetPrinter on first use and owned here until DeletePrinter runs.
QPrinter* s_pPrinter = nullptr;

void DeletePrinter() {
    delete s_pPrinter;
    s_pPrinter = nullptr;
}

// A print dialog of the toolkit, handed to the modal hook like every dialog: a script answers it
// without a window, the program's hook runs the real one.
class PrintRequest : public platform::ui::Dialog {
public:
    PrintRequest(int id, const std::string& title, std::function<bool(QWidget*)> run)
        : Dialog(id, title, {}, platform::ui::GetMainWindow()), m_run(std::move(run)) {}

    // Runs the toolkit's dialog in place of this one, which has no controls, and turns its answer
    // into the codes that WebViewAsk tests.
    int exec() override { return m_run(parentWidget()) ? platform::core::IDOK : platform::core::IDCANCEL; }

private:
    std::function<bool(QWidget*)> m_run;
};

bool WebViewAsk(int id, const std::string& title, std::function<bool(QWidget*)> run) {
    PrintRequest request(id, title, std::move(run));
    return request.DoModal() == platform::core::IDOK;
}

} // namespace

ZRWebView::ZRWebView(QWidget* parent) : QWidget(parent) {
    hide();
}

ZRWebView::~ZRWebView() {
    // Another view may be the registered one; its entry must survive the end of this view.
    if (ZRGlobalDataMgr::m_pInstance && ZRGlobalDataMgr::m_pInstance->m_pPrintView == this)
        ZRGlobalDataMgr::m_pInstance->m_pPrintView = nullptr;
}

ZRWebView* ZRWebView::CreatePrintView(QWidget* parent) {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    if (!data)
        return nullptr;
    const std::string path = data->GetPrintFile();
    platform::core::FileSystem::TryMakeDirectories(platform::core::FileSystem::Directory(path));
    // The stream is a temporary that ends with this statement, so the page is written out and
    // closed before NavigateAndWait opens the file.
    platform::core::OpenOutputFile(path, std::ios::binary | std::ios::trunc) << kErrorPage;
    auto* view = new ZRWebView(parent);
    view->NavigateAndWait(path);
    data->m_pPrintView = view;
    return view;
}

bool ZRWebView::NavigateAndWait(const std::string& path) {
    m_bDocumentComplete = false;
    // The old page goes before the file is opened, so a failed read leaves no document and the
    // complete flag false.
    m_pDocument.reset();
    QFile file(platform::ui::ToQString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Loading is synchronous: the page is complete when setHtml returns.
    auto document = std::make_unique<QTextDocument>();
    // Relative names in the page, such as those of images, are resolved against the page file's
    // own place.
    document->setBaseUrl(QUrl::fromLocalFile(file.fileName()));
    document->setHtml(QString::fromUtf8(file.readAll()));
    m_pDocument = std::move(document);
    OnDocumentComplete();
    return true;
}

void ZRWebView::OnPrintCommand(unsigned id) {
    if (!m_pDocument)
        return;
    QPrinter& printer = GetPrinter();
    QTextDocument* document = m_pDocument.get();
    switch (id) {
    case ID_FILE_PRINT:
        // Choices made in the dialog stay in the shared printer, so a later direct print uses them
        // too.
        if (RunPrintDialog(printer))
            document->print(&printer);
        break;
    case ID_FILE_PRINT_DIRECT:
        document->print(&printer);
        break;
    case ID_FILE_PRINT_PREVIEW:
        // The lambda holds a bare pointer: the document must not be replaced by another
        // NavigateAndWait until the preview has closed.
        RunPrintPreview(printer, [document](QPrinter* p) { document->print(p); });
        break;
    // Page set-up, the one other id in the command table, ends up here.
    default:
        RunPageSetup(printer);
        break;
    }
}

const platform::ui::CommandTable* ZRWebView::Commands() const {
    using Row = platform::ui::CommandRow<ZRWebView>;
    static const auto loaded = [](const ZRWebView& view, platform::ui::CommandState& state) {
        state.enabled = view.m_pDocument != nullptr;
    };
    static const platform::ui::CommandTable table{
        Row(ID_FILE_PRINT, &ZRWebView::OnPrintCommand, loaded),
        Row(ID_FILE_PRINT_DIRECT, &ZRWebView::OnPrintCommand, loaded),
        Row(ID_FILE_PRINT_PREVIEW, &ZRWebView::OnPrintCommand, loaded),
        Row(ID_FILE_PRINT_SETUP, &ZRWebView::OnPrintCommand, loaded),
    };
    return &table;
}

// ---- Printing

QPrinter& ZRWebView::GetPrinter() {
    if (!s_pPrinter) {
        s_pPrinter = new QPrinter(QPrinter::HighResolution);
        // The printer goes before the toolkit does.
        qAddPostRoutine(DeletePrinter);
    }
    return *s_pPrinter;
}

bool ZRWebView::RunPrintDialog(QPrinter& printer) {
    return WebViewAsk(IDD_PRINT, "Print", [&printer](QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}

bool ZRWebView::RunPageSetup(QPrinter& printer) {
    return WebViewAsk(IDD_PAGE_SETUP, "Page Setup", [&printer](QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}

bool ZRWebView::RunPrintPreview(QPrinter& printer, std::function<void(QPrinter*)> paint) {
    // Capturing by reference is enough, because the request runs and is destroyed before this
    // function returns.
    return WebViewAsk(IDD_PRINT_PREVIEW, "Print Preview", [&printer, &paint](QWidget* parent) {
        QPrintPreviewDialog dialog(&printer, parent);
        // The preview asks for its pages through this signal, so it must be connected before exec
        // starts.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* p) { paint(p); });
        return dialog.exec() == QDialog::Accepted;
    });
}
