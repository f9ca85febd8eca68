/*
 * Tests how a model tells its observers: the walk goes from newest to oldest, and observers may
 * join, leave, throw or notify again while it runs. Those who join during a walk are held in a
 * pending list and become registered when the outermost walk ends. The recorders share one log, so
 * its order shows the order of the calls. Two short tests cover the update message and the idle
 * controller, a shared instance that reports whether it still has subscribers.
 */
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRMvcModel.h"
#include "kitbase/model/ZRUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace unit_ZRMvcModelTest {

namespace {
// Records the reasons it is told, in a log shared with other observers, and can act on a message.
struct Recorder : platform::core::Observer {
    std::string name;
    std::vector<std::string>* log;
    // Runs after the entry is logged, so the log keeps the call even when the action throws or
    // removes the observer.
    std::function<void()> action;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void OnUpdate(platform::core::Subject*, platform::core::Message* m) override {
        // Name and reason number make one entry: observer "a" told reason 0 logs "a0".
        log->push_back(name + std::to_string(ReasonOf(m)));
        if (action)
            action();
    }
};
} // namespace

TEST(ZRMvcModel, TellsNewestFirstSkipsSenderAndAllowsDuplicates) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), b("b", &log);
    // A null observer is ignored; the walk below reaches just the three real registrations.
    model.AddObserver(nullptr);
    model.AddObserver(&a);
    model.AddObserver(&b);
    model.AddObserver(&a);
    model.Notify(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a0"}));
    log.clear();
    // The sender is skipped in both of its registrations, not just the first one found.
    model.Notify(1, &a);
    EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
}

TEST(ZRMvcModel, SelfRemovalDuringWalkSkipsNobody) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    model.AddObserver(&a);
    model.AddObserver(&b);
    model.AddObserver(&c);
    // The walk is at b, with a still to come; removing b must not shift the walk past a.
    b.action = [&] { model.RemoveObserver(&b); };
    model.Notify(0);
    EXPECT_EQ(log, (std::vector<std::string>{"c0", "b0", "a0"}));
    EXPECT_EQ(model.GetObservers().size(), 2u);
}

TEST(ZRMvcModel, ObserverAddedDuringWalkWaitsForNextMessageAndComesFirst) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), late("late", &log);
    model.AddObserver(&a);
    bool added = false;
    a.action = [&] {
        // The guard matters because a is told twice; without it the second message would register
        // late again.
        if (!added)
            model.AddObserver(&late);
        added = true;
    };
    model.Notify(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
    model.Notify(5);
    // Once registered, late is the newest and is told before a.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "late5", "a5"}));
}

TEST(ZRMvcModel, RemovingPendingObserverKeepsItOut) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), late("late", &log);
    model.AddObserver(&a);
    a.action = [&] {
        model.AddObserver(&late);
        // The observer is still pending here, so removal has to search the pending list too, or
        // late would join after the walk.
        model.RemoveObserver(&late);
    };
    model.Notify(0);
    EXPECT_EQ(model.GetObservers().size(), 1u);
    EXPECT_TRUE(model.GetPending().empty());
}

TEST(ZRMvcModel, ThrowingObserverDoesNotStrandLaterRegistrations) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), late("late", &log);
    model.AddObserver(&a);
    a.action = [&] {
        model.AddObserver(&late);
        throw std::runtime_error("observer failed");
    };
    // The exception reaches the caller, but the walk must still be closed; otherwise later
    // observers would stay pending for good.
    EXPECT_THROW(model.Notify(0), std::runtime_error);
    EXPECT_FALSE(model.IsNotifying());
    a.action = nullptr;
    Recorder later("later", &log);
    model.AddObserver(&later);
    log.clear();
    model.Notify(0);
    // The pending observer joined when the walk broke off, before "later" was added, so it comes
    // second.
    EXPECT_EQ(log, (std::vector<std::string>{"later0", "late0", "a0"}));
}

TEST(ZRMvcModel, NestedNotificationKeepsOuterWalkPending) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), b("b", &log), late("late", &log);
    model.AddObserver(&a);
    model.AddObserver(&b);
    bool nested = false;
    b.action = [&] {
        if (nested)
            return;
        nested = true;
        model.Notify(1);          // nested walk
        model.AddObserver(&late); // still inside the outer walk
    };
    model.Notify(0);
    // b gets 0 and starts the inner walk, which tells b and a reason 1; then the outer walk goes
    // on to a. The end of the inner walk must not end the pending state, so late is not told.
    EXPECT_EQ(log, (std::vector<std::string>{"b0", "b1", "a1", "a0"}));
    EXPECT_EQ(model.GetObservers().size(), 3u);
}

TEST(ZRMvcModel, CopyMadeWhileNotifyingStartsWithNoWalkInProgress) {
    std::vector<std::string> log;
    ZRMvcModel model;
    Recorder a("a", &log), late("late", &log), after("after", &log);
    model.AddObserver(&a);
    std::unique_ptr<ZRMvcModel> copy;
    ZRMvcModel assigned;
    a.action = [&] {
        model.AddObserver(&late);
        copy = std::make_unique<ZRMvcModel>(model);
        assigned = model;
    };
    model.Notify(0);
    // The copies hold the same observer a, so its action must be cleared or notifying them would
    // copy the model again.
    a.action = nullptr;
    for (ZRMvcModel* m : {copy.get(), &assigned}) {
        ASSERT_FALSE(m->IsNotifying());
        // The observer pending in the source is a registered one in the copy, and new ones join at once.
        EXPECT_TRUE(m->GetPending().empty());
        m->AddObserver(&after);
        EXPECT_TRUE(m->GetPending().empty());
        log.clear();
        m->Notify(2);
        EXPECT_EQ(log, (std::vector<std::string>{"after2", "late2", "a2"}));
    }
}

TEST(ZRUpdate, SprintAndTypeId) {
    std::string text;
    ZRUpdate(ZRUpdate::ValueWritten).Sprint(text);
    EXPECT_EQ(text, "Reason = 15");
    EXPECT_EQ(ZRUpdate(ZRUpdate::Destroying).GetTypeID(), 0);
}

TEST(ZRIdleController, AnswersWhetherSubscribersRemain) {
    std::vector<std::string> log;
    auto* idle = ZRIdleController::Instance();
    // Expects the shared instance to have no subscribers, so a test that uses it must leave none
    // behind.
    EXPECT_EQ(idle->DoIdle(), 0);
    Recorder r("r", &log);
    idle->AddObserver(&r);
    EXPECT_EQ(idle->DoIdle(), 1);
    r.action = [&] { idle->RemoveObserver(&r); };
    // The answer is taken after the walk: the recorder is still told, removes itself, and none
    // remain.
    EXPECT_EQ(idle->DoIdle(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"r4", "r4"}));
    // Destroying clears the static pointer, and idle must not be used after this.
    ZRIdleController::DestroyInstance();
    EXPECT_EQ(ZRIdleController::m_pInstance, nullptr);
}

} // namespace unit_ZRMvcModelTest
