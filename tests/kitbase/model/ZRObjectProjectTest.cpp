// Workspace objects in a project database: stored subtrees rebuilt through the factory, and the
// parent-to-child links kept sound when rows are missing.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FileSystem.h"

#include "support/ModalScript.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace unit_ZRObjectProjectTest {

namespace {

using platform::core::FileSystem;
using platform::core::IDOK;

const char* const kCorruptedProject = "Corrupted data file. Data may have been lost.";

class ZRObjectProjectTest : public testing::Test {
protected:
    // A stored root (class 100, instance 1) with the given children classes.
    std::unique_ptr<TestObject> StoredRoot(std::initializer_list<int32_t> children) {
        auto root = std::make_unique<TestObject>();
        root->Init();
        for (int32_t cls : children)
            root->GetChild(cls);
        root->Create(&device);
        return root;
    }

    // The same root read back from the project.
    std::unique_ptr<TestObject> Reattach() {
        auto root = std::make_unique<TestObject>();
        root->Init();
        root->Attach(&device, 1);
        return root;
    }

    ZRStorage::Ids Links(int32_t cls, int32_t instance) const { return project.Links(cls, instance); }

    ProjectDb project;
    std::unique_ptr<DBStorage>& db = project.db;
    TestDevice& device = project.device;
    TestFactory factory;
    ScopedFactory installed{&factory};
};

TEST_F(ZRObjectProjectTest, AttachRebuildsTheStoredTree) {
    {
        auto root = StoredRoot({101, OtherObject::kClass});
        auto* child = static_cast<TestObject*>(root->GetChildren()[0]);
        child->Long(1).SetValue(31);
        child->GetName().SetValue("Axis");
        child->GetChild(TestObject::kClass);
    }
    auto root = Reattach();
    ASSERT_EQ(root->GetChildren().size(), 2u);
    auto* child = dynamic_cast<TestObject*>(root->GetChildren()[0]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetClass(), 101);
    EXPECT_EQ(child->GetName().GetValue(), "Axis");
    child->Refresh(); // values other than the name are read when asked for
    EXPECT_EQ(child->Long(1).GetInternalValue(), 31);
    EXPECT_EQ(child->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[1]->GetClass(), OtherObject::kClass);
    EXPECT_EQ(factory.created, 3 + 3);
}

TEST_F(ZRObjectProjectTest, StoredChildrenOfUnknownClassesAreSkippedWithOneMessage) {
    factory.Register(555, [] { return std::make_unique<TestObject>(555); });
    StoredRoot({555, TestObject::kClass, 555});
    factory.Forget(555);

    ModalScript script;
    script.ExpectMessage(kCorruptedProject, IDOK);
    auto root = Reattach();
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[0]->GetClass(), TestObject::kClass);
    // The rows stay, for a program that knows the class.
    EXPECT_EQ(Links(TestObject::kClass, 1).size(), 3u);
}

TEST_F(ZRObjectProjectTest, ALinkToAMissingObjectIsReportedAndRemoved) {
    StoredRoot({TestObject::kClass});
    db->AddChild(TestObject::kClass, 1, 9999);

    ModalScript script;
    script.ExpectMessage(kCorruptedProject, IDOK);
    auto root = Reattach();
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(Links(TestObject::kClass, 1).size(), 1u);
}

TEST_F(ZRObjectProjectTest, LinksThatCloseACycleAreSkippedWithOneMessage) {
    {
        auto root = StoredRoot({101});
        root->GetChildren()[0]->GetChild(TestObject::kClass);
    }
    int32_t rootId = 0, childId = 0;
    ASSERT_TRUE(db->FindInstance(TestObject::kClass, 1, rootId));
    ASSERT_TRUE(db->FindInstance(101, 1, childId));
    // The child its own child, the grandchild the parent of the root and of the child.
    db->AddChild(101, 1, childId);
    db->AddChild(TestObject::kClass, 2, rootId);
    db->AddChild(TestObject::kClass, 2, childId);

    ModalScript script;
    script.ExpectMessage(kCorruptedProject, IDOK);
    auto root = Reattach();
    ASSERT_EQ(root->GetChildren().size(), 1u);
    ZRObject* child = root->GetChildren()[0];
    ASSERT_EQ(child->GetChildren().size(), 1u);
    EXPECT_EQ(child->GetChildren()[0]->GetInstance(), 2);
    EXPECT_TRUE(child->GetChildren()[0]->GetChildren().empty());
    // The rows stay as they were.
    EXPECT_EQ(Links(101, 1).size(), 2u);
    EXPECT_EQ(Links(TestObject::kClass, 2).size(), 2u);
}

TEST_F(ZRObjectProjectTest, LinksFollowMovesAndStayWhenTheChildHasNoRow) {
    auto root = StoredRoot({101, 101});
    ZRObject* from = root->GetChildren()[0];
    ZRObject* to = root->GetChildren()[1];
    ZRObject* moved = from->GetChild(TestObject::kClass);
    ASSERT_EQ(Links(101, 1).size(), 1u);

    to->MoveChild(moved);
    EXPECT_TRUE(Links(101, 1).empty());
    EXPECT_EQ(Links(101, 2).size(), 1u);

    // A child that claims an instance but has no row: nothing to unlink, and no other link goes.
    auto made = std::make_unique<TestObject>();
    TestObject* ghost = made.get();
    ghost->Init();
    ghost->SetInstance(77);
    // Added while the parent has no device, so nothing is stored for it.
    ZRDevice* device = to->GetDevice();
    to->SetDevice(nullptr);
    to->AddChild(std::move(made), false);
    to->SetDevice(device);
    EXPECT_EQ(to->RemoveChild(ghost).get(), ghost);
    EXPECT_EQ(Links(101, 2).size(), 1u);
    EXPECT_EQ(to->GetChildren().size(), 1u);
}

// A remove, a move or an add that the working copy refuses changes nothing: the project keeps its
// rows and links, and the objects their places, children and values, and they take edits as before.
// An added child left behind is bound to no storage. Once the cause is gone each goes through.
TEST_F(ZRObjectProjectTest, ChangesTheWorkingCopyRefusesLeaveProjectAndObjectsAsTheyWere) {
    auto root = StoredRoot({101, 101});
    ZRObject* from = root->GetChildren()[0];
    ZRObject* to = root->GetChildren()[1];
    auto* moved = static_cast<TestObject*>(from->GetChild(TestObject::kClass));
    auto* inner = static_cast<TestObject*>(moved->GetChild(TestObject::kClass));
    auto made = std::make_unique<TestObject>();
    TestObject* added = made.get();
    added->Init();

    FileSystem::SetWriteFault(db->GetTmpName(), EIO);
    EXPECT_THROW(std::unique_ptr<ZRObject> gone = moved->Remove(), ZRError);
    EXPECT_THROW(to->MoveChild(moved), ZRError);
    EXPECT_THROW(to->AddChild(std::move(made)), ZRError);
    FileSystem::SetWriteFault({}, 0);

    EXPECT_EQ(from->GetChildren(), ZRObject::ObjectList{moved});
    EXPECT_EQ(moved->GetChildren(), ZRObject::ObjectList{inner});
    EXPECT_EQ(Links(101, 1).size(), 1u);
    EXPECT_EQ(Links(TestObject::kClass, 2).size(), 1u);
    EXPECT_EQ(to->GetChildren(), ZRObject::ObjectList{added});
    EXPECT_EQ(added->GetInstance(), 0);
    EXPECT_EQ(added->GetDevice(), nullptr);
    std::unique_ptr<ZRObject> dropped = to->RemoveChild(added);
    EXPECT_EQ(dropped.get(), added);
    EXPECT_TRUE(Links(101, 2).empty());
    ZRStorage::Ids stored;
    db->GetInstanceList(TestObject::kClass, stored);
    EXPECT_EQ(stored.size(), 3u);
    ASSERT_TRUE(inner->Long(0).SetValue(5));
    {
        auto again = Reattach();
        auto* read = static_cast<TestObject*>(again->GetChildren()[0]->GetChildren()[0]->GetChildren()[0]);
        read->Refresh();
        EXPECT_EQ(read->Long(0).GetInternalValue(), 5);
    }

    to->MoveChild(moved);
    EXPECT_TRUE(Links(101, 1).empty());
    EXPECT_EQ(Links(101, 2).size(), 1u);
    std::unique_ptr<ZRObject> gone = moved->Remove();
    EXPECT_EQ(gone.get(), moved);
    EXPECT_TRUE(moved->GetChildren().empty());
    EXPECT_TRUE(Links(101, 2).empty());
    stored.clear();
    db->GetInstanceList(TestObject::kClass, stored);
    EXPECT_EQ(stored.size(), 1u);
}

// A working copy that refused a write may answer no read until the cause is gone. A read it
// cannot answer then is the storage's failure, told once until a read goes through, and no value
// is stored in place of what the project holds; a value missing from rows that were read is the
// value's own, stored in its place as before.
TEST_F(ZRObjectProjectTest, ReadsAWorkingCopyCannotAnswerAreToldOnceAndStoreNothing) {
    auto root = StoredRoot({101});
    auto* moved = static_cast<TestObject*>(root->GetChildren()[0]->GetChild(TestObject::kClass));
    ASSERT_TRUE(moved->Long(1).SetValue(7));
    const auto failure = [this, moved](int32_t attribute) -> std::optional<ZRStorage::ReadFailure> {
        int32_t value = 0;
        try {
            db->ReadLong(TestObject::kClass, moved->GetInstance(), attribute, value, 4);
        } catch (const ZRError& error) {
            return db->TakeReadFailure(error);
        }
        return std::nullopt;
    };

    FileSystem::SetWriteFault(db->GetTmpName(), EIO, true);
    EXPECT_THROW(std::unique_ptr<ZRObject> gone = moved->Remove(), ZRError);
    EXPECT_EQ(failure(TestObject::kFirstLongId + 1), ZRStorage::ReadFailure::Tell);
    EXPECT_EQ(failure(TestObject::kFirstLongId + 1), ZRStorage::ReadFailure::Told);
    {
        ModalScript none;
        moved->Long(1).Refresh(false);
    }
    FileSystem::SetWriteFault({}, 0);

    EXPECT_FALSE(failure(TestObject::kFirstLongId + 1).has_value());
    EXPECT_EQ(failure(TestObject::kMiscId + 1000), ZRStorage::ReadFailure::Missing);
    moved->Long(1).Refresh(false);
    EXPECT_EQ(moved->Long(1).GetInternalValue(), 7);
}

// Attaching an opened project reads each value table once, whatever the number of objects;
// reading them again afterwards asks the engine nothing.
TEST_F(ZRObjectProjectTest, AttachingAndRefreshingAnOpenedProjectReadEachTableOnce) {
    const int kChildren = 20;
    {
        auto root = StoredRoot({});
        for (int i = 0; i < kChildren; ++i) {
            auto* child = static_cast<TestObject*>(root->GetChild(101));
            child->Long(0).SetValue(i);
            child->Long(1).SetValue(2 * i);
            child->Text().SetValue("Text " + std::to_string(i));
            child->GetName().SetValue("Axis " + std::to_string(i));
        }
    }
    // Opened again, so that nothing is known of it yet.
    db->SaveDBAs("Attach.qdb");
    db->OpenDB("Attach.qdb");
    const uint64_t before = db->GetStatementCount();
    auto root = Reattach();
    const uint64_t attached = db->GetStatementCount();
    ASSERT_EQ(root->GetChildren().size(), size_t{kChildren});
    for (int i = 0; i < kChildren; ++i) {
        auto* child = static_cast<TestObject*>(root->GetChildren()[i]);
        child->Refresh();
        EXPECT_EQ(child->Long(0).GetInternalValue(), i);
        EXPECT_EQ(child->Long(1).GetInternalValue(), 2 * i);
        EXPECT_EQ(child->Text().GetValue(), "Text " + std::to_string(i));
        EXPECT_EQ(child->GetName().GetValue(), "Axis " + std::to_string(i));
    }
    // The open read every object's id; the first value asked for reads each value table once.
    EXPECT_LE(attached - before, 5u);
    // The first refresh stores the status value that was never stored; after that nothing is read.
    const uint64_t refreshed = db->GetStatementCount();
    for (ZRObject* child : root->GetChildren())
        child->Refresh();
    EXPECT_EQ(db->GetStatementCount(), refreshed);
}

} // namespace

} // namespace unit_ZRObjectProjectTest
