/*
 * Presents a table or a SELECT as rows to step through, and writes changed rows back by rowid.
 * Open builds the SQL, learns the columns and moves to the first row; after that m_cursor points
 * to the statement that holds the position. Values go from the statement into m_row and on through
 * DoFieldExchange into the bound members, and return to m_row before a change is written. A change
 * begins with AddNew or Edit, which keep a snapshot, and ends with Update or CancelUpdate; moving
 * or finding cancels one that is pending.
 */
#include "platform/db/Recordset.h"

#include "platform/core/Text.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace platform::db {

namespace {

// Alias of the rowid that Open puts in front of the select list. With it, data columns start at
// statement index 1, which is the offset used throughout.
const char* const kRowId = "qv_rowid_";

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Position of a keyword outside brackets, quotes and parentheses, or npos.
size_t FindKeyword(const std::string& s, std::string_view keyword, size_t from = 0) {
    int depth = 0;
    char quote = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        // Inside quotes nothing but the closing character counts, so a column called [from] is not
        // taken for the keyword. A doubled quote closes and at once reopens, which comes to the
        // same.
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '[')
            quote = ']';
        else if (c == '"' || c == '\'' || c == '`')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && (i == 0 || !IsWordChar(s[i - 1])) && i + keyword.size() <= s.size() &&
                 core::EqualsNoCase(std::string_view(s).substr(i, keyword.size()), keyword) &&
                 (i + keyword.size() == s.size() || !IsWordChar(s[i + keyword.size()])))
            return i;
    }
    return std::string::npos;
}

std::string Unquote(std::string_view s) {
    // The length check matters for a lone quote character, which is both front and back and would
    // make the count below wrap around.
    if (s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '"' && s.back() == '"') ||
                          (s.front() == '`' && s.back() == '`')))
        return std::string(s.substr(1, s.size() - 2));
    return std::string(s);
}

// The bare table name when s names exactly one table, else empty.
std::string SingleTable(const std::string& s) {
    std::string t = core::Trim(s);
    if (t.empty())
        return {};
    if (t.front() == '[' || t.front() == '"' || t.front() == '`') {
        char close = t.front() == '[' ? ']' : t.front();
        size_t end = t.find(close, 1);
        // The first closing character must be the last one of the text: "[Motor]" gives "Motor",
        // while "[Motor],[Drive]" closes too early and gives an empty name.
        return end == t.size() - 1 ? t.substr(1, end - 1) : std::string();
    }
    // A blank, comma or dot ends up here, so joins, aliases and schema names do not count as a
    // single table.
    for (char c : t)
        if (!IsWordChar(c))
            return {};
    return t;
}

// "[Motor].[MotorID]" -> "MotorID".
std::string FieldNameOf(const std::string& bound) {
    size_t dot = std::string::npos;
    char quote = 0;
    for (size_t i = 0; i < bound.size(); ++i) {
        char c = bound[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '"' || c == '`') {
            quote = c;
        } else if (c == '.') {
            // The last dot outside quotes wins, so "[Motor].[Max.Speed]" gives "Max.Speed".
            dot = i;
        }
    }
    return Unquote(core::Trim(dot == std::string::npos ? bound : bound.substr(dot + 1)));
}

[[noreturn]] void Misuse(const std::string& text) {
    throw DbError(DbErrc::Misuse, text);
}

} // namespace

// Fields are matched by the order of calls, not by name: the i-th call gets the column in
// m_map[i]. DoFieldExchange must therefore make the same calls in the same order for every
// operation. In the Names pass it only collects names, and the null result tells the caller to
// move no value.
Value* FieldExchange::Next(const char* name) {
    if (m_op == Op::Names) {
        m_names->push_back(name);
        return nullptr;
    }
    size_t i = m_index++;
    return i < m_map->size() ? &(*m_row)[static_cast<size_t>((*m_map)[i])] : nullptr;
}

namespace {

[[noreturn]] void Mismatch(const char* name, const Value& v, const char* kind) {
    throw DbError(DbErrc::Mismatch,
                  core::Format("The field %s holds \"%s\", which is not %s", name, ToText(v).c_str(), kind));
}

// A null field loads as zero (a new row's members start so); a value the member cannot hold
// exactly is refused rather than truncated or wrapped.
template <class T> void LoadInteger(const char* name, const Value& v, T& value, const char* kind) {
    int64_t n = 0;
    if (IsNull(v)) {
        value = 0;
        return;
    }
    // The range check comes before the cast: 300 for a byte or 40000 for a 16-bit integer throws
    // Mismatch instead of wrapping.
    if (!ReadInteger(v, n) || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        Mismatch(name, v, kind);
    value = static_cast<T>(n);
}

double LoadReal(const char* name, const Value& v, const char* kind) {
    double d = 0;
    if (!IsNull(v) && !ReadReal(v, d))
        Mismatch(name, v, kind);
    return d;
}

} // namespace

int32_t LoadLong(const char* name, const Value& v) {
    int32_t value = 0;
    LoadInteger(name, v, value, "a 32-bit integer");
    return value;
}

bool LoadBool(const char* name, const Value& v) {
    int64_t n = 0;
    LoadInteger(name, v, n, "a yes/no value");
    // Any number other than zero counts as true, so both 1 and -1 do.
    return n != 0;
}

float LoadSingle(const char* name, const Value& v) {
    double d = LoadReal(name, v, "a single-precision number");
    // Rounding to single precision is accepted, but a finite value beyond the float range, such as
    // 1e39, is refused. Infinities and NaN pass through as they are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        Mismatch(name, v, "a single-precision number");
    return static_cast<float>(d);
}

std::string LoadText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    return ToText(v);
}

Bytes LoadBinary(const Value& v) {
    if (auto* b = std::get_if<Bytes>(&v))
        return *b;
    return ToBytes(v);
}

void FieldExchange::Long(const char* name, int32_t& value) {
    // Load moves the slot into the member, Store the member into the slot. Integers are stored as
    // int64_t whatever their width, so that Update compares values of one type.
    if (Value* v = Next(name))
        m_op == Op::Load ? void(value = LoadLong(name, *v)) : void(*v = int64_t{value});
}

void FieldExchange::Short(const char* name, int16_t& value) {
    if (Value* v = Next(name))
        m_op == Op::Load ? LoadInteger(name, *v, value, "a 16-bit integer") : void(*v = int64_t{value});
}

void FieldExchange::Byte(const char* name, uint8_t& value) {
    if (Value* v = Next(name))
        m_op == Op::Load ? LoadInteger(name, *v, value, "a byte") : void(*v = int64_t{value});
}

void FieldExchange::Bool(const char* name, bool& value) {
    if (Value* v = Next(name))
        m_op == Op::Load ? void(value = LoadBool(name, *v)) : void(*v = int64_t{value ? 1 : 0});
}

void FieldExchange::Single(const char* name, float& value) {
    if (Value* v = Next(name))
        m_op == Op::Load ? void(value = LoadSingle(name, *v)) : void(*v = double{value});
}

void FieldExchange::Double(const char* name, double& value) {
    if (Value* v = Next(name))
        m_op == Op::Load ? void(value = LoadReal(name, *v, "a number")) : void(*v = value);
}

void FieldExchange::Text(const char* name, std::string& value) {
    Value* v = Next(name);
    if (!v)
        return;
    if (m_op == Op::Load) {
        value = LoadText(*v);
    } else if (auto* s = std::get_if<std::string>(v)) {
        *s = value;
    } else {
        *v = value;
    }
}

void FieldExchange::Binary(const char* name, Bytes& value) {
    Value* v = Next(name);
    if (!v)
        return;
    if (m_op == Op::Load) {
        value = LoadBinary(*v);
    } else if (auto* b = std::get_if<Bytes>(v)) {
        *b = value;
    } else {
        *v = value;
    }
}

Recordset::Recordset(Database* db) : m_db(db) {}

Recordset::~Recordset() {
    Close();
}

void Recordset::ThrowIfClosed() const {
    if (!m_open)
        Misuse("The recordset is not open");
}

void Recordset::ThrowIfNoRow() const {
    ThrowIfClosed();
    if (m_eof || !m_hasRow)
        Misuse("No current record");
}

// Statements already in m_cursors keep the SQL of the former filter until Open or Requery drops
// them, while the parameters are read at each bind. After a change in the number of '?'s, call
// Requery before moving.
void Recordset::SetFilter(std::string filter, std::vector<Value> params) {
    m_filter = std::move(filter);
    m_filterParams = std::move(params);
}

void Recordset::SetSort(std::string sort) {
    m_sort = std::move(sort);
}

void Recordset::Open(const std::string& source) {
    if (!m_db || !m_db->IsOpen())
        Misuse("The database is not open");
    Close();
    m_source = source.empty() ? GetDefaultSQL() : source;
    std::string text = core::Trim(m_source);
    if (text.empty())
        Misuse("A recordset needs a table or a query");

    // A first pass through DoFieldExchange collects the column names the members are bound to; the
    // select list and the column map below are built from them.
    m_bound.clear();
    {
        FieldExchange fx(FieldExchange::Op::Names, nullptr, nullptr, &m_bound);
        DoFieldExchange(fx);
    }

    m_table.clear();
    m_where.clear();
    m_hasRowId = false;
    // The character after "select" must not belong to a word, so a table named Selection is still
    // read as a table.
    m_fullQuery = text.size() > 6 && core::EqualsNoCase(std::string_view(text).substr(0, 6), "select") &&
                  !IsWordChar(text[6]);
    if (m_fullQuery) {
        size_t from = FindKeyword(text, "from");
        if (from != std::string::npos) {
            size_t end = text.size();
            // A missing keyword gives npos, which min ignores. In "SELECT ID FROM Motor WHERE ID >
            // 3", FROM is at 10 and WHERE at 21, so the 7 characters from 14 on, " Motor ", name
            // the table.
            for (const char* kw : {"where", "order", "group", "limit"})
                end = std::min(end, FindKeyword(text, kw, from + 4));
            m_table = SingleTable(text.substr(from + 4, end - from - 4));
        }
        std::string rest = text.substr(6);
        // A rowid in the select list would make every row distinct and defeat DISTINCT, so such a
        // query gets none. Clearing m_table then leaves its columns unmarked as writable.
        if (!m_table.empty() && FindKeyword(core::TrimLeft(rest), "distinct") != 0) {
            m_select = "SELECT " + Database::QuoteName(m_table) + ".rowid AS " + kRowId + "," + rest;
            m_hasRowId = true;
        } else {
            m_table.clear();
            m_select = text;
        }
    } else {
        size_t where = FindKeyword(text, "where");
        // Without a WHERE the position is npos and substr takes the whole text.
        m_from = core::Trim(text.substr(0, where));
        if (where != std::string::npos)
            m_where = core::Trim(text.substr(where + 5));
        m_table = SingleTable(m_from);
        m_hasRowId = !m_table.empty();
        std::string list;
        for (size_t i = 0; i < m_bound.size(); ++i)
            list += (i ? ", " : "") + m_bound[i];
        // With no bound members the recordset reads every column of the table.
        m_select = (m_hasRowId ? std::string("rowid AS ") + kRowId + ", " : std::string()) +
                   (list.empty() ? "*" : list);
    }

    // The main statement, under the empty condition, supplies the column names before any row is
    // read.
    Statement& main = CursorFor("");
    int offset = m_hasRowId ? 1 : 0;
    int n = main.ColumnCount() - offset;
    m_names.clear();
    for (int i = 0; i < n; ++i)
        m_names.push_back(main.ColumnName(i + offset));
    m_row.assign(static_cast<size_t>(n), Value{});

    m_boundColumns.clear();
    for (size_t i = 0; i < m_bound.size(); ++i) {
        // A table's select list was made from m_bound, so positions agree. A full query has its
        // own order and is searched by bare field name.
        int col = !m_fullQuery ? static_cast<int>(i) : ColumnOf(FieldNameOf(m_bound[i]));
        if (col < 0 || col >= n)
            throw DbError(DbErrc::Other, "No field " + m_bound[i] + " in " + m_source);
        m_boundColumns.push_back(col);
    }

    m_writable.assign(static_cast<size_t>(n), false);
    m_autoKey.assign(static_cast<size_t>(n), false);
    if (!m_table.empty()) {
        for (int i = 0; i < n; ++i) {
            bool autoKey = false;
            // A result column the table does not declare, such as a computed one, stays
            // unwritable, and Update leaves it out.
            if (m_db->DescribeColumn(m_table, m_names[i], autoKey)) {
                m_writable[i] = true;
                m_autoKey[i] = autoKey;
            }
        }
    }

    // Set only now, when columns and maps are complete, and before MoveFirst, which refuses a
    // closed recordset.
    m_open = true;
    m_db->Attach(this);
    MoveFirst();
}

void Recordset::Close() {
    if (!m_open)
        return;
    // Cleared at the start, so that a second Close, such as the destructor's, returns at once.
    m_open = false;
    // m_cursor points to a statement that m_cursors owns and is about to destroy.
    m_cursor = nullptr;
    m_cursors.clear();
    m_eof = true;
    m_hasRow = false;
    m_mode = Mode::None;
    if (m_db)
        m_db->Detach(this);
}

void Recordset::Requery() {
    ThrowIfClosed();
    // The filter and sort may have changed: every statement is built again.
    std::string source = m_source;
    Open(source);
}

std::string Recordset::BuildSql(const std::string& condition) const {
    std::string sql;
    std::vector<const std::string*> parts;
    if (m_fullQuery) {
        if (m_filter.empty() && m_sort.empty() && condition.empty())
            return m_select;
        // A full query may already have its own WHERE or ORDER BY, so the filter, condition and
        // sort are put around it as a subquery.
        sql = "SELECT * FROM (" + m_select + ")";
    } else {
        sql = "SELECT " + m_select + " FROM " + m_from;
        if (!m_where.empty())
            parts.push_back(&m_where);
    }
    if (!m_filter.empty())
        parts.push_back(&m_filter);
    if (!condition.empty())
        parts.push_back(&condition);
    // Each part gets its own parentheses, so an OR inside one cannot reach into the next: "A = 1
    // OR B = 2" with the filter "C = 3" becomes WHERE (A = 1 OR B = 2) AND (C = 3). The filter
    // comes before the condition, an order BindCursor relies on.
    for (size_t i = 0; i < parts.size(); ++i)
        sql += (i ? ") AND (" : " WHERE (") + *parts[i];
    if (!parts.empty())
        sql += ")";
    if (!m_sort.empty())
        sql += " ORDER BY " + m_sort;
    return sql;
}

// One statement is kept for each condition text. Conditions that differ only in a value should
// pass it as a parameter, or each value adds a statement that stays until Close.
Statement& Recordset::CursorFor(const std::string& condition) {
    auto it = m_cursors.find(condition);
    if (it != m_cursors.end())
        return *it->second;
    std::unique_ptr<Statement> stmt = m_db->NewStatement(BuildSql(condition));
    Statement& ref = *stmt;
    m_cursors.emplace(condition, std::move(stmt));
    return ref;
}

void Recordset::BindCursor(Statement& stmt, std::initializer_list<Param> extra) {
    size_t n = m_filterParams.size();
    if (n == 0) {
        stmt.Bind(extra);
        return;
    }
    std::vector<Param> params(m_filterParams.begin(), m_filterParams.end());
    stmt.Bind(params.data(), n);
    // Parameter numbers start at 1, so with two filter parameters the condition's own begin at 3.
    stmt.Bind(extra.begin(), extra.size(), static_cast<int>(n) + 1);
}

void Recordset::LoadRow() {
    int offset = m_hasRowId ? 1 : 0;
    m_rowId = m_hasRowId ? m_cursor->Int64(0) : 0;
    for (size_t i = 0; i < m_row.size(); ++i)
        m_cursor->ReadColumn(static_cast<int>(i) + offset, m_row[i]);
    LoadMembers();
}

void Recordset::LoadMembers() {
    try {
        Exchange(FieldExchange::Op::Load);
    } catch (const DbError&) {
        // A row the members cannot hold is not left current, so no later update or restore
        // carries its values along.
        for (Value& v : m_row)
            v = std::monostate{};
        m_hasRow = false;
        Exchange(FieldExchange::Op::Load);
        throw;
    }
}

bool Recordset::StepCursor() {
    if (m_cursor->Step()) {
        LoadRow();
        m_eof = false;
        m_hasRow = true;
        return true;
    }
    // At the end m_row and the members keep the last row's values; m_eof and m_hasRow tell that it
    // is no longer current.
    m_cursor->Reset();
    m_exhausted = true;
    m_eof = true;
    m_hasRow = false;
    return false;
}

void Recordset::Exchange(FieldExchange::Op op) {
    if (m_bound.empty())
        return;
    FieldExchange fx(op, &m_row, &m_boundColumns, nullptr);
    DoFieldExchange(fx);
}

bool Recordset::SameRow(const Statement& stmt) const {
    // The rowid identifies the row directly. Without one, all column values are compared and the
    // first row that matches is taken.
    if (m_hasRowId)
        return stmt.Int64(0) == m_rowId;
    for (size_t i = 0; i < m_row.size(); ++i)
        if (!(stmt.Column(static_cast<int>(i)) == m_row[i]))
            return false;
    return true;
}

// Puts the main cursor on the current row when a find holds the position or lost it.
void Recordset::EnsureCursor() {
    // A cursor that has not run out yet is no longer running was reset from elsewhere and has lost
    // its place.
    bool lost = !m_cursor || (!m_exhausted && !m_cursor->IsBusy());
    if (!lost && m_cursorCondition.empty())
        return;
    Statement& main = CursorFor("");
    BindCursor(main, {});
    m_cursor = &main;
    m_cursorCondition.clear();
    m_exhausted = false;
    // Steps from the start until the current row comes by again, so the cost grows with its
    // position. m_row and the members are not touched. If the row is gone, m_exhausted makes
    // MoveNext report the end.
    while (main.Step())
        if (SameRow(main))
            return;
    main.Reset();
    m_exhausted = true;
}

void Recordset::MoveFirst() {
    ThrowIfClosed();
    if (m_mode != Mode::None)
        CancelUpdate();
    Statement& main = CursorFor("");
    BindCursor(main, {});
    m_cursor = &main;
    m_cursorCondition.clear();
    m_exhausted = false;
    StepCursor();
}

void Recordset::MoveNext() {
    ThrowIfClosed();
    // Tests m_eof and not m_hasRow, so that a loop can go on after Delete has taken the current
    // row.
    if (m_eof)
        Misuse("No current record");
    if (m_mode != Mode::None)
        CancelUpdate();
    // After a find this goes back to the main cursor, so the next row is the one that follows in
    // the whole set, not the next match.
    EnsureCursor();
    if (m_exhausted) {
        m_eof = true;
        m_hasRow = false;
        return;
    }
    StepCursor();
}

void Recordset::MoveLast() {
    MoveFirst();
    if (m_eof)
        return;
    int offset = m_hasRowId ? 1 : 0;
    // Each row has to be read as it passes, because Step gives up the one before. The members are
    // loaded once, after the loop.
    while (m_cursor->Step()) {
        m_rowId = m_hasRowId ? m_cursor->Int64(0) : 0;
        for (size_t i = 0; i < m_row.size(); ++i)
            m_cursor->ReadColumn(static_cast<int>(i) + offset, m_row[i]);
    }
    m_cursor->Reset();
    m_exhausted = true;
    LoadMembers();
}

bool Recordset::FindFirst(const std::string& condition, std::initializer_list<Param> params) {
    ThrowIfClosed();
    if (m_mode != Mode::None)
        CancelUpdate();
    Statement& stmt = CursorFor(condition);
    BindCursor(stmt, params);
    // When nothing matches, the current row stays. If this statement itself held the position,
    // binding has already rewound it, so the cursor is dropped and EnsureCursor can look up the
    // row later.
    if (!stmt.Step()) {
        stmt.Reset();
        if (m_cursor == &stmt || !m_cursor) {
            m_cursor = nullptr;
            m_cursorCondition = condition;
        }
        return false;
    }
    m_cursor = &stmt;
    m_cursorCondition = condition;
    m_exhausted = false;
    LoadRow();
    m_eof = false;
    m_hasRow = true;
    return true;
}

// Goes on with the values FindFirst bound; the parameters passed here are not read.
bool Recordset::FindNext(const std::string& condition, std::initializer_list<Param>) {
    ThrowIfClosed();
    if (condition.empty() || m_cursorCondition != condition)
        Misuse("FindNext needs a FindFirst with the same condition");
    if (m_mode != Mode::None)
        CancelUpdate();
    if (!m_cursor || m_exhausted)
        return false; // that find has run out
    if (!m_cursor->IsBusy())
        Misuse("The recordset lost its position");
    if (m_cursor->Step()) {
        LoadRow();
        m_eof = false;
        m_hasRow = true;
        return true;
    }
    m_cursor->Reset();
    // Dropping the cursor but keeping the condition makes further calls return false, while the
    // last match stays the current row.
    m_cursor = nullptr;
    return false;
}

long Recordset::GetRecordCount() {
    ThrowIfClosed();
    // Counts through a statement of its own, so the position does not move. The reset below
    // matters because the statement belongs to the shared cache.
    Statement& stmt = m_db->Prepare("SELECT count(*) FROM (" + BuildSql("") + ")");
    std::vector<Param> params(m_filterParams.begin(), m_filterParams.end());
    stmt.Bind(params.data(), params.size());
    long n = stmt.Step() ? static_cast<long>(stmt.Int64(0)) : 0;
    stmt.Reset();
    return n;
}

void Recordset::AddNew() {
    ThrowIfClosed();
    if (!CanUpdate())
        Misuse("Rows of " + m_source + " cannot be changed");
    if (m_mode != Mode::None)
        CancelUpdate();
    // The current row is set aside, for Update and CancelUpdate both return to it.
    m_saved = m_row;
    m_savedRowId = m_rowId;
    for (Value& v : m_row)
        v = std::monostate{};
    // Load turns the null slots into the members' empty values and Store writes these back, so
    // m_before holds the new row's defaults for Update to compare with.
    Exchange(FieldExchange::Op::Load);
    Exchange(FieldExchange::Op::Store);
    m_before = m_row;
    m_mode = Mode::Add;
}

void Recordset::Edit() {
    ThrowIfNoRow();
    if (!CanUpdate())
        Misuse("Rows of " + m_source + " cannot be changed");
    if (m_mode != Mode::None)
        CancelUpdate();
    // Storing before the snapshot puts both sides of Update's comparison into the members' form. A
    // null that loaded as 0 is 0 in m_before as well, so an untouched field is not written and
    // stays null in the file.
    Exchange(FieldExchange::Op::Store);
    m_before = m_row;
    m_dirty.assign(m_row.size(), false);
    m_mode = Mode::Edit;
}

void Recordset::Update() {
    ThrowIfClosed();
    if (m_mode == Mode::None)
        Misuse("Update without AddNew or Edit");
    Exchange(FieldExchange::Op::Store);
    std::vector<Param> params;
    std::string table = Database::QuoteName(m_table);
    if (m_mode == Mode::Edit) {
        std::string sets;
        for (size_t i = 0; i < m_row.size(); ++i) {
            // Only changed or marked columns are written; with none, no statement runs.
            if (!m_writable[i] || (m_row[i] == m_before[i] && !m_dirty[i]))
                continue;
            sets += (sets.empty() ? "" : ", ") + Database::QuoteName(m_names[i]) + " = ?";
            params.emplace_back(m_row[i]);
        }
        if (!sets.empty()) {
            // Bound last, because the rowid's '?' follows those of the SET list.
            params.emplace_back(m_rowId);
            Statement& stmt = m_db->Prepare("UPDATE " + table + " SET " + sets + " WHERE rowid = ?");
            stmt.Bind(params.data(), params.size());
            stmt.Run();
        }
        m_mode = Mode::None;
        return;
    }
    std::string columns, marks;
    for (size_t i = 0; i < m_row.size(); ++i) {
        // An automatic key still at its default is left out so that the engine assigns it; one the
        // caller has set is inserted. Other writable columns are written even when unchanged.
        if (!m_writable[i] || (m_autoKey[i] && m_row[i] == m_before[i]))
            continue;
        columns += (columns.empty() ? "" : ", ") + Database::QuoteName(m_names[i]);
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(m_row[i]);
    }
    Statement& stmt =
        m_db->Prepare(columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                      : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")");
    stmt.Bind(params.data(), params.size());
    stmt.Run();
    m_lastAdded = m_db->GetLastInsertId();
    // An added row does not become current: the row from before AddNew returns, and m_lastAdded
    // keeps the new rowid. If running the insert throws, none of this has happened and the mode is
    // still Add.
    m_row = std::move(m_saved);
    m_rowId = m_savedRowId;
    m_mode = Mode::None;
    Exchange(FieldExchange::Op::Load);
}

void Recordset::CancelUpdate() {
    if (m_mode == Mode::Edit) {
        // m_before was taken from the members in Edit, so loading it undoes what was assigned to
        // them since.
        m_row = m_before;
    } else if (m_mode == Mode::Add) {
        m_row = std::move(m_saved);
        m_rowId = m_savedRowId;
    } else {
        return;
    }
    m_mode = Mode::None;
    Exchange(FieldExchange::Op::Load);
}

void Recordset::Delete() {
    ThrowIfNoRow();
    if (!CanUpdate())
        Misuse("Rows of " + m_source + " cannot be changed");
    if (m_mode != Mode::None)
        CancelUpdate();
    m_db->Execute("DELETE FROM " + Database::QuoteName(m_table) + " WHERE rowid = ?", {m_rowId});
    // m_eof stays as it is: Edit and a second Delete now throw, but MoveNext still works.
    m_hasRow = false;
}

int Recordset::ColumnOf(const std::string& fieldName) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (core::EqualsNoCase(m_names[i], fieldName))
            return static_cast<int>(i);
    return -1;
}

int Recordset::GetFieldIndex(const std::string& name) const {
    return ColumnOf(FieldNameOf(name));
}

// The reference points into m_row, so the next move or change alters what it shows.
const Value& Recordset::GetFieldValue(int i) const {
    ThrowIfClosed();
    if (i < 0 || static_cast<size_t>(i) >= m_row.size())
        Misuse("No field " + std::to_string(i));
    return m_row[static_cast<size_t>(i)];
}

const Value& Recordset::GetFieldValue(const std::string& name) const {
    int i = GetFieldIndex(name);
    if (i < 0)
        Misuse("No field " + name);
    return GetFieldValue(i);
}

void Recordset::SetFieldValue(int i, Value value) {
    ThrowIfClosed();
    if (m_mode == Mode::None)
        Misuse("Set a field after AddNew or Edit");
    if (i < 0 || static_cast<size_t>(i) >= m_row.size())
        Misuse("No field " + std::to_string(i));
    m_row[static_cast<size_t>(i)] = std::move(value);
    // Update stores the members into the row first, so a bound member left with its old value
    // would overwrite the one set here.
    Exchange(FieldExchange::Op::Load);
}

void Recordset::SetFieldValue(const std::string& name, Value value) {
    int i = GetFieldIndex(name);
    if (i < 0)
        Misuse("No field " + name);
    SetFieldValue(i, std::move(value));
}

// Makes Update write a field even if its value compares equal, for instance to turn a null that
// loaded as 0 into a stored 0.
void Recordset::SetFieldDirty(const std::string& name) {
    ThrowIfClosed();
    if (m_mode != Mode::Edit)
        Misuse("Mark a field after Edit");
    int i = GetFieldIndex(name);
    if (i < 0)
        Misuse("No field " + name);
    m_dirty[static_cast<size_t>(i)] = true;
}

} // namespace platform::db
