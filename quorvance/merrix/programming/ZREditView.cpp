/*
 * Runs one editor pane: commands arrive through a table and act on the text, on the document for
 * saving or on the parent tree node for building. Find and replace share a modal dialog that
 * searches through the pane and leaves its text and options behind for Find Next. The line-number
 * setting is shared between panes; a timer in each brings its margin into line with it, while
 * caret moves refresh the main window's line pane. Printing goes through an HTML page if there is
 * a print view, otherwise straight from the editor.
 */
#include "quorvance/merrix/programming/ZREditView.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRHtmlPrint.h"
#include "quorvance/shell/ZRMainFrame.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRWebView.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <cctype>

using namespace platform::ui::ids;
using platform::core::IDCANCEL;
using platform::core::IDOK;

namespace {

constexpr int kMarginUpkeepMs = 2000;

// The setting when no application holds it (tests, tools).
bool s_ShowLineNumbers = true;

// Brings the ids to file scope, as FindDialog is no ZREditView and could not name them
// unqualified.
enum : int {
    IDD_FIND = ZREditView::IDD_FIND,
    IDD_REPLACE = ZREditView::IDD_REPLACE,
    IDC_FIND_WHAT = ZREditView::IDC_FIND_WHAT,
    IDC_REPLACE_WITH = ZREditView::IDC_REPLACE_WITH,
    IDC_WHOLE_WORD = ZREditView::IDC_WHOLE_WORD,
    IDC_MATCH_CASE = ZREditView::IDC_MATCH_CASE,
    IDC_REPLACE = ZREditView::IDC_REPLACE,
    IDC_REPLACE_ALL = ZREditView::IDC_REPLACE_ALL,
};

// Calls back into the view for each search. OnFindReplace reads the public fields after the dialog
// closes; only Run updates them, so text typed but not searched for is forgotten on Cancel.
class FindDialog : public platform::ui::Dialog {
public:
    FindDialog(ZREditView& view, bool replace, const std::string& what, bool matchCase, bool wholeWord)
        : Dialog(replace ? IDD_REPLACE : IDD_FIND, replace ? "Replace" : "Find", Controls(replace)),
          m_View(view), m_What(what), m_bMatchCase(matchCase), m_bWholeWord(wholeWord) {
        SetButtonHandler(IDC_REPLACE, [this] { Run(IDC_REPLACE); });
        SetButtonHandler(IDC_REPLACE_ALL, [this] { Run(IDC_REPLACE_ALL); });
    }

    ZREditView& m_View;
    std::string m_What;
    bool m_bMatchCase;
    bool m_bWholeWord;

protected:
    bool OnInitDialog() override {
        SetItemText(IDC_FIND_WHAT, m_What);
        SetCheck(IDC_MATCH_CASE, m_bMatchCase ? 1 : 0);
        SetCheck(IDC_WHOLE_WORD, m_bWholeWord ? 1 : 0);
        return Dialog::OnInitDialog();
    }
    // Find Next: the dialog stays for the next one.
    void OnOK() override { Run(IDOK); }

private:
    // Static because the base class is constructed with its result, before the dialog's own
    // members exist.
    static std::vector<platform::ui::ControlSpec> Controls(bool replace) {
        using platform::ui::ControlSpec;
        std::vector<ControlSpec> controls{ControlSpec::Static(-1, "Fi&nd what:"),
                                          ControlSpec::Edit(IDC_FIND_WHAT)};
        if (replace) {
            controls.push_back(ControlSpec::Static(-1, "Re&place with:"));
            controls.push_back(ControlSpec::Edit(IDC_REPLACE_WITH));
        }
        controls.push_back(ControlSpec::Check(IDC_WHOLE_WORD, "Match &whole word only"));
        controls.push_back(ControlSpec::Check(IDC_MATCH_CASE, "Match &case"));
        controls.push_back(ControlSpec::DefaultButton(IDOK, "&Find Next"));
        if (replace) {
            controls.push_back(ControlSpec::Button(IDC_REPLACE, "&Replace"));
            controls.push_back(ControlSpec::Button(IDC_REPLACE_ALL, "Replace &All"));
        }
        controls.push_back(ControlSpec::Button(IDCANCEL, "Cancel"));
        return controls;
    }

    // The fields are taken over before the empty check; an empty search text then ends the run
    // without a message. Replace All closes the dialog whatever it replaced, while the other two
    // buttons leave it open and report a miss.
    void Run(int button) {
        m_What = GetItemText(IDC_FIND_WHAT);
        m_bMatchCase = GetCheck(IDC_MATCH_CASE) == 1;
        m_bWholeWord = GetCheck(IDC_WHOLE_WORD) == 1;
        if (m_What.empty())
            return;
        const std::string with = GetItemText(IDC_REPLACE_WITH);
        if (button == IDC_REPLACE_ALL) {
            m_View.ReplaceAll(m_What, with, m_bMatchCase, m_bWholeWord);
            EndDialog(IDC_REPLACE_ALL);
            return;
        }
        const bool found = button == IDC_REPLACE
                               ? m_View.ReplaceText(m_What, with, m_bMatchCase, m_bWholeWord)
                               : m_View.FindText(m_What, m_bMatchCase, m_bWholeWord);
        if (!found)
            platform::core::MessageBox(
                platform::core::Format("Cannot find the string '%s'.", m_What.c_str()));
    }
};

// Wholly a decimal integer, with an optional sign.
bool IsInteger(const std::string& text) {
    // A sign needs at least one digit after it: "-12" and "+7" pass, while "-", "1.5" and " 12" do
    // not.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The entry's value; numbers beyond an int stand for a line beyond either end.
int LineOf(const std::string& text) {
    // Capping after each digit keeps the product within long long and the result within int:
    // 12345678901 reaches 1234567890 after ten digits, is cut to 1000000000, and the last digit
    // cannot lift it. The sign character is skipped as a non-digit, so "-5" gives -5.
    const bool negative = text[0] == '-';
    long long value = 0;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

ZREditView::ZREditView(ZREditDoc* document, QWidget* parent)
    : SourceEditor(parent), m_pDocument(document), m_pTimer(new QTimer(this)) {
    SetLanguage(kLanguageC);
    ShowLineNumbers(GetShowLineNumbers());
    connect(m_pTimer, &QTimer::timeout, this,
            [this] { platform::ui::Guard("margin", [this] { OnMarginUpkeep(); }); });
    m_pTimer->start(kMarginUpkeepMs);
    connect(this, &QsciScintilla::cursorPositionChanged, this,
            [this] { platform::ui::Guard("line pane", [this] { UpdateLinePane(); }); });
}

// Sent while the ZRMvcModel part is still alive, so observers can let go of the view before it is
// gone.
ZREditView::~ZREditView() {
    Notify(ZRUpdate::Destroying);
}

bool ZREditView::GetShowLineNumbers() {
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        return app->GetLineNumbers();
    return s_ShowLineNumbers;
}

// The local copy is written even when the application holds the setting, so GetShowLineNumbers
// still answers the last value set here if there is no application later.
void ZREditView::SetShowLineNumbers(bool show) {
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->SetLineNumbers(show);
    s_ShowLineNumbers = show;
}

// Starts from what this pane shows, not from the shared setting, which another pane may have
// changed since the last tick. If that one has just hidden the numbers and this one still shows
// them, the toggle here hides them too.
void ZREditView::OnToggleLineNumbers() {
    const bool show = !LineNumbersShown();
    SetShowLineNumbers(show);
    ShowLineNumbers(show);
}

void ZREditView::OnMarginUpkeep() {
    const bool show = GetShowLineNumbers();
    if (show != LineNumbersShown())
        ShowLineNumbers(show);
    else
        UpdateMargin();
}

void ZREditView::OnGoToLine() {
    std::string entry;
    for (;;) {
        ZRStringEntry dialog("Enter Line Number:", "Go to Line Number");
        dialog.SetHelpTopic(ID_GO_TO_LINE);
        // A refused entry goes back into the next dialog, so it can be corrected rather than
        // retyped.
        dialog.m_strValue = entry;
        if (dialog.DoModal() != platform::core::IDOK)
            return;
        entry = dialog.m_strValue;
        if (entry.empty()) {
            platform::core::MessageBox("Please, enter the line number");
            continue;
        }
        if (!IsInteger(entry)) {
            platform::core::MessageBox("Line number has to be an integer");
            continue;
        }
        GoToLine(LineOf(entry));
        return;
    }
}

void ZREditView::OnFindReplace(bool replace) {
    std::string what = m_LastFind;
    // A selection within one line takes the place of the last search text; one that spans lines is
    // ignored.
    if (hasSelectedText() && !selectedText().contains(u'\n'))
        what = platform::ui::FromQString(selectedText());
    FindDialog dialog(*this, replace, what, m_bMatchCase, m_bWholeWord);
    dialog.DoModal();
    // Copied back however the dialog ended. Even if it is cancelled without a search, a selection
    // it started with becomes the text Find Next looks for.
    m_LastFind = dialog.m_What;
    m_bMatchCase = dialog.m_bMatchCase;
    m_bWholeWord = dialog.m_bWholeWord;
}

void ZREditView::OnFindNext() {
    if (m_LastFind.empty()) {
        OnFindReplace(false);
        return;
    }
    if (!FindText(m_LastFind, m_bMatchCase, m_bWholeWord))
        platform::core::MessageBox(
            platform::core::Format("Cannot find the string '%s'.", m_LastFind.c_str()));
}

void ZREditView::OnPrint(unsigned id) {
    const std::string title = m_pDocument ? m_pDocument->GetTitle() : std::string();
    const bool numbers = GetShowLineNumbers();
    ZRWebView* web = ZRGlobalDataMgr::m_pInstance ? ZRGlobalDataMgr::m_pInstance->m_pPrintView : nullptr;
    if (!web) {
        // Without a print view the editor draws the pages itself. Direct printing skips the print
        // dialog by the order of the || test, and declining the dialog prints nothing.
        QPrinter& printer = ZRWebView::GetPrinter();
        if (id == ID_FILE_PRINT_PREVIEW)
            ZRWebView::RunPrintPreview(printer,
                                       [this, &title, numbers](QPrinter* p) { PrintTo(*p, title, numbers); });
        else if (id == ID_FILE_PRINT_DIRECT || ZRWebView::RunPrintDialog(printer))
            PrintTo(printer, title, numbers);
        return;
    }
    ZRHtmlPrint html;
    html.SetText(Text());
    if (numbers)
        html.AddLineNumbers();
    if (!html.WriteHtml(title)) {
        platform::core::MessageBox(platform::core::Format("Unable to write %s.", html.GetFileName().c_str()));
        return;
    }
    // The print command acts on the loaded page, so the load has to finish first.
    web->NavigateAndWait(html.GetFileName());
    // Print direct prints as print does.
    web->OnCommand(id == ID_FILE_PRINT_PREVIEW ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT);
}

// Takes three things: a bound node, the tree it sits in and a direct parent whose model is a
// project. A file one level deeper, below a folder, gives false.
bool ZREditView::CanBuild() const {
    ZRWorkspaceView* tree = m_pNodeMgr ? m_pNodeMgr->GetTree() : nullptr;
    if (!tree || !m_pNodeMgr->GetNode())
        return false;
    ZRNodeMgr* parent = tree->NodeOf(tree->ParentItem(m_pNodeMgr->GetNode()));
    return parent && parent->GetModel() && parent->GetModel()->GetClass() == merrix::kProjectType;
}

void ZREditView::OnBuild() {
    // CanBuild also vouches for the node manager and its tree, which are used below without a null
    // check. The build itself is the parent node's command.
    if (!CanBuild())
        return;
    ZRWorkspaceView* tree = m_pNodeMgr->GetTree();
    if (ZRNodeMgr* parent = tree->NodeOf(tree->ParentItem(m_pNodeMgr->GetNode())))
        parent->OnCommand(ID_BUILD);
}

void ZREditView::UpdateLinePane() {
    auto* frame = dynamic_cast<ZRMainFrame*>(platform::ui::GetMainWindow());
    QLabel* pane = frame ? frame->GetLinePane() : nullptr;
    if (!pane)
        return;
    pane->setEnabled(true);
    const QString text = platform::ui::ToQString(CaretText());
    // Runs on each caret move, so the label is touched only when its text differs.
    if (pane->text() != text)
        pane->setText(text);
}

const platform::ui::CommandTable* ZREditView::Commands() const {
    using Row = platform::ui::CommandRow<ZREditView>;
    using State = platform::ui::CommandState;
    static const auto selection = [](const ZREditView& view, State& state) {
        state.enabled = view.hasSelectedText();
    };
    // Built once and shared by all views; that is why each handler gets its view as an argument
    // and captures nothing.
    static const platform::ui::CommandTable table{
        Row(ID_FILE_SAVE,
            [](ZREditView& view) {
                // The result can be dropped: DoFileSave has shown the failure itself and left the
                // text marked modified.
                if (view.m_pDocument)
                    view.m_pDocument->DoFileSave();
            }),
        Row(ID_FILE_PRINT, &ZREditView::OnPrint),
        Row(ID_FILE_PRINT_DIRECT, &ZREditView::OnPrint),
        Row(ID_FILE_PRINT_PREVIEW, &ZREditView::OnPrint),
        Row(
            ID_EDIT_UNDO, [](ZREditView& view) { view.undo(); },
            [](const ZREditView& view, State& state) { state.enabled = view.isUndoAvailable(); }),
        Row(
            ID_EDIT_REDO, [](ZREditView& view) { view.redo(); },
            [](const ZREditView& view, State& state) { state.enabled = view.isRedoAvailable(); }),
        Row(
            ID_EDIT_CUT, [](ZREditView& view) { view.cut(); }, selection),
        Row(
            ID_EDIT_COPY, [](ZREditView& view) { view.copy(); }, selection),
        Row(ID_EDIT_PASTE, [](ZREditView& view) { view.paste(); }),
        Row(
            ID_EDIT_CLEAR, [](ZREditView& view) { view.removeSelectedText(); }, selection),
        Row(ID_EDIT_FIND, [](ZREditView& view) { view.OnFindReplace(false); }),
        Row(ID_EDIT_REPLACE, [](ZREditView& view) { view.OnFindReplace(true); }),
        Row(ID_EDIT_FIND_NEXT, &ZREditView::OnFindNext),
        Row(ID_BOOKMARK_TOGGLE, [](ZREditView& view) { view.ToggleBookmark(); }),
        Row(ID_BOOKMARK_NEXT, [](ZREditView& view) { view.NextBookmark(true); }),
        Row(ID_BOOKMARK_PREVIOUS, [](ZREditView& view) { view.NextBookmark(false); }),
        Row(ID_BOOKMARK_CLEAR, [](ZREditView& view) { view.ClearBookmarks(); }),
        Row(ID_EDIT_CORRESPONDING, [](ZREditView& view) { view.GoToMatchingBracket(); }),
        Row(ID_GO_TO_LINE, &ZREditView::OnGoToLine),
        Row(ID_SHOW_LINE_NUMBERS, &ZREditView::OnToggleLineNumbers,
            [](const ZREditView& view, State& state) { state.checked = view.LineNumbersShown(); }),
        Row(ID_BUILD, &ZREditView::OnBuild,
            [](const ZREditView& view, State& state) { state.enabled = view.CanBuild(); }),
        Row(ID_HELP, [](ZREditView& view) { platform::ui::ShowHelpTopic(view.m_HelpTopic); }),
        // The main window's line pane.
        Row(
            ID_INDICATOR_LINE, [](ZREditView&) {},
            [](const ZREditView& view, State& state) {
                state.enabled = true;
                state.text = view.CaretText();
            }),
    };
    return &table;
}

void ZREditView::contextMenuEvent(QContextMenuEvent* event) {
    platform::ui::Guard("editor menu", [this, event] {
        // The caller owns the standard menu, so the unique_ptr deletes it, with the actions and
        // submenu added here, once exec has returned.
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        if (!menu)
            menu = std::make_unique<QMenu>();
        // Takes an entry's enabled and checked state at this moment, which is enough as the menu
        // is built anew for each request. The id is captured by value, because the handler runs
        // after this lambda has returned.
        const auto add = [this](QMenu& to, const char* text, unsigned id) {
            QAction* action = to.addAction(QString::fromLatin1(text));
            platform::ui::CommandState state;
            OnUpdateCommand(id, state);
            action->setEnabled(state.enabled);
            if (id == ID_SHOW_LINE_NUMBERS) {
                action->setCheckable(true);
                action->setChecked(state.checked);
            }
            connect(action, &QAction::triggered, this,
                    [this, id] { platform::ui::Guard("editor command", [this, id] { OnCommand(id); }); });
        };
        menu->addSeparator();
        add(*menu, "Show Line Numbers", ID_SHOW_LINE_NUMBERS);
        // Only a pane bound to a node gets the jump and build entries; Build may still be grayed,
        // as CanBuild also wants a project above the node.
        if (m_pNodeMgr) {
            menu->addSeparator();
            QMenu* goTo = menu->addMenu(QStringLiteral("Go To"));
            add(*goTo, "Corresponding {} ()", ID_EDIT_CORRESPONDING);
            add(*goTo, "Line Number", ID_GO_TO_LINE);
            menu->addSeparator();
            add(*menu, "Build", ID_BUILD);
        }
        menu->exec(event->globalPos());
    });
}
