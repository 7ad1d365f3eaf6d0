/*
 * Checks how Ref handles and Event subscriptions behave when their objects die. The Ref tests
 * follow a handle from a live target through pending destruction to a freed one, and make sure a
 * reused slot does not bring it back. The Event tests subscribe Listener components that log each
 * call and may change the subscriptions while the event is being raised.
 */
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Marker : public GameBehaviour {};

TEST(Ref, ReadsAsNoneOnceTheTargetIsFreed) {
    Engine engine;
    GameObject* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Ref<Marker> comp(go->AddComponent<Marker>());
    Ref<Component> base = comp;  // upcast keeps the same target
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(base.get(), comp.get());

    // Marks the object and its components together, so comp reports a pending destroy although it
    // was never destroyed by name.
    Object::Destroy(go);
    // Still there until the end of the frame, but flagged.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroyPending());
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_TRUE(comp->IsDestroyPending());

    engine.Tick(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldHandle) {
    Engine engine;
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> old(first);
    // Read before the object is destroyed, to recognise the slot when it is used again.
    const uint32_t slot = old.slot();
    Object::DestroyImmediate(first);
    // Make objects until one lands in the freed slot.
    GameObject* reuse = nullptr;
    // Objects that miss the slot stay alive, so each try has to land somewhere else. Eight tries
    // avoid relying on the very next object getting it.
    for (int i = 0; i < 8 && !reuse; ++i) {
        GameObject* go = GameObject::Create("again");
        if (Ref<GameObject>(go).slot() == slot) reuse = go;
    }
    ASSERT_NE(reuse, nullptr);
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(reuse));
    // Both handles name the same slot, so equality has to look at more than the slot number.
    EXPECT_FALSE(old == Ref<GameObject>(reuse));
}

// Reaching through a handle whose object is gone is a bug of the caller: with PC_ASSERT on
// (debug and test builds) it stops at the handle instead of reading through null.
TEST(RefDeathTest, ReachingThroughAFreedOrEmptyHandleAsserts) {
    if (!PC_ASSERTS_ENABLED) GTEST_SKIP() << "PC_ASSERT is compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine engine;
    GameObject* go = GameObject::Create("x");
    Ref<Marker> freed(go->AddComponent<Marker>());
    Ref<GameObject> freedObject(go);
    Ref<Marker> pending(GameObject::Create("y")->AddComponent<Marker>());
    Object::DestroyImmediate(go);
    // Only marks y for destruction. No tick follows, so pending still has its object when it is
    // checked at the end.
    Object::Destroy(pending->gameObject());
    const Ref<Marker> empty;
    ASSERT_FALSE(freed);
    ASSERT_FALSE(freedObject);

    const struct {
        const char* what;
        std::function<void()> reach;
    } cases[] = {
        {"-> on a freed component", [&] { (void)freed->name(); }},
        {"* on a freed component", [&] { (void)&*freed; }},
        {"-> on a freed game object", [&] { (void)freedObject->transform(); }},
        {"* on a freed game object", [&] { (void)&*freedObject; }},
        {"-> on an empty handle", [&] { (void)empty->name(); }},
        {"* on an empty handle", [&] { (void)&*empty; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case dies in a child process, so the loop goes on to the next one here.
        EXPECT_DEATH(c.reach(), "Ref whose object is gone or was never set");
    }
    // Waiting to be destroyed is still alive until the end of the frame.
    EXPECT_EQ(&*pending, pending.get());
    EXPECT_TRUE(pending->IsDestroyPending());
}

TEST(Ref, FromObjectChecksTheType) {
    Engine engine;
    GameObject* go = GameObject::Create("x");
    Marker* m = go->AddComponent<Marker>();
    EXPECT_EQ(Ref<Marker>::FromObject(m).get(), m);
    // A transform is a live object but not a Marker, so the result is an empty handle rather than
    // a wrongly typed one.
    EXPECT_FALSE(Ref<Marker>::FromObject(go->transform()));
    EXPECT_FALSE(Ref<Marker>());
}

struct Listener : public GameBehaviour {
    std::vector<std::string>* log = nullptr;
    Event<int>* event = nullptr;
    std::string id;
    bool removeSelf = false;
    Listener* removeOther = nullptr;
    bool addNew = false;
    // Logs first and changes the subscriptions afterwards, so a call is recorded even when it
    // removes its own listener.
    void OnValue(int v) {
        log->push_back(id + std::to_string(v));
        if (removeSelf) event->Remove(this, &Listener::OnValue);
        if (removeOther) event->Remove(removeOther, &Listener::OnValue);
        if (addNew) {
            // Cleared before adding, so later calls do not subscribe another lambda.
            addNew = false;
            event->Add(this, [this](int x) { log->push_back(id + "+" + std::to_string(x)); });
        }
    }
};

class EventTest : public ::testing::Test {
protected:
    Listener* Make(const std::string& id) {
        Listener* l = GameObject::Create(id)->AddComponent<Listener>();
        l->log = &log;
        l->event = &event;
        l->id = id;
        event.Add(l, &Listener::OnValue);
        return l;
    }
    // Members are destroyed in reverse order, so the log and the event are gone before the engine
    // tears down its objects. A Listener must not use either from a teardown callback.
    Engine engine;
    Event<int> event;
    std::vector<std::string> log;
};

TEST_F(EventTest, CallsInSubscriptionOrderAndRemovesByPair) {
    Listener* a = Make("a");
    Make("b");
    event.Invoke(1);
    EXPECT_TRUE(event.Remove(a, &Listener::OnValue));
    EXPECT_FALSE(event.Remove(a, &Listener::OnValue));
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST_F(EventTest, ChangesWhileRaisingApplyToTheNextRaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->removeSelf = true;
    a->removeOther = b;  // b was in the list when the raise began: still called this time
    b->addNew = true;    // added during the raise: first called next time
    event.Invoke(1);
    event.Invoke(2);
    // The first raise calls a, which removes both, and then b, which adds its lambda. The second
    // raise finds just that lambda, hence "b+2".
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b+2"}));
}

TEST_F(EventTest, SkipsDestroyedSubscribers) {
    Listener* a = Make("a");
    Make("b");
    Object::DestroyImmediate(a->gameObject());
    event.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b7"}));
}

TEST_F(EventTest, LambdaWithOwnerIsRemovedWithTheOwner) {
    Listener* a = Make("a");
    int calls = 0;
    event.Add(a, [&calls](int) { ++calls; });
    event.Invoke(0);
    // Two, because Make already subscribed OnValue for a and the lambda has the same owner.
    EXPECT_EQ(event.RemoveAll(a), 2);
    event.Invoke(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0);
}

}  // namespace
