// The source editor: a text editor with syntax colouring by language name, a line-number margin,
// going to a line, the bracket that corresponds to the one at the caret, find and replace, and
// printing with numbered lines. Text in and out is code page 1252, as everywhere in the model.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;
class QsciLexer;

namespace platform::ui {

class SourceEditor : public QsciScintilla {
public:
    // Tabs stay tabs and stand for this many columns.
    static constexpr int kTabSize = 4;
    // The languages the program registers: C sources, and reports (fixed-pitch plain text).
    static constexpr const char* kLanguageC = "C";
    static constexpr const char* kLanguageReport = "REPORT";

    // The editor may share another one's document (a pane of a split window).
    explicit SourceEditor(QWidget* parent = nullptr);
    ~SourceEditor() override;

    // An unknown name leaves the text uncoloured.
    void SetLanguage(const std::string& language);
    const std::string& Language() const { return m_Language; }

    void SetText(const std::string& text);
    std::string Text() const;
    // Replaces the selection, or inserts at the caret without one; the caret ends after the text.
    void InsertAtCaret(const std::string& text);

    // ---- Line numbers: a margin of numbers, or the plain margin the editor had when it was made.
    void ShowLineNumbers(bool show);
    bool LineNumbersShown() const { return m_bNumbers; }
    // The widths follow the line count.
    void UpdateMargin();
    int PlainMarginWidth() const { return m_PlainMargin; }
    // Digits of the count, at least 2, 9 pixels each; the margin adds 10 to the number area.
    static int NumberAreaWidth(int lineCount);
    static int NumberMarginWidth(int lineCount) { return NumberAreaWidth(lineCount) + 10; }
    int MarginTotalWidth() const;

    // Line counted from 1: below 1 the first line, at or beyond the count the last; the caret goes
    // to the line's start and is scrolled into view.
    void GoToLine(int line);
    // The caret's line and column counted from 1, with the tabs before the caret expanded.
    std::string CaretText() const;
    static std::string CaretText(int lineIndex, int caretColumn, std::string_view lineText, int tabSize);

    // The offset of the bracket that corresponds to the one at the caret (or to the selected one),
    // counting only brackets of the same kind; -1 when there is none. anchor == caret: no selection.
    static int MatchBracket(std::u16string_view text, int caret, int anchor);
    // Moves the caret to the corresponding bracket; false when there is none.
    bool GoToMatchingBracket();

    // Bookmarks: a mark in the margin on the caret's line; next and previous wrap round.
    void ToggleBookmark();
    // False when there is no bookmark to go to.
    bool NextBookmark(bool forward);
    void ClearBookmarks();
    bool HasBookmark(int line) const;

    // From the caret, wrapping round; the match is selected. False when there is none.
    bool FindText(const std::string& what, bool matchCase, bool wholeWord, bool forward = true);
    // Replaces the selection when it is a match, then finds the next; false when no match is left.
    bool ReplaceText(const std::string& what, const std::string& with, bool matchCase, bool wholeWord);
    // The number of matches replaced.
    int ReplaceAll(const std::string& what, const std::string& with, bool matchCase, bool wholeWord);

    // ---- Printing without a print page: each document line cut into print lines of the page's
    // width, numbered when asked, under a header of the title ("Untitled" without one).
    struct PrintLine {
        int line;   // document line, from 0
        int column; // where the print line starts in it
        QString text;
    };
    // Tabs are expanded; with numbers the first print line of a line starts with its number padded
    // to digits + 1 characters and a continuation with as many blanks.
    static std::vector<PrintLine> Paginate(const QString& text, int charsPerLine, bool numbers);
    // Answers the number of pages printed.
    int PrintTo(QPrinter& printer, const std::string& title, bool numbers) const;

private:
    void ApplyMargin();

    int m_BookmarkMarker = -1;
    std::unique_ptr<QsciLexer> m_pLexer;
    std::string m_Language;
    bool m_bNumbers = false;
    int m_PlainMargin = 0;
};

} // namespace platform::ui
