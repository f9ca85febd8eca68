// The program editor on a project's source file: opened on the working copy, saved back into the
// project, the question before closing with edits (a failed save keeps the window and its edits),
// going to a line, printing to a PDF file, and opening a source at a line through the shell's hook.
#include "quorvance/merrix/programming/ZRProgramEditor.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"
#include "quorvance/shell/ZRWebView.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/ProjectDb.h"
#include "support/ui/ShownMainWindow.h"

#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace unit_ZRProgramEditorTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using namespace platform::ui::ids;

// Copies the characters one for one, without a terminating zero, so TextOf gives back the same
// string.
std::vector<uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string TextOf(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A project "PROJ1" with the source "MAIN.c" in a fresh project database, and a main window.
class ProgramEditor : public ::testing::Test {
protected:
    ProgramEditor() {
        project = std::make_unique<ZRFolder>();
        project->SetClass(merrix::kProjectType);
        project->SetExtension("prj");
        project->Init();
        project->GetName().SetValue("PROJ1");
        // The project is stored in the test database first, and the source is then added to a
        // project that already has its place there.
        project->Create(&db.device);
        auto source = std::make_unique<ZRFile>();
        source->SetClass(merrix::kSourceFileType);
        source->Init();
        source->GetName().SetValue("MAIN.c");
        source->GetContents() = BytesOf("int main()\n{\n\treturn 0;\n}\n");
        // The plain pointer is taken before ownership moves to the project. It is valid only as
        // long as the project is.
        file = source.get();
        project->AddChild(std::move(source), false);
    }
    // The body runs before the members are destroyed, so an open window goes while the project and
    // its file still exist. A frame that was already deleted reads as null and is skipped.
    ~ProgramEditor() override {
        // Windows still open go without asking.
        if (frame)
            frame->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The frame is kept in the fixture as well as returned, so that View, CloseByUser and the
    // destructor work on the window opened last.
    ZREditFrame* Open(int line = 0) {
        frame = OpenProgramEditor(*file, nullptr, line);
        return frame.data();
    }
    ZREditView* View() { return frame->GetView(); }
    // FormatPath changes the string in place, from the project's path to the one on disk. The path
    // is worked out anew on each call, so it follows a change of the file's name.
    std::string WorkingCopy() {
        std::string path = file->GetPath();
        db.db->FormatPath(path);
        return path;
    }
    // The frame is closed as the user closes it; false while it stays.
    bool CloseByUser() {
        // Unlike Destroy, close() lets the window ask about its edits and refuse.
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An accepted close may have deleted the frame, which makes the guarded pointer null, or
        // only hidden it; both count as closed. The null test has to come first.
        return !frame || frame->isHidden();
    }

    // Members are destroyed in reverse order, so the project goes before the main window and the
    // database whose device it was created on. Keep the database first.
    ProjectDb db;
    ShownMainWindow main;
    std::unique_ptr<ZRFolder> project;
    ZRFile* file = nullptr;
    QPointer<ZREditFrame> frame;
};

int CaretLine(ZREditView* view) {
    int line = -1, index = -1;
    view->getCursorPosition(&line, &index);
    return line;
}

// Pages of a PDF file: its page objects.
int PdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string pdf = content.str();
    int pages = 0;
    // The text searched for is also the start of "/Type /Pages", the page tree, so the longer word
    // is compared and left out. A file with one tree object and one page gives two hits and a
    // count of 1. A file that cannot be read gives 0.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

} // namespace

TEST_F(ProgramEditor, OpensTheWorkingCopyAndSavesTheEditsIntoTheProject) {
    // A fatal check, because View() goes through the frame without testing it.
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(View()->Text(), TextOf(file->GetContents()));
    EXPECT_EQ(frame->GetDocument()->DisplayPath(), "PROJ1/MAIN.c");
    EXPECT_EQ(View()->Language(), "C");
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    // Opening it again brings the same window.
    EXPECT_EQ(OpenProgramEditor(*file, nullptr, 0), frame.data());

    // The caret stands behind the tab of "\treturn 0;". The inserted text uses that tab for its
    // own line and brings a new one for the return, so both lines end up indented.
    View()->setCursorPosition(2, 1);
    View()->InsertAtCaret("x = 1;\n\t");
    EXPECT_TRUE(frame->GetDocument()->IsModified());
    ASSERT_TRUE(View()->OnCommand(ID_FILE_SAVE));
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    EXPECT_EQ(TextOf(file->GetContents()), "int main()\n{\n\tx = 1;\n\treturn 0;\n}\n");
    // Unchanged, it closes without a question.
    EXPECT_TRUE(CloseByUser());
}

TEST_F(ProgramEditor, ClosingWithEditsAsksAndOnlyNoOrASavedYesLetItClose) {
    // The order of the cases matters. Cancel and No leave the stored source as it was, so the next
    // case starts from the same text; Yes changes it and therefore comes last.
    const struct {
        const char* name;
        int answer;
        bool closes;
        std::string stored;
    } cases[] = {
        {"cancel", IDCANCEL, false, "int main()\n{\n\treturn 0;\n}\n"},
        {"no", IDNO, true, "int main()\n{\n\treturn 0;\n}\n"},
        {"yes", IDYES, true, "// edited\nint main()\n{\n\treturn 0;\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        View()->setCursorPosition(0, 0);
        View()->InsertAtCaret("// edited\n");
        {
            ModalScript script;
            script.ExpectMessage("Save changes to PROJ1/MAIN.c?", c.answer);
            EXPECT_EQ(CloseByUser(), c.closes);
        }
        EXPECT_EQ(TextOf(file->GetContents()), c.stored);
        if (!c.closes) {
            // The edits are still there.
            EXPECT_EQ(View()->text(0), "// edited\n");
            // Cancel left the window open with its edits. Destroy removes it without asking a
            // second time.
            frame->Destroy();
        }
        // The old window has to be gone before the next case, since opening a file that already
        // has a window brings that window back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProgramEditor, AFailedSaveOnCloseKeepsTheWindowWithItsEdits) {
    // The accented name is written in pieces because a hexadecimal escape takes in all hex digits
    // that follow: "\xFDf" would be read as one escape, with the "f" as its last digit. Each
    // expected message is a part of the text shown.
    const struct {
        const char* name;
        const char* file;
        bool readOnly; // else the working copy's place cannot be written at all
        std::vector<std::string> messages;
    } cases[] = {
        // One box says what failed.
        {"read-only", "MAIN.c", true, {"is read only. Unable to save."}},
        // The check finds the file under the system's form of its name.
        {"read-only, not ASCII",
         "m\xFD"
         "f\xED"
         "l\xE9.c",
         true,
         {"m\xFD"
          "f\xED"
          "l\xE9.c is read only. Unable to save."}},
        {"unwritable", "MAIN.c", false, {"Error saving the file "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is set before opening, so that the working copy is written under it and
        // WorkingCopy() leads to that file.
        file->GetName().SetValue(c.file);
        ASSERT_NE(Open(), nullptr);
        View()->setCursorPosition(0, 0);
        View()->InsertAtCaret("// kept\n");
        // The standard file functions need the form of the name used on disk, which for the
        // accented name differs from the one the project keeps.
        const std::string path = platform::core::FileSystem::SystemName(WorkingCopy());
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        if (c.readOnly) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        } else {
            // A directory in the place of the file makes writing fail by its kind, without
            // depending on permissions.
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);
        }
        {
            ModalScript script;
            script.ExpectMessage("Save changes to", IDYES);
            // After the question is answered with Yes, one box is expected for each message, and
            // the close must then be refused.
            for (const std::string& message : c.messages)
                script.ExpectMessage(message, IDOK);
            EXPECT_FALSE(CloseByUser());
        }
        // The guarded pointer shows that the window was not deleted. The check is fatal because
        // the next lines use the frame.
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->GetDocument()->IsModified());
        EXPECT_EQ(View()->text(0), "// kept\n");
        EXPECT_EQ(TextOf(file->GetContents()), "int main()\n{\n\treturn 0;\n}\n");
        frame->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Puts the place back in order. "MAIN.c" is used by the first and the last case, so a
        // working copy left read-only would get in the way of the later one. In the other branch,
        // remove takes away the empty directory.
        if (c.readOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        else
            std::filesystem::remove(path);
    }
}

// File > Save while a write fails (the disk full under the working copy, or the project's working
// copy failing; switched on and off here): one box says which file and why, the text keeps its mark
// of changes, the file on disk keeps its old text whole, and once the cause is gone the next Save
// stores the edits.
TEST_F(ProgramEditor, ASaveThatFailsIsToldOnceAndTheNextSaveAfterTheCauseStoresTheEdits) {
    ASSERT_NE(Open(), nullptr);
    // The paths are taken after opening and stay right for both causes, as the file keeps its name
    // throughout.
    const struct {
        const char* name;
        std::string place;
        int error;
        const char* reason;
    } causes[] = {
        {"disk full under the working copy", WorkingCopy(), ENOSPC, "No space left on device"},
        {"project's working copy failing", db.db->GetTmpName(), EIO, "disk I/O error"},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(c.name);
        // Read anew for each cause, because the first round ends with a save that succeeds. In the
        // second round the old text already begins with "// disk full under the working copy".
        const std::string old = TextOf(file->GetContents());
        View()->setCursorPosition(0, 0);
        View()->InsertAtCaret(std::string("// ") + c.name + "\n");
        const std::string edited = View()->Text();
        std::vector<std::string> shown;
        // Switched on only after the edit, so that the save is the step that meets the fault.
        platform::core::FileSystem::SetWriteFault(c.place, c.error);
        {
            ModalScript script;
            // The handler keeps the full text of the box, since the title line names only the file
            // and the reason has to be looked for separately.
            script.Expect(ModalKind::MessageBox, "Error saving the file " + WorkingCopy() + ".",
                          [&](platform::core::ModalRequest& r) {
                              shown.push_back(r.text);
                              return IDOK;
                          });
            View()->OnCommand(ID_FILE_SAVE);
        }
        // Switched off before the fatal check below. The fault is set through a static function,
        // not on this fixture, so leaving the test early would otherwise carry it into later ones.
        platform::core::FileSystem::SetWriteFault({}, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.reason), std::string::npos) << shown[0];
        EXPECT_TRUE(frame->GetDocument()->IsModified());
        EXPECT_EQ(View()->Text(), edited);
        EXPECT_EQ(TextOf(file->GetContents()), old);
        // Only in this case is the working copy's own write the one that fails. With the other
        // cause the fault lies in the project's copy, and nothing is claimed about the file on
        // disk.
        if (c.error == ENOSPC) {
            EXPECT_EQ(TextOf(platform::core::FileSystem::ReadAll(WorkingCopy())), old);
        }

        // The same window is saved again without a further edit, so what gets stored is the text
        // that the failed attempt left in the editor.
        ASSERT_TRUE(View()->OnCommand(ID_FILE_SAVE));
        EXPECT_FALSE(frame->GetDocument()->IsModified());
        EXPECT_EQ(TextOf(file->GetContents()), edited);
        EXPECT_EQ(TextOf(platform::core::FileSystem::ReadAll(WorkingCopy())), edited);
    }
}

TEST_F(ProgramEditor, GoToLineAsksAgainUntilTheEntryIsANumber) {
    ASSERT_NE(Open(), nullptr);
    // Builds the handler that fills in the entry and presses OK. The text is captured by copy
    // because the handler runs later, when the dialog is up.
    const auto enter = [](const std::string& text) {
        return platform::ui::PressDialogButton(
            IDOK, [text](platform::ui::Dialog& d) { d.SetItemText(ZRStringEntry::IDC_VALUE, text); });
    };
    // Entries count from 1 and the expected lines from 0. Values below 1 go to the first line.
    // 99999999999 is too large for a 32-bit int and goes to the last line, 4, which is the empty
    // one after the final line feed.
    const struct {
        std::string entry;
        int line;
    } cases[] = {{"3", 2}, {"0", 0}, {"-4", 0}, {"99999999999", 4}, {"4", 3}};
    for (const auto& c : cases) {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Go to Line Number", enter(c.entry));
        EXPECT_TRUE(View()->OnCommand(ID_GO_TO_LINE));
        EXPECT_EQ(CaretLine(View()), c.line) << c.entry;
    }

    // Puts the caret on a known line, index 1, so that the check at the end shows that neither the
    // refused entries nor Cancel moved it.
    View()->GoToLine(2);
    ModalScript script;
    // An empty entry and "12a" each get a message of their own and then the dialog again; "12a" is
    // not taken as 12. Only Cancel ends the round here.
    script.Expect(ModalKind::Dialog, "Go to Line Number", enter(""));
    script.ExpectMessage("Please, enter the line number", IDOK);
    script.Expect(ModalKind::Dialog, "Go to Line Number", enter("12a"));
    script.ExpectMessage("Line number has to be an integer", IDOK);
    script.Expect(ModalKind::Dialog, "Go to Line Number", platform::ui::PressDialogButton(IDCANCEL));
    View()->OnCommand(ID_GO_TO_LINE);
    EXPECT_EQ(CaretLine(View()), 1);
}

TEST_F(ProgramEditor, FindAndReplaceGoThroughTheirDialogs) {
    ASSERT_NE(Open(), nullptr);
    {
        ModalScript script;
        // Find Next keeps the dialog for the next search; a text that is not there says so.
        script.Expect(ModalKind::Dialog, "Find", [](platform::core::ModalRequest& request) {
            // The handler drives the dialog while it is open, so several searches can be made
            // before it returns a result.
            auto& dialog = *static_cast<platform::ui::Dialog*>(request.dialog);
            dialog.SetItemText(ZREditView::IDC_FIND_WHAT, "missing");
            dialog.ClickButton(IDOK);
            // The failed search has shown its message by now, from inside this handler, which is
            // why that message is scripted after the dialog. The dialog itself has to stay open.
            EXPECT_FALSE(dialog.IsEnded());
            dialog.SetItemText(ZREditView::IDC_FIND_WHAT, "return");
            dialog.ClickButton(IDOK);
            dialog.ClickButton(IDCANCEL);
            return dialog.Result();
        });
        script.ExpectMessage("Cannot find the string 'missing'.", IDOK);
        ASSERT_TRUE(View()->OnCommand(ID_EDIT_FIND));
    }
    EXPECT_EQ(View()->selectedText().toStdString(), "return");
    // The last search goes on without the dialog.
    View()->setCursorPosition(0, 0);
    ASSERT_TRUE(View()->OnCommand(ID_EDIT_FIND_NEXT));
    EXPECT_EQ(CaretLine(View()), 2);

    ModalScript script;
    script.Expect(
        ModalKind::Dialog, "Replace",
        platform::ui::PressDialogButton(ZREditView::IDC_REPLACE_ALL, [](platform::ui::Dialog& dialog) {
            // The source has a single "0", so replacing all of them changes just the returned
            // value.
            dialog.SetItemText(ZREditView::IDC_FIND_WHAT, "0");
            dialog.SetItemText(ZREditView::IDC_REPLACE_WITH, "1");
        }));
    ASSERT_TRUE(View()->OnCommand(ID_EDIT_REPLACE));
    EXPECT_EQ(View()->Text(), "int main()\n{\n\treturn 1;\n}\n");
    View()->setModified(false);
}

TEST_F(ProgramEditor, PrintsToAPdfFileWithAPageForEachPageOfLines) {
    ASSERT_NE(Open(), nullptr);
    TempDir dir;
    // The printer is shared by the whole program. Its format and file name are therefore set back
    // at the end, or later printing would still go to this PDF file.
    QPrinter& printer = ZRWebView::GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const struct {
        int lines;
        bool many;
    } cases[] = {{3, false}, {400, true}};
    // No dialog is scripted: without a print view, printing directly goes ahead without a
    // question. Each length gets a file of its own, so the second print does not cover the first.
    for (const auto& c : cases) {
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += "\tmxDELAY(mxCONST(" + std::to_string(i) + ", 0.0f));\n";
        View()->SetText(text);
        const std::string pdf = dir.File("print" + std::to_string(c.lines) + ".pdf");
        printer.setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(View()->OnCommand(ID_FILE_PRINT_DIRECT));
        const int pages = PdfPages(pdf);
        if (c.many) {
            // A lower bound and not an exact number; the exact count is checked against what
            // PrintTo returns. That call prints once more into the same file, so the pages are
            // counted before it.
            EXPECT_GT(pages, 3);
            // The same lines on the same pages as the editor counts them.
            EXPECT_EQ(pages, View()->PrintTo(printer, "PROJ1/MAIN.c", true));
        } else {
            EXPECT_EQ(pages, 1);
        }
    }
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    View()->setModified(false);
}

// With the program's print view, the text goes through the print page, its lines numbered while
// the shared setting shows numbers, and print direct asks as print does.
TEST_F(ProgramEditor, ThePrintViewPrintsThePageWithNumberedLines) {
    ASSERT_NE(Open(), nullptr);
    TempDir dir;
    // Nothing hands this view to the editor; that it exists is enough to send printing through it.
    // It is deleted when the test ends.
    std::unique_ptr<ZRWebView> web(ZRWebView::CreatePrintView(nullptr));
    ASSERT_NE(web, nullptr);
    QPrinter& printer = ZRWebView::GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = dir.File("page.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    frame->GetDocument()->SetTitle("PROJ1/MAIN.c");
    // Set explicitly, since the setting is shared and another test may have left it off.
    ZREditView::SetShowLineNumbers(true);
    {
        ModalScript script;
        // The same command that printed without asking in the test before now brings up the print
        // dialog, and OK lets it go on.
        script.Expect(ModalKind::Dialog, "Print", [](platform::core::ModalRequest&) { return IDOK; });
        ASSERT_TRUE(View()->OnCommand(ID_FILE_PRINT_DIRECT));
    }
    EXPECT_EQ(PdfPages(pdf), 1);
    ASSERT_NE(web->GetDocument(), nullptr);
    EXPECT_EQ(web->GetDocument()->metaInformation(QTextDocument::DocumentTitle), "PROJ1/MAIN.c");
    // The page's preformatted text (its final line end is the page's, not a line's).
    const std::string page = web->GetDocument()->toPlainText().toStdString();
    // Each line carries its number and one space before its own text, so the tab of the third line
    // follows that space. Only the beginning of the page is compared, which leaves out the line
    // end added after the last line.
    const std::string numbered = "1 int main()\n2 {\n3 \treturn 0;\n4 }";
    EXPECT_EQ(page.substr(0, numbered.size()), numbered);
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
}

TEST_F(ProgramEditor, LineNumbersAreOneSettingThatEveryEditorFollows) {
    // The shared setting is put in a known state before the window opens, so that the first pane
    // starts without numbers.
    ZREditView::SetShowLineNumbers(false);
    ASSERT_NE(Open(), nullptr);
    // One row of two panes; index 1 is the pane that does not receive the command.
    frame->Split(1, 2);
    ZREditView* other = frame->GetPanes()[1];
    EXPECT_FALSE(View()->LineNumbersShown());
    platform::ui::CommandState state;
    ASSERT_TRUE(View()->OnUpdateCommand(ID_SHOW_LINE_NUMBERS, state));
    EXPECT_FALSE(state.checked);
    View()->OnCommand(ID_SHOW_LINE_NUMBERS);
    EXPECT_TRUE(ZREditView::GetShowLineNumbers());
    EXPECT_TRUE(View()->LineNumbersShown());
    // The margin is sized by the number of lines, so it has to match the width worked out for the
    // lines of this text.
    EXPECT_EQ(View()->MarginTotalWidth(), platform::ui::SourceEditor::NumberMarginWidth(View()->lines()));
    // The other pane follows on its upkeep.
    EXPECT_FALSE(other->LineNumbersShown());
    // Called by hand instead of waiting for the pane's own upkeep. Until then the pane keeps its
    // old margin, although the shared setting has already changed.
    other->OnMarginUpkeep();
    EXPECT_TRUE(other->LineNumbersShown());
    View()->OnCommand(ID_SHOW_LINE_NUMBERS);
    EXPECT_FALSE(ZREditView::GetShowLineNumbers());
    // Leaves the setting on for the tests that follow in the same process.
    ZREditView::SetShowLineNumbers(true);
}

TEST_F(ProgramEditor, TheShellOpensASourceAtALineThroughTheRegisteredEditor) {
    // The result is not used; the call makes sure that the registry exists before the shell is
    // asked to open the source.
    ZRFamilyRegistry::Instance();
    ASSERT_TRUE(ZROpenSourceAt(*file, nullptr, 3));
    // The shell's call only reports success, so the window is looked up here. Keeping it in the
    // fixture also lets the destructor remove it.
    frame = FindProgramEditor(*file);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(ZRIsProgramEditorFrame(frame));
    EXPECT_EQ(CaretLine(frame->GetActiveEditView()), 2);
    // A second call finds the open window and moves its caret.
    ASSERT_TRUE(ZROpenSourceAt(*file, nullptr, 1));
    EXPECT_EQ(CaretLine(frame->GetActiveEditView()), 0);
    EXPECT_EQ(FindProgramEditor(*file), frame.data());
}

TEST_F(ProgramEditor, AFileThatGoesTakesItsEditorAlong) {
    ASSERT_NE(Open(), nullptr);
    View()->InsertAtCaret("// edited");
    // No question: there is no file left to save into.
    project.reset();
    // The project owned the file, so the pointer dangles from here on and is cleared.
    file = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Null means that the window was really deleted, not just hidden. No script stands ready to
    // answer a question about the unsaved edit.
    EXPECT_FALSE(frame);
}

TEST_F(ProgramEditor, SplitPanesShowOneText) {
    ASSERT_NE(Open(), nullptr);
    frame->Split(2, 2);
    ASSERT_EQ(frame->GetPanes().size(), 4u);
    // The edit is made in the last of the four panes and looked for in the first, which shows that
    // they share one text and one mark of changes.
    frame->GetPanes()[3]->setCursorPosition(0, 0);
    frame->GetPanes()[3]->InsertAtCaret("/* all */");
    EXPECT_EQ(View()->text(0), "/* all */int main()\n");
    EXPECT_TRUE(frame->GetDocument()->IsModified());
    frame->Split(1, 1);
    // Going back to one pane hides the others and keeps them in the list, so index 3 is still
    // valid after the split is undone.
    EXPECT_TRUE(frame->GetPanes()[3]->isHidden());
    View()->setModified(false);
}

} // namespace unit_ZRProgramEditorTest
