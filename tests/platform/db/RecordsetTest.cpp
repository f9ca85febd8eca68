/*
 * Runs Recordset against a new database file for each test, through subclasses that bind members
 * to columns and through a plain recordset whose fields are set by name. Opening or moving loads
 * the bound members by way of DoFieldExchange; Edit or AddNew, assignments to the members and then
 * Update carry them back to the table. The tests also read and change the tables directly through
 * the same Database, to tell what is stored from what the members show. Calls made in the wrong
 * state, such as Update without an edit, are expected to throw DbError.
 */
#include "platform/db/Recordset.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace unit_RecordsetTest {

using namespace platform::db;

namespace {

// Members bound to the fields, as the typed recordsets of the model do it.
class ItemRS : public Recordset {
public:
    using Recordset::Recordset;
    int32_t m_Id = 0;
    std::string m_Name;
    int16_t m_Qty = 0;
    Bytes m_Data;
    // Counts only the exchanges that load a row, since DoFieldExchange also runs for other
    // purposes.
    int m_moves = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Items]"; }
    // One list of bindings serves loading and storing; the FieldExchange passed in decides the
    // direction.
    void DoFieldExchange(FieldExchange& fx) override {
        fx.Long("[Id]", m_Id);
        fx.Text("[Name]", m_Name);
        fx.Short("[Qty]", m_Qty);
        fx.Binary("[Data]", m_Data);
        if (fx.IsMoving())
            ++m_moves;
    }
};

// Both tables have an Id column, so the bindings name the table as well. The default SQL is a
// table list with its own Where, to which a sort is added later.
class PairRS : public Recordset {
public:
    using Recordset::Recordset;
    int32_t m_ItemId = 0, m_TagItem = 0;
    std::string m_Tag;

protected:
    std::string GetDefaultSQL() const override { return "[Items],[Tags] Where [Items].[Id] = [Tags].[Id]"; }
    void DoFieldExchange(FieldExchange& fx) override {
        fx.Long("[Items].[Id]", m_ItemId);
        fx.Long("[Tags].[Id]", m_TagItem);
        fx.Text("[Tag]", m_Tag);
    }
};

// Starts from a complete SELECT with its own order. The members are bound in the reverse of the
// table's columns, Id then Tag, so matching by position would put the tag text into m_Id.
class TagQueryRS : public Recordset {
public:
    using Recordset::Recordset;
    std::string m_Tag;
    int32_t m_Id = 0;

protected:
    std::string GetDefaultSQL() const override { return "SELECT * FROM Tags ORDER BY Id DESC"; }
    void DoFieldExchange(FieldExchange& fx) override {
        fx.Text("[Tag]", m_Tag); // bound by name, not by position
        fx.Long("[Id]", m_Id);
    }
};

// One field of the Raw table bound as the member kind under test.
class TypedRS : public Recordset {
public:
    enum class Kind { Long, Short, Byte, Bool, Single, Double };
    // The kind is fixed before Open, because the first load already asks DoFieldExchange which
    // member to bind.
    TypedRS(Database* db, Kind kind) : Recordset(db), m_kind(kind) {}
    int32_t m_Long = 0;
    int16_t m_Short = 0;
    uint8_t m_Byte = 0;
    bool m_Bool = false;
    float m_Single = 0;
    double m_Double = 0;
    // The member as a number, whatever its kind.
    double Read() const {
        // A double holds every value of the other kinds exactly, so the result can be compared
        // with == and no tolerance.
        switch (m_kind) {
        case Kind::Long:
            return m_Long;
        case Kind::Short:
            return m_Short;
        case Kind::Byte:
            return m_Byte;
        case Kind::Bool:
            return m_Bool;
        case Kind::Single:
            return m_Single;
        default:
            return m_Double;
        }
    }

protected:
    std::string GetDefaultSQL() const override { return "[Raw]"; }
    void DoFieldExchange(FieldExchange& fx) override {
        // Just one binding is made for the column V, so a refused value can only come from the
        // kind under test.
        switch (m_kind) {
        case Kind::Long:
            fx.Long("[V]", m_Long);
            break;
        case Kind::Short:
            fx.Short("[V]", m_Short);
            break;
        case Kind::Byte:
            fx.Byte("[V]", m_Byte);
            break;
        case Kind::Bool:
            fx.Bool("[V]", m_Bool);
            break;
        case Kind::Single:
            fx.Single("[V]", m_Single);
            break;
        case Kind::Double:
            fx.Double("[V]", m_Double);
            break;
        }
    }

private:
    Kind m_kind;
};

class RecordsetTest : public testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.File("r.db"));
        db.CreateTable({"Items",
                        {{"Id", ColumnType::Integer, true},
                         {"Name", ColumnType::Text},
                         {"Qty", ColumnType::Integer},
                         {"Data", ColumnType::Blob}}});
        db.CreateTable({"Tags", {{"Id", ColumnType::Integer}, {"Tag", ColumnType::Text}}});
        // Qty becomes 1, 2, 0, 1, 2 for the Ids 1 to 5, which gives the searches two separated
        // matches for 1 and for 2. Data is not given and stays null.
        for (int i = 1; i <= 5; ++i)
            db.Execute("INSERT INTO Items (Name, Qty) VALUES (?, ?)", {"item" + std::to_string(i), i % 3});
        // Tags 2 and 4 have an item and 9 has none, so the join yields two rows.
        db.Execute("INSERT INTO Tags VALUES (2, 'b'), (4, 'd'), (9, 'orphan')");
    }
    // Walks from the current row, not from the first, and leaves the recordset at its end; move or
    // requery before reading members again.
    std::vector<int> Ids(ItemRS& rs) {
        std::vector<int> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids.push_back(rs.m_Id);
        return ids;
    }
    // Declared before db, so db is destroyed first, while the folder holding its file still
    // exists.
    TempDir dir;
    Database db;
};

} // namespace

TEST_F(RecordsetTest, WalksFiltersSortsAndCounts) {
    ItemRS rs(&db);
    rs.Open();
    EXPECT_EQ(rs.GetRecordCount(), 5);
    EXPECT_EQ(Ids(rs), (std::vector<int>{1, 2, 3, 4, 5}));
    // Ids() has walked to the end, and a further step from there is an error, not a silent stay.
    EXPECT_THROW(rs.MoveNext(), DbError);

    // Filter and sort take effect at Requery. Qty = 1 picks Ids 1 and 4, the name picks Id 3 with
    // Qty 0, and descending Qty puts 3 last.
    rs.SetFilter("Qty = ? OR Name = ?", {int64_t{1}, std::string("item3")});
    rs.SetSort("Qty DESC, Id");
    rs.Requery();
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(Ids(rs), (std::vector<int>{1, 4, 3}));
    rs.MoveLast();
    EXPECT_EQ(rs.m_Id, 3);
    // The last row is still a row; only the move beyond it reaches the end, and MoveFirst can come
    // back from there.
    EXPECT_FALSE(rs.IsEOF());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.MoveFirst();
    EXPECT_EQ(rs.m_Name, "item1");
    // Field names match without regard to case and may carry the table and brackets. Indexes count
    // from 0: Id, Name, Qty.
    EXPECT_EQ(rs.GetFieldValue("name"), Value(std::string("item1")));
    EXPECT_EQ(rs.GetFieldIndex("[Items].[Qty]"), 2);

    // No item has Qty 7. An empty result is no error: the recordset is at its end at once.
    rs.SetFilter("Qty = ?", {int64_t{7}});
    rs.Requery();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_GT(rs.m_moves, 0);
}

TEST_F(RecordsetTest, FindsWithBoundValues) {
    ItemRS rs(&db);
    rs.Open();
    ASSERT_TRUE(rs.FindFirst("Qty = ?", {2}));
    EXPECT_EQ(rs.m_Id, 2);
    // FindNext takes the condition text alone and goes on with the value bound in FindFirst, here
    // from Id 2 to Id 5.
    ASSERT_TRUE(rs.FindNext("Qty = ?"));
    EXPECT_EQ(rs.m_Id, 5);
    EXPECT_FALSE(rs.FindNext("Qty = ?"));
    EXPECT_EQ(rs.m_Id, 5); // a failed find keeps the current row
    // A bound value is compared as plain text, quotes and all, so its OR has no effect and no name
    // matches.
    EXPECT_FALSE(rs.FindFirst("Name = ?", {"it'em1' OR 1=1 --"}));
    EXPECT_EQ(rs.m_Id, 5);
    EXPECT_THROW(rs.FindNext("Qty = 0"), DbError); // no FindFirst with that condition

    // MoveNext after a find goes on through the whole set.
    ASSERT_TRUE(rs.FindFirst("Name = ?", {"item3"}));
    rs.MoveNext();
    EXPECT_EQ(rs.m_Id, 4);
}

// A null loads as zero: a zero written over it looks unchanged unless the field is marked dirty,
// and a null the caller did not touch stays null.
TEST_F(RecordsetTest, AFieldMarkedDirtyIsWrittenOverANullThatLoadedAsItsValue) {
    // Name is made null as well, to show later that marking Qty does not touch other null fields.
    db.Execute("UPDATE Items SET Qty = NULL, Name = NULL WHERE Id = 4");
    ItemRS rs(&db);
    rs.Open();
    ASSERT_TRUE(rs.FindFirst("Id = ?", {4}));
    EXPECT_EQ(rs.m_Qty, 0);
    rs.Edit();
    rs.m_Qty = 0;
    rs.Update();
    // The member held 0 before and after, so the update saw no change and the null is still there.
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Id = 4 AND Qty IS NULL")), 1);
    rs.Edit();
    rs.SetFieldDirty("[Qty]");
    rs.m_Qty = 0;
    rs.Update();
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Id = 4 AND Qty = 0")), 1);
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Id = 4 AND Name IS NULL")), 1);
    // The mark lasts one update.
    db.Execute("UPDATE Items SET Qty = NULL WHERE Id = 4");
    // The direct UPDATE went past the recordset, so the row is read again before the next edit.
    rs.Requery();
    ASSERT_TRUE(rs.FindFirst("Id = ?", {4}));
    rs.Edit();
    // Nothing was assigned or marked in this edit. A mark left over from the earlier one would
    // store 0 here.
    rs.Update();
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Id = 4 AND Qty IS NULL")), 1);
    // The update has ended the edit, and a field can be marked only during one.
    EXPECT_THROW(rs.SetFieldDirty("[Qty]"), DbError);
}

TEST_F(RecordsetTest, AddsEditsAndDeletesRows) {
    ItemRS rs(&db);
    rs.Open();
    rs.MoveNext(); // on Id 2
    rs.AddNew();
    // AddNew clears the members, so nothing of the row for Id 2 gets into the new one.
    EXPECT_EQ(rs.m_Id, 0);
    EXPECT_TRUE(rs.m_Name.empty());
    // A lone 0xE9 byte is not valid UTF-8, and the blob below starts and ends with a zero byte;
    // both must come back unchanged.
    rs.m_Name = "new \xE9";
    rs.m_Qty = 0; // a zero is still stored, not left null
    rs.m_Data = {0, 1, 2, 0};
    rs.Update();
    // m_Id was left at 0, and the database gave the row the next key after 5.
    EXPECT_EQ(rs.GetLastAddedId(), 6);
    EXPECT_EQ(rs.m_Id, 2); // the current row stays
    // The added row can be found without a Requery.
    ASSERT_TRUE(rs.FindFirst("Id = ?", {6}));
    EXPECT_EQ(rs.m_Name, "new \xE9");
    EXPECT_EQ(rs.m_Data, (Bytes{0, 1, 2, 0}));
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Qty IS NULL")), 0);

    // Edit writes only what changed: a column changed meanwhile by someone else survives.
    ASSERT_TRUE(rs.FindFirst("Id = ?", {3}));
    // Changes the row after it was loaded, while m_Name still holds "item3". Writing back all
    // fields would give "item3/42".
    db.Execute("UPDATE Items SET Name = 'renamed' WHERE Id = 3");
    rs.Edit();
    rs.m_Qty = 42;
    rs.Update();
    EXPECT_EQ(ToText(db.QueryValue("SELECT Name || '/' || Qty FROM Items WHERE Id = 3")), "renamed/42");

    rs.Edit();
    rs.m_Qty = 7;
    rs.CancelUpdate();
    // Cancelling restores the member to the stored 42 and ends the edit, so the Update that
    // follows has nothing to act on and throws.
    EXPECT_EQ(rs.m_Qty, 42);
    EXPECT_THROW(rs.Update(), DbError);

    // Deleting inside a find loop removes every match.
    bool found = rs.FindFirst("Qty = ?", {1});
    int deleted = 0;
    // Qty 1 is held by Ids 1 and 4. After Delete the search goes on from the deleted row's place,
    // so the loop needs no Requery.
    while (found) {
        rs.Delete();
        ++deleted;
        found = rs.FindNext("Qty = ?");
    }
    EXPECT_EQ(deleted, 2);
    rs.Requery();
    EXPECT_EQ(Ids(rs), (std::vector<int>{2, 3, 5, 6}));

    // Without members, fields are set by name.
    Recordset plain(&db);
    // The base class has no default SQL of its own here, so the table is named at Open.
    plain.Open("Tags");
    plain.AddNew();
    plain.SetFieldValue("Id", int64_t{5});
    plain.SetFieldValue("Tag", std::string("e"));
    plain.Update();
    EXPECT_EQ(ToText(db.QueryValue("SELECT Tag FROM Tags WHERE Id = 5")), "e");
    EXPECT_THROW(plain.SetFieldValue("Tag", std::string("x")), DbError); // not editing
}

TEST_F(RecordsetTest, JoinsBindByPositionAndQueriesByName) {
    PairRS pairs(&db);
    pairs.SetSort("[Items].[Id]");
    pairs.Open();
    // A join of two tables is read-only, so AddNew below throws.
    EXPECT_FALSE(pairs.CanUpdate());
    EXPECT_EQ(pairs.GetRecordCount(), 2);
    EXPECT_EQ(pairs.m_ItemId, 2);
    EXPECT_EQ(pairs.m_TagItem, 2);
    EXPECT_EQ(pairs.m_Tag, "b");
    EXPECT_THROW(pairs.AddNew(), DbError);
    pairs.MoveNext();
    EXPECT_EQ(pairs.m_Tag, "d");

    TagQueryRS tags(&db);
    tags.Open();
    EXPECT_EQ(tags.m_Id, 9);
    EXPECT_EQ(tags.m_Tag, "orphan");
    tags.AddNew(); // a full query over one table still takes new rows
    tags.m_Id = 1;
    tags.m_Tag = "a";
    tags.Update();
    // The filter is worked into a query that already has an order: Ids 2 and 1 remain, still
    // descending, so "b" comes before the new "a".
    tags.SetFilter("Id < ?", {int64_t{3}});
    tags.Requery();
    EXPECT_EQ(tags.m_Tag, "b");
    tags.MoveNext();
    EXPECT_EQ(tags.m_Tag, "a");
}

// A stored value that the member cannot hold exactly is refused, never truncated or wrapped; a
// null reads as zero, as a new row's members start.
TEST_F(RecordsetTest, TypedReadsRefuseValuesTheMemberCannotHold) {
    using Kind = TypedRS::Kind;
    db.Execute("CREATE TABLE Raw (V)"); // no affinity: the value stays as it was written
    // value is compared only when ok is true.
    struct Case {
        Kind kind;
        const char* sql; // the stored value as an SQL literal
        bool ok;
        double value;
    };
    // The cases sit at and just past each limit. Text counts if all of it is a number, so '12'
    // loads and '12x' does not; 3.0 is whole and 3.5 is not; 1e300 fits a double but is far beyond
    // a float.
    const Case cases[] = {
        {Kind::Long, "2147483647", true, 2147483647},
        {Kind::Long, "-2147483648", true, -2147483648.0},
        {Kind::Long, "99999999999", false, 0},
        {Kind::Long, "'abc'", false, 0},
        {Kind::Long, "''", false, 0},
        {Kind::Long, "'12'", true, 12},
        {Kind::Long, "'12x'", false, 0},
        {Kind::Long, "3.0", true, 3},
        {Kind::Long, "3.5", false, 0},
        {Kind::Long, "1e300", false, 0},
        {Kind::Long, "NULL", true, 0},
        {Kind::Short, "70000", false, 0},
        {Kind::Short, "-32768", true, -32768},
        {Kind::Byte, "256", false, 0},
        {Kind::Byte, "-1", false, 0},
        {Kind::Byte, "255", true, 255},
        {Kind::Bool, "'yes'", false, 0},
        {Kind::Bool, "1", true, 1},
        {Kind::Single, "2.5", true, 2.5},
        {Kind::Single, "1e300", false, 0},
        {Kind::Single, "'x'", false, 0},
        {Kind::Double, "'x'", false, 0},
        {Kind::Double, "'0.25'", true, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db.Execute("DELETE FROM Raw");
        db.Execute(std::string("INSERT INTO Raw VALUES (") + c.sql + ")");
        TypedRS rs(&db, c.kind);
        if (c.ok) {
            rs.Open();
            EXPECT_EQ(rs.Read(), c.value);
            continue;
        }
        // Open loads the first row, so the refusal comes from Open itself.
        try {
            rs.Open();
            ADD_FAILURE() << "read as " << rs.Read();
        } catch (const DbError& e) {
            EXPECT_EQ(e.Code(), platform::db::DbErrc::Mismatch);
            // The member keeps its starting zero and shows no part of the refused value.
            EXPECT_EQ(rs.Read(), 0);
            // The row is not left current for an edit to carry along.
            EXPECT_THROW(rs.Edit(), DbError);
        }
    }
}

} // namespace unit_RecordsetTest
