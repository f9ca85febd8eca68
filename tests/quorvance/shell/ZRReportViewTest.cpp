/*
 * Opens report windows in a real main window and follows their text to the printer. With a print
 * view registered in ZRGlobalDataMgr, a print command writes the report as an HTML page to the
 * print file, and the print view loads and prints that page; without one, the report prints
 * itself. The tests share one static printer, switched to PDF, so a print shows up as a file that
 * can be examined. Each print needs its output name set through Pdf beforehand.
 */
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRWebView.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace unit_ZRReportViewTest {

using namespace platform::ui::ids;

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;

namespace {

// A node with an empty Initialize, enough to own a report window and be asked to close it.
class PlainNode : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    void Initialize() override {}
};

// A file that cannot be opened reads as an empty string, so callers see a failed comparison and no
// exception.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prints go to PDF files in a private directory; the print file lands there too.
class ZRReportViewTest : public testing::Test {
protected:
    void SetUp() override {
        // Redirected first, before anything in a test asks ZRGlobalDataMgr for the print file.
        m_DataHome.emplace("XDG_DATA_HOME", m_Dir.Path().string());
        main.show();
        platform::ui::SetMainWindow(&main);
        ZRWebView::GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    // Runs while the main member still exists, so the global pointer is cleared before its target
    // dies. Destroying the data manager keeps a print view or path of one test from reaching the
    // next, and it happens before the environment is restored.
    void TearDown() override {
        platform::ui::SetMainWindow(nullptr);
        ZRGlobalDataMgr::DestroyInstance();
        m_DataHome.reset();
    }
    // Sets the name on the shared printer and creates nothing, so the returned path exists only
    // once something has printed. The name stays in force until the next call.
    std::string Pdf(const std::string& name) {
        std::string path = m_Dir.File(name);
        ZRWebView::GetPrinter().setOutputFileName(QString::fromStdString(path));
        return path;
    }
    // rfind with position 0 tests the prefix alone; a missing file gives an empty text and
    // therefore false.
    static bool IsPdf(const std::string& path) { return ReadFile(path).rfind("%PDF", 0) == 0; }

    TempDir m_Dir;
    std::optional<ScopedEnv> m_DataHome;
    platform::ui::MainWindow main;
};

TEST_F(ZRReportViewTest, OpensAWindowOfItsNodeThatClosesWithIt) {
    PlainNode node(nullptr, nullptr, nullptr);
    // 1142 is the help topic of this window; it comes back in the first help request below.
    ZRReportView* view = ZRReportView::Open(&node, "drive.par - Conversion Results", 1142);
    ASSERT_NE(view, nullptr);
    view->SetText("Conversion completed successfully.");
    view->ShowFrame();
    CSizableChildFrame* frame = view->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetController(), &node);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("drive.par - Conversion Results"));
    EXPECT_EQ(main.ActiveChildFrame(), frame);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->GetText(), "Conversion completed successfully.");
    EXPECT_EQ(view->Language(), platform::ui::SourceEditor::kLanguageReport);
    EXPECT_EQ(view->GetDocument()->GetTitle(), "drive.par - Conversion Results");

    std::vector<std::pair<unsigned long, unsigned>> help;
    auto previous =
        platform::ui::SetHelpHandler([&help](unsigned long t, unsigned c) { help.emplace_back(t, c); });
    view->OnCommand(ID_HELP);
    // With topic 0 the view still asks for help, but with command 3 in place of command 1.
    view->SetHelpId(0);
    view->OnCommand(ID_HELP);
    platform::ui::SetHelpHandler(previous);
    EXPECT_EQ(help, (std::vector<std::pair<unsigned long, unsigned>>{{1142, 1}, {0, 3}}));

    // The node closes its windows: the report goes and the node forgets it.
    EXPECT_TRUE(node.IsWindowOpen());
    EXPECT_TRUE(node.DoCloseWindows());
    // The window is deleted through a posted event, which Qt does not deliver by itself here
    // because no event loop runs; without this line the checks below would still see the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(node.IsWindowOpen());
    EXPECT_TRUE(main.ChildFrames().empty());
}

TEST_F(ZRReportViewTest, PrintsThroughThePrintViewWithoutADialog) {
    ZRWebView* web = ZRWebView::CreatePrintView(&main);
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(ZRGlobalDataMgr::Instance()->m_pPrintView, web);
    const std::string printFile = ZRGlobalDataMgr::Instance()->GetPrintFile();
    // The state before any report is printed: the print file already exists with 85 bytes and the
    // view has finished loading.
    EXPECT_EQ(ReadFile(printFile).size(), 85u);
    EXPECT_TRUE(web->IsDocumentComplete());

    ZRReportView* view = ZRReportView::Open(nullptr, "Drive Report", 0);
    view->SetText("Name: Axis 1\nMode: <Velocity>\n");
    // The direct command prints at once, so the file name must be in place before it.
    const std::string pdf = Pdf("direct.pdf");
    EXPECT_TRUE(view->OnCommand(ID_FILE_PRINT_DIRECT));
    EXPECT_TRUE(IsPdf(pdf));
    // The page the print view printed is the report, titled after its document.
    const std::string page = ReadFile(printFile);
    EXPECT_NE(page.find("<TITLE>Drive Report</TITLE>"), std::string::npos);
    // Markup characters are escaped on the way into the page; unescaped, <Velocity> would be taken
    // for a tag and vanish from the print.
    EXPECT_NE(page.find("Mode: &lt;Velocity&gt;"), std::string::npos);
    // Shows that the print view really loaded the new page, and that the file was not merely
    // written.
    EXPECT_EQ(web->GetDocument()->toPlainText().contains(QStringLiteral("Axis 1")), true);

    // Print asks first; Cancel prints nothing.
    const std::string cancelled = Pdf("cancelled.pdf");
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Print", [](platform::core::ModalRequest&) { return IDCANCEL; });
        view->OnCommand(ID_FILE_PRINT);
    }
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    // A fresh name, so that the PDF found afterwards can only come from the confirmed print.
    const std::string printed = Pdf("printed.pdf");
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Print", [](platform::core::ModalRequest&) { return IDOK; });
        view->OnCommand(ID_FILE_PRINT);
    }
    EXPECT_TRUE(IsPdf(printed));
    // Opened without a node, the report has nobody to close its window, so the test deletes the
    // frame.
    delete view->GetFrame();
    delete web;
    // The print view takes itself out of the data manager when it dies; otherwise the shared
    // pointer would dangle.
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_pPrintView, nullptr);
}

// No print view is created here, so the report has to take its own route to the printer, and
// editor.html stays unwritten.
TEST_F(ZRReportViewTest, PrintsItselfWhenThereIsNoPrintView) {
    ZRReportView* view = ZRReportView::Open(nullptr, "Faults", 0);
    view->SetText("No faults.");
    const std::string pdf = Pdf("own.pdf");
    view->OnCommand(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(IsPdf(pdf));
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "Kelbrant Vuzovaruza" / "Quorvance" / "editor.html"));

    // Declared after the direct print, which is expected to open no dialog; the preview does open
    // one, and it is cancelled.
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Print Preview", [](platform::core::ModalRequest&) { return IDCANCEL; });
    view->OnCommand(ID_FILE_PRINT_PREVIEW);
    delete view->GetFrame();
}

TEST_F(ZRReportViewTest, PrintViewDoesNothingWithoutAPage) {
    ZRWebView web;
    // A failed load leaves the view with no document at all, which is the state the four commands
    // below are tried in.
    EXPECT_FALSE(web.NavigateAndWait(m_Dir.File("missing.html")));
    EXPECT_EQ(web.GetDocument(), nullptr);
    const std::string pdf = Pdf("nothing.pdf");
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
        // The commands count as handled although they are disabled, and they neither print nor
        // ask: no dialog is scripted.
        EXPECT_TRUE(web.OnCommand(id));
        platform::ui::CommandState state;
        EXPECT_TRUE(web.OnUpdateCommand(id, state));
        EXPECT_FALSE(state.enabled);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace

} // namespace unit_ZRReportViewTest
