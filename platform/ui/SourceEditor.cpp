/*
 * Wraps the QScintilla editor with C colouring, line numbers, bracket jumps, bookmarks, search and
 * printing. Positions come from the editor as a line and a column; the bracket search works on
 * offsets into the whole text, so OffsetOf and LineColumnOf convert on the way in and out. Margin
 * widths depend on the line count, and ApplyMargin works them out again whenever the text, the
 * language or the number setting is changed through this class. Printing is split in two: Paginate
 * cuts the text into printable lines and PrintTo measures the paper and draws them.
 */
#include "platform/ui/SourceEditor.h"

#include "platform/ui/Text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <Qsci/qscilexercpp.h>

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

namespace {

// Screen and print share this font, so PrintTo measures the same face that the editor shows.
QFont EditorFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

// Lines of a text; a final line end starts no line of its own.
int LineCount(const QString& text) {
    // "a\nb\n" has two line ends, giving 3, less one for the final end: 2 lines. An empty text and
    // a lone "\n" both count as 1.
    int count = static_cast<int>(text.count(u'\n')) + 1;
    if (count > 1 && text.endsWith(u'\n'))
        --count;
    return count;
}

// Decimal digits of a number that is not negative; 0 has one digit, and 120 goes to 12 and then 1,
// giving 3.
int Digits(int n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The C colours: keywords blue, comments green, strings and characters dark red, numbers teal and
// preprocessor lines purple, on white.
void ColourC(QsciLexerCPP& lexer, const QFont& font) {
    lexer.setDefaultFont(font);
    // Without a style number this sets the font of all styles, so the table below has to give
    // colours only.
    lexer.setFont(font);
    const struct {
        int style;
        QColor colour;
    } styles[] = {
        {QsciLexerCPP::Keyword, QColor(0, 0, 255)},
        {QsciLexerCPP::Comment, QColor(0, 128, 0)},
        {QsciLexerCPP::CommentLine, QColor(0, 128, 0)},
        {QsciLexerCPP::CommentDoc, QColor(0, 128, 0)},
        {QsciLexerCPP::DoubleQuotedString, QColor(163, 21, 21)},
        {QsciLexerCPP::SingleQuotedString, QColor(163, 21, 21)},
        {QsciLexerCPP::Number, QColor(0, 128, 128)},
        {QsciLexerCPP::PreProcessor, QColor(128, 0, 128)},
        {QsciLexerCPP::Operator, QColor(0, 0, 0)},
        {QsciLexerCPP::Identifier, QColor(0, 0, 0)},
    };
    for (const auto& s : styles)
        lexer.setColor(s.colour, s.style);
}

// A pair's other bracket and the direction it lies in.
struct Pair {
    char16_t other;
    int step;
};

// An opening bracket looks forward for its partner and a closing one backward. For any other
// character the result is false and pair is left as it was.
bool PairOf(char16_t c, Pair& pair) {
    switch (c) {
    case u'{':
        pair = {u'}', +1};
        return true;
    case u'(':
        pair = {u')', +1};
        return true;
    case u'}':
        pair = {u'{', -1};
        return true;
    case u')':
        pair = {u'(', -1};
        return true;
    default:
        return false;
    }
}

// Character offset of a line and column in text split at '\n', and back.
int OffsetOf(const QString& text, int line, int column) {
    int offset = 0;
    for (int l = 0; l < line && offset <= text.size(); ++l) {
        int end = text.indexOf(u'\n', offset);
        if (end < 0)
            return static_cast<int>(text.size());
        offset = end + 1;
    }
    return std::min(offset + column, static_cast<int>(text.size()));
}

void LineColumnOf(const QString& text, int offset, int& line, int& column) {
    line = 0;
    int start = 0;
    for (int i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == u'\n') {
            ++line;
            start = i + 1;
        }
    column = offset - start;
}

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setFont(EditorFont());
    setTabWidth(kTabSize);
    setIndentationsUseTabs(true);
    setAutoIndent(true);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    // New lines are entered as '\n', the character at which the offset and page code splits text.
    setEolMode(QsciScintilla::EolUnix);
    // The horizontal scroll bar follows the longest line shown, not a fixed width.
    setScrollWidth(1);
    setScrollWidthTracking(true);
    // Kept so that ApplyMargin can restore the original width when line numbers are turned off.
    m_PlainMargin = marginWidth(1);
    m_BookmarkMarker = markerDefine(QsciScintilla::Circle);
    setMarkerBackgroundColor(QColor(0, 128, 255), m_BookmarkMarker);
    // Margin 1 shows the bookmark marker alone; margin 0 is for line numbers.
    setMarginMarkerMask(1, 1 << m_BookmarkMarker);
}

SourceEditor::~SourceEditor() {
    // The lexer goes with the editor; the editor must not keep a pointer to it meanwhile.
    setLexer(nullptr);
}

void SourceEditor::SetLanguage(const std::string& language) {
    m_Language = language;
    // The editor lets go of the old lexer before it is destroyed, as it holds only a plain pointer
    // to it. A language other than C leaves the editor with no lexer and so with plain text.
    setLexer(nullptr);
    m_pLexer.reset();
    if (language == kLanguageC) {
        auto lexer = std::make_unique<QsciLexerCPP>(this);
        ColourC(*lexer, EditorFont());
        m_pLexer = std::move(lexer);
        setLexer(m_pLexer.get());
    }
    // This font applies to text without a lexer; ColourC has already given the C lexer the same
    // one.
    setFont(EditorFont());
    ApplyMargin();
}

void SourceEditor::SetText(const std::string& text) {
    setText(ToQString(text));
    ApplyMargin();
}

std::string SourceEditor::Text() const {
    return FromQString(text());
}

void SourceEditor::InsertAtCaret(const std::string& text) {
    // With an empty selection this inserts at the caret; the caret ends after the text either way.
    replaceSelectedText(ToQString(text));
}

// ---- Line numbers

int SourceEditor::NumberAreaWidth(int lineCount) {
    // Nine pixels a digit with room for at least two digits: up to 99 lines take 18 pixels, 120
    // lines take 27.
    return std::max(Digits(std::max(lineCount, 0)), 2) * 9;
}

void SourceEditor::ShowLineNumbers(bool show) {
    m_bNumbers = show;
    ApplyMargin();
}

// For use after edits that change the line count: going from 99 to 100 lines widens the number
// area from 18 to 27 pixels.
void SourceEditor::UpdateMargin() {
    ApplyMargin();
}

void SourceEditor::ApplyMargin() {
    if (m_bNumbers) {
        setMarginType(0, QsciScintilla::NumberMargin);
        setMarginLineNumbers(0, true);
        setMarginWidth(0, NumberAreaWidth(lines()));
        setMarginWidth(1, 10);
    } else {
        setMarginLineNumbers(0, false);
        setMarginWidth(0, 0);
        setMarginWidth(1, m_PlainMargin);
    }
}

int SourceEditor::MarginTotalWidth() const {
    return marginWidth(0) + marginWidth(1);
}

// Takes a line number counted from 1, while the editor counts from 0. Numbers below 1 go to the
// first line and those past the end to the last.
void SourceEditor::GoToLine(int line) {
    const int count = std::max(lines(), 1);
    int index = line - 1;
    if (line >= count)
        index = count - 1;
    else if (line < 1)
        index = 0;
    setCursorPosition(index, 0);
    // A folded line is opened first; the second call then scrolls the caret into view.
    ensureLineVisible(index);
    ensureCursorVisible();
}

std::string SourceEditor::CaretText() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return CaretText(line, index, FromQString(text(line)), tabWidth());
}

std::string SourceEditor::CaretText(int lineIndex, int caretColumn, std::string_view lineText, int tabSize) {
    if (lineIndex >= 9999)
        return "Ln ? Col ?";
    int column = caretColumn;
    // A caret beyond the given text keeps its plain column, since the loop would otherwise read
    // past the end of lineText.
    if (static_cast<int>(lineText.size()) >= caretColumn) {
        column = 0;
        for (int i = 0; i < caretColumn; ++i)
            column = lineText[i] == '\t' && tabSize > 0 ? (column / tabSize + 1) * tabSize : column + 1;
    }
    return "Ln " + std::to_string(lineIndex + 1) + " Col " + std::to_string(column + 1);
}

// ---- Brackets

int SourceEditor::MatchBracket(std::u16string_view text, int caret, int anchor) {
    const int size = static_cast<int>(text.size());
    int at = -1;
    if (caret != anchor) {
        // Only a selection of exactly one bracket counts.
        const int from = std::min(caret, anchor);
        if (std::abs(caret - anchor) != 1 || from < 0 || from >= size)
            return -1;
        at = from;
    } else if (caret >= 0 && caret < size &&
               (text[caret] == u'{' || text[caret] == u'(' || text[caret] == u'}' || text[caret] == u')')) {
        // A bracket right after the caret is preferred to the one before it: in ")(" with the
        // caret at 1, the "(" is taken.
        at = caret;
    } else if (caret > 0 && caret <= size) {
        // Otherwise the character before the caret is tried, which also serves a caret at the very
        // end of the text.
        at = caret - 1;
    }
    Pair pair{};
    if (at < 0 || !PairOf(text[at], pair))
        return -1;
    const char16_t self = text[at];
    int count = 0;
    // The scan starts on the bracket itself, so count becomes 1 at once and nested pairs cancel
    // out. In "(a(b))" from offset 0 it goes 1, 2, 1, 0 and stops at 5. Brackets of the other kind
    // are passed over.
    for (int i = at; i >= 0 && i < size; i += pair.step) {
        if (text[i] == self)
            ++count;
        else if (text[i] == pair.other && --count == 0)
            return i;
    }
    return -1;
}

bool SourceEditor::GoToMatchingBracket() {
    const QString all = text();
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const int caret = OffsetOf(all, line, index);
    int anchor = caret;
    if (hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        const int from = OffsetOf(all, lineFrom, indexFrom), to = OffsetOf(all, lineTo, indexTo);
        // The selection is reported in text order, so the anchor is whichever end the caret is not
        // on.
        anchor = caret == from ? to : from;
    }
    // The view borrows the buffer of all without copying, so all must outlive the call and stay
    // unchanged during it.
    const int match = MatchBracket(
        std::u16string_view(reinterpret_cast<const char16_t*>(all.utf16()), static_cast<size_t>(all.size())),
        caret, anchor);
    if (match < 0)
        return false;
    LineColumnOf(all, match, line, index);
    setCursorPosition(line, index);
    ensureCursorVisible();
    return true;
}

// ---- Bookmarks

void SourceEditor::ToggleBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    if (HasBookmark(line))
        markerDelete(line, m_BookmarkMarker);
    else
        markerAdd(line, m_BookmarkMarker);
}

bool SourceEditor::HasBookmark(int line) const {
    // The editor answers with one bit for each marker number set on the line, so other markers
    // have to be masked out.
    return (const_cast<SourceEditor*>(this)->markersAtLine(line) & (1u << m_BookmarkMarker)) != 0;
}

bool SourceEditor::NextBookmark(bool forward) {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const unsigned mask = 1u << m_BookmarkMarker;
    // The search starts one line away from the caret, or a bookmark on the caret's own line would
    // be found again and again.
    int found = forward ? markerFindNext(line + 1, mask) : markerFindPrevious(line - 1, mask);
    if (found < 0)
        found = forward ? markerFindNext(0, mask) : markerFindPrevious(lines() - 1, mask);
    if (found < 0)
        return false;
    setCursorPosition(found, 0);
    ensureLineVisible(found);
    return true;
}

void SourceEditor::ClearBookmarks() {
    markerDeleteAll(m_BookmarkMarker);
}

// ---- Find and replace

bool SourceEditor::FindText(const std::string& what, bool matchCase, bool wholeWord, bool forward) {
    if (what.empty())
        return false;
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    if (!forward && hasSelectedText()) {
        // Backwards from the start of the current match, not from its end.
        int lineTo = 0, indexTo = 0;
        getSelection(&line, &index, &lineTo, &indexTo);
    }
    // Searches for plain text, not a regular expression, and wraps round at the end of the text.
    return findFirst(ToQString(what), false, matchCase, wholeWord, true, forward, line, index);
}

// Replaces the selection only if it is the searched text, then moves to the next match. With
// nothing selected the first call therefore only finds, and the second replaces. The result tells
// whether another match was found, not whether anything was replaced.
bool SourceEditor::ReplaceText(const std::string& what, const std::string& with, bool matchCase,
                               bool wholeWord) {
    const QString selected = selectedText();
    const QString target = ToQString(what);
    if (hasSelectedText() &&
        selected.compare(target, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
        replaceSelectedText(ToQString(with));
    return FindText(what, matchCase, wholeWord);
}

int SourceEditor::ReplaceAll(const std::string& what, const std::string& with, bool matchCase,
                             bool wholeWord) {
    if (what.empty())
        return 0;
    int count = 0;
    // Groups the replacements, so that a single undo takes all of them back.
    beginUndoAction();
    // From the top without wrapping, so replaced text is never met again.
    bool found = findFirst(ToQString(what), false, matchCase, wholeWord, false, true, 0, 0);
    while (found) {
        replace(ToQString(with));
        ++count;
        found = findNext();
    }
    endUndoAction();
    return count;
}

// ---- Printing

std::vector<SourceEditor::PrintLine> SourceEditor::Paginate(const QString& text, int charsPerLine,
                                                            bool numbers) {
    QStringList lines = text.split(u'\n');
    // A final line end starts no line of its own.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    const int digits = Digits(LineCount(text));
    const int width = std::max(1, charsPerLine);
    std::vector<PrintLine> out;
    for (int l = 0; l < lines.size(); ++l) {
        QString expanded;
        for (QChar c : lines[l]) {
            if (c == u'\t')
                expanded += QString(kTabSize - expanded.size() % kTabSize, u' ');
            else if (c != u'\r')
                expanded += c;
        }
        int column = 0;
        // The body runs once even for an empty line, which thus keeps its place on paper. At width
        // 10 a line of 25 characters gives pieces at columns 0, 10 and 20.
        do {
            QString piece = expanded.mid(column, width);
            if (numbers)
                piece.prepend(column == 0 ? QString::number(l + 1).leftJustified(digits + 1)
                                          : QString(digits + 1, u' '));
            out.push_back({l, column, piece});
            column += width;
        } while (column < expanded.size());
    }
    return out;
}

int SourceEditor::PrintTo(QPrinter& printer, const std::string& title, bool numbers) const {
    QPainter painter;
    // A printer that cannot be started gives 0 pages; otherwise the result is at least 1.
    if (!painter.begin(&printer))
        return 0;
    // The font is tied to the printer, so that the measurements below are in the printer's
    // resolution and not the screen's.
    const QFont font(EditorFont(), &printer);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double lineHeight = metrics.lineSpacing();
    // The characters of a line: as many of a 200-character sample as fit the page width.
    const QString sample = QString("abcdefghik").repeated(20);
    const double perChar = metrics.horizontalAdvance(sample) / sample.size();
    int chars = perChar > 0 ? static_cast<int>(page.width() / perChar) : 80;
    const QString all = text();
    if (numbers)
        chars -= Digits(LineCount(all)) + 1;
    const std::vector<PrintLine> lines = Paginate(all, std::max(chars, 1), numbers);
    // The heading and its rule take the first two line heights. With a page height of 1000 and
    // lines of 20, 960 remain and perPage is 48.
    const double top = 2 * lineHeight;
    const int perPage = std::max(1, static_cast<int>((page.height() - top) / lineHeight));
    const QString heading = title.empty() ? QStringLiteral("Untitled") : ToQString(title);
    int pages = 0;
    for (size_t first = 0; first < lines.size() || pages == 0; first += static_cast<size_t>(perPage)) {
        // The printer starts on its first page already, so a new one is asked for only between
        // pages.
        if (pages > 0)
            printer.newPage();
        ++pages;
        painter.drawText(QPointF(0, metrics.ascent()), heading);
        painter.drawLine(QPointF(0, 1.5 * lineHeight), QPointF(page.width(), 1.5 * lineHeight));
        for (int i = 0; i < perPage && first + static_cast<size_t>(i) < lines.size(); ++i)
            painter.drawText(QPointF(0, top + i * lineHeight + metrics.ascent()),
                             lines[first + static_cast<size_t>(i)].text);
    }
    painter.end();
    return pages;
}

} // namespace platform::ui
