/*
 * Checks what a node derives from its property groups: grid rows, folded groups, monitor groups
 * and report text. The fixture makes parameters A to E but puts them in no group; a test adds them
 * to m_Properties or m_Statuses and then calls the builder it is about. B and D are unsupported,
 * and the cases about skipped rows, lines and groups rest on that. Rows come from a factory
 * installed for the fixture's lifetime, which can also refuse an attribute. The last test uses a
 * whole tree, since reports and monitor groups go down through child nodes too.
 */
#include "TestNodes.h"

#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRNodeMgrRowsTest {

namespace {

// The parent takes ownership, so the raw pointer is read before the move and is good for as long
// as the parent keeps the group.
ZRPropertyGroup* SubGroup(ZRPropertyGroup& parent, const char* name) {
    auto made = std::make_unique<ZRPropertyGroup>();
    ZRPropertyGroup* group = made.get();
    group->SetName(name);
    parent.AddGroup(std::move(made));
    return group;
}

std::vector<std::string> Names(const ZRPropertyGroup& group) {
    std::vector<std::string> names;
    for (ZRAttribute* attribute : const_cast<ZRPropertyGroup&>(group).GetProperties())
        names.push_back(attribute->GetName());
    return names;
}

class ZRNodeMgrRowsTest : public testing::Test {
protected:
    // The member initialisers have already run here, so Param made A to E on an object that had
    // not yet been through Init and Create.
    ZRNodeMgrRowsTest() {
        TestApp();
        object.Init();
        object.Create(&device);
        object.GetName().SetValue("Drive1");
    }

    // The row made for the attribute, or null.
    static TestRow* RowOf(const std::list<std::unique_ptr<ZRGridRow>>& rows, ZRAttribute* attribute) {
        // Rows of another type fail the cast and are passed over, so group rows can share the
        // list.
        for (const std::unique_ptr<ZRGridRow>& row : rows)
            if (auto* testRow = dynamic_cast<TestRow*>(row.get()); testRow && testRow->attribute == attribute)
                return testRow;
        return nullptr;
    }

    // A long parameter of the object with a name and units.
    ZRLongAttribute* Param(const char* name, int32_t id, int value, bool supported = true) {
        // The reference is to the attribute and not to the vector's slot, so pointers handed out
        // earlier survive when a test adds a sixth parameter.
        auto& attribute = *params.emplace_back(std::make_unique<ZRLongAttribute>(object.GetDevice(), 4));
        attribute.SetObject(&object);
        attribute.Define(id);
        attribute.SetName(name);
        attribute.SetUnits("mm");
        attribute.SetValue(value);
        attribute.SetSupported(supported);
        return &attribute;
    }

    // The order of the members matters: the device takes the storage, Param uses object and
    // params, and the node takes the object. params has to stay above a, whose initialiser appends
    // to it.
    FakeStorage storage;
    TestDevice device{&storage, true};
    TestObject object{TestObject::kClass, 0};
    TestRowFactory factory;
    ScopedRowFactory installed{&factory};
    std::vector<std::unique_ptr<ZRLongAttribute>> params;
    ZRLongAttribute* a = Param("A", 500, 1);
    ZRLongAttribute* b = Param("B", 501, 2, false);
    ZRLongAttribute* c = Param("C", 502, 3);
    ZRLongAttribute* d = Param("D", 503, 4, false);
    ZRLongAttribute* e = Param("E", 504, 5);
    // No item, no view: rows and reports need neither.
    TestNodeMgr node{nullptr, &object, nullptr};
};

TEST_F(ZRNodeMgrRowsTest, GridRowsFollowTheGroupsAndSkipWhatHasNoRow) {
    // A, unsupported B, refused R; S1 {C} with S3 {E} nested; S2 {unsupported D}.
    ZRLongAttribute* r = Param("R", 505, 6);
    // R is supported, so only the factory's refusal can keep it out of the rows.
    factory.refused.insert(r);
    ZRPropertyGroup& top = node.m_Properties;
    top.AddProperty(a);
    top.AddProperty(b);
    top.AddProperty(r);
    ZRPropertyGroup* s1 = SubGroup(top, "S1");
    s1->AddProperty(c);
    s1->SetDynamicLoad(true);
    ZRPropertyGroup* s3 = SubGroup(*s1, "S3");
    s3->AddProperty(e);
    ZRPropertyGroup* s2 = SubGroup(top, "S2");
    s2->AddProperty(d);
    // The address only has to be non-null: building must replace it with null because S2 gets no
    // row.
    s2->SetGroupRow(reinterpret_cast<ZRGroupRow*>(&node)); // stale from an earlier sheet

    std::list<std::unique_ptr<ZRGridRow>> rows;
    node.BuildPropertyRows(rows);

    // A, S1, C, S3 and E make five. B and D are unsupported, R is refused, and S2 has no member
    // left to head.
    ASSERT_EQ(rows.size(), 5u);
    auto it = rows.begin();
    EXPECT_EQ((it++)->get(), RowOf(rows, a));
    EXPECT_EQ((it++)->get(), s1->GetGroupRow());
    EXPECT_EQ((it++)->get(), RowOf(rows, c));
    EXPECT_EQ((it++)->get(), s3->GetGroupRow());
    EXPECT_EQ((it++)->get(), RowOf(rows, e));
    EXPECT_EQ(s2->GetGroupRow(), nullptr);
    EXPECT_EQ(s1->GetGroupRow()->GetStaticHeader()->GetHeaderName(), "S1");
    // The nested group row is in the flat list only, not among its parent's members.
    EXPECT_EQ(s1->GetGroupRow()->GetRows(), std::vector<ZRGridRow*>{RowOf(rows, c)});
    EXPECT_EQ(s3->GetGroupRow()->GetRows(), std::vector<ZRGridRow*>{RowOf(rows, e)});
    EXPECT_TRUE(s1->GetGroupRow()->IsDynamic());
    // S3 lies inside S1 but was not marked itself: the dynamic flag is not passed down.
    EXPECT_FALSE(s3->GetGroupRow()->IsDynamic());
    EXPECT_FALSE(RowOf(rows, a)->status);
}

// The same attribute can become a property row or a status row; the builder called decides, and
// the row's status flag shows which was asked for.
TEST_F(ZRNodeMgrRowsTest, StatusRowsAskTheFactoryForStatusRows) {
    node.m_Statuses.AddProperty(a);
    std::list<std::unique_ptr<ZRGridRow>> rows;
    node.BuildStatusRows(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(RowOf(rows, a)->status);
}

// Folding needs the group rows, so it comes after BuildPropertyRows. Empty is marked too, but its
// only member is unsupported, and CollapseGroups has to step over its null row.
TEST_F(ZRNodeMgrRowsTest, CollapseGroupsFoldsOnlyTheMarkedGroupsThatHaveRows) {
    ZRPropertyGroup& top = node.m_Properties;
    ZRPropertyGroup* open = SubGroup(top, "Open");
    open->AddProperty(a);
    ZRPropertyGroup* folded = SubGroup(top, "Folded");
    folded->AddProperty(c);
    folded->SetCollapsed(true);
    ZRPropertyGroup* empty = SubGroup(top, "Empty");
    empty->AddProperty(b);
    empty->SetCollapsed(true);

    std::list<std::unique_ptr<ZRGridRow>> rows;
    node.BuildPropertyRows(rows);
    node.CollapseGroups(&top);
    EXPECT_FALSE(open->GetGroupRow()->IsCollapsed());
    EXPECT_TRUE(folded->GetGroupRow()->IsCollapsed());
    EXPECT_EQ(empty->GetGroupRow(), nullptr);
}

TEST_F(ZRNodeMgrRowsTest, MonitorGroupCopiesSupportedStatusOneLevelDeep) {
    // The caller owns the result, hence the unique_ptr around each call. Null means nothing
    // supported was found: first with no statuses at all, then with only B.
    EXPECT_EQ(std::unique_ptr<ZRPropertyGroup>(node.BuildMonitorGroup()), nullptr);
    node.m_Statuses.AddProperty(b);
    EXPECT_EQ(std::unique_ptr<ZRPropertyGroup>(node.BuildMonitorGroup()), nullptr);

    node.m_Statuses.SetName("Status");
    node.m_Statuses.AddProperty(a);
    ZRPropertyGroup* s1 = SubGroup(node.m_Statuses, "S1");
    s1->AddProperty(c);
    s1->AddProperty(d);
    // E is supported and must still be missing from the copy, because it hangs two levels below
    // the status group.
    SubGroup(*s1, "Deep")->AddProperty(e);
    SubGroup(node.m_Statuses, "S2")->AddProperty(d);

    std::unique_ptr<ZRPropertyGroup> group(node.BuildMonitorGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "Status");
    EXPECT_EQ(Names(*group), std::vector<std::string>{"A"});
    ASSERT_EQ(group->GetGroups().size(), 1u);
    EXPECT_EQ(group->GetGroups()[0]->GetName(), "S1");
    EXPECT_EQ(Names(*group->GetGroups()[0]), std::vector<std::string>{"C"});
    EXPECT_TRUE(group->GetGroups()[0]->GetGroups().empty());

    ZRPropertyGroup empty;
    empty.SetName("Nothing");
    empty.AddProperty(b);
    // Called directly, this makes a named group even when there is nothing to copy; the null
    // result is BuildMonitorGroup's own.
    std::unique_ptr<ZRPropertyGroup> made(node.CreateMonitorGroup(&empty));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Nothing");
    EXPECT_TRUE(made->GetProperties().empty());
}

TEST_F(ZRNodeMgrRowsTest, ReportLinesPutTheValueAtTheColumn) {
    // An indent of 6 and a one-letter name fill seven places, so 33 blanks bring the value to
    // offset 40.
    const std::string pad(40 - 6 - 1, ' ');
    EXPECT_EQ(node.BuildReportLine(a, 6, 40, ""), "      A" + pad + "1 mm\r\n");
    EXPECT_EQ(node.BuildReportLine(a, 2, 40, "Label"), "  Label" + std::string(33, ' ') + "1 mm\r\n");
    const std::string longLabel(45, 'x');
    // The label ends past column 40, and one blank still parts it from the value.
    EXPECT_EQ(node.BuildReportLine(a, 0, 40, longLabel), longLabel + " 1 mm\r\n");
    EXPECT_EQ(node.BuildReportLine(nullptr, 3, 40, "Only"), "   Only\r\n");
    a->SetHidden(true);
    EXPECT_EQ(node.BuildReportLine(a, 6, 40, ""), "");
}

TEST_F(ZRNodeMgrRowsTest, ReportLinesReadTheStoredValue) {
    // The fixture set A to 1, so 42 can only come from the storage, where the key is class,
    // instance and attribute id.
    storage.longs[{TestObject::kClass, object.GetInstance(), 500}] = 42;
    EXPECT_EQ(node.BuildReportLine(a, 0, 10, ""), "A" + std::string(9, ' ') + "42 mm\r\n");
}

TEST_F(ZRNodeMgrRowsTest, ReportBlockNamesTheNodeAndIndentsItsGroups) {
    node.m_Properties.AddProperty(b); // unsupported: no line
    ZRPropertyGroup* motor = SubGroup(node.m_Properties, "Motor");
    motor->AddProperty(a);
    motor->AddProperty(c);
    ZRPropertyGroup* hidden = SubGroup(node.m_Properties, "Hidden");
    hidden->AddProperty(e);
    // E is supported though hidden, so its group keeps its heading without a line below it. The
    // group None holds only the unsupported D and loses its heading as well.
    e->SetHidden(true);
    SubGroup(node.m_Properties, "None")->AddProperty(d);

    std::string text;
    node.Report(text);
    const std::string value = std::string(40 - 6 - 1, ' ');
    EXPECT_EQ(text, "Drive1\r\n"
                    "   Motor\r\n"
                    "      A" +
                        value +
                        "1 mm\r\n"
                        "      C" +
                        value +
                        "3 mm\r\n"
                        "   Hidden\r\n"
                        "\r\n");
    // The indent is static and shared by the nodes: a report that left it changed would shift the
    // next one.
    EXPECT_EQ(ZRNodeMgr::s_Indent, 0);

    // Nothing supported anywhere: no block at all.
    TestNodeMgr bare(nullptr, &object, nullptr);
    bare.m_Properties.AddProperty(b);
    std::string none;
    bare.Report(none);
    EXPECT_EQ(none, "");
}

// Reports and monitor groups walk the child nodes in tree order.
TEST(ZRNodeMgrTreeRowsTest, ReportAndMonitorGroupWalkTheSubtree) {
    TestApp();
    TestTree tree;
    TestObject* a = tree.AddChild("A");
    tree.AddChild("A1", a);
    tree.AddChild("B");
    tree.root->StatusValue().SetName("Root status");
    // A loses its own entry but has to stay in the monitor tree as the parent of A1's group.
    a->StatusValue().SetSupported(false);

    std::string text;
    tree.rootNode->DoReport(text);
    EXPECT_EQ(ZRNodeMgr::s_Indent, 0);
    // The searches take in the line breaks and the exact indent, three blanks a level, so A cannot
    // be found inside A1.
    const size_t root = text.find("Root\r\n");
    const size_t childA = text.find("\r\n   A\r\n");
    const size_t childA1 = text.find("\r\n      A1\r\n");
    const size_t childB = text.find("\r\n   B\r\n");
    ASSERT_EQ(root, 0u);
    ASSERT_NE(childA, std::string::npos);
    ASSERT_NE(childA1, std::string::npos);
    ASSERT_NE(childB, std::string::npos);
    EXPECT_LT(childA, childA1);
    EXPECT_LT(childA1, childB);
    // The child's parameters sit three further in than its name.
    EXPECT_NE(text.find("\r\n      Text"), std::string::npos);

    std::unique_ptr<ZRPropertyGroup> group(tree.rootNode->BuildMonitorGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Names(*group), std::vector<std::string>{"Root status"});
    // A has no supported status of its own but its child A1 has; B has its own.
    ASSERT_EQ(group->GetGroups().size(), 2u);
    ASSERT_EQ(group->GetGroups()[0]->GetGroups().size(), 1u);
    EXPECT_EQ(group->GetGroups()[0]->GetProperties().size(), 0u);
    EXPECT_EQ(group->GetGroups()[1]->GetProperties().size(), 1u);
}

} // namespace

} // namespace unit_ZRNodeMgrRowsTest
