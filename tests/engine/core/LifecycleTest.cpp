/*
 * Checks when the engine calls behaviours and systems, mostly by letting test types append strings
 * to a log and comparing it with a hand-written list. The table-driven scenarios build objects
 * with Make, tick an engine, drop "--" marks between phases and compare after the engine is gone,
 * so teardown is part of what they expect. The tests after the table cover what a single list
 * shows badly: several physics steps in one frame, late phase order, delayed destruction,
 * component lookups, and systems that join, leave or are owned. Objects are made while a local
 * Engine is alive, and the log outlives that engine, so a test that reads it has to clear it
 * first.
 */
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by Recorder, FakePhysics, Ordered and the "--" marks of the scenarios, so the position of
// an entry gives its order across all of them. Nothing empties it between tests except the clear
// at the top of those that compare it.
std::vector<std::string> gLog;

// Logs every callback as "<object>:<callback>" and runs optional hooks.
class Recorder : public GameBehaviour {
public:
    // The hooks are set after Make returns, by which time Awake and OnEnable of an active object
    // have already run.
    std::function<void(Recorder*)> onUpdate;
    std::function<void(Recorder*)> onFixed;
    std::function<void(Recorder*)> onAwake;

    // The entry is logged before the hook runs, here and in the other hooked callbacks, so
    // whatever the hook sets off appears after its cause: a B made in A's update reads "A:Update",
    // "B:Awake".
    void Awake() override {
        gLog.push_back(name() + ":Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { gLog.push_back(name() + ":OnEnable"); }
    void Start() override { gLog.push_back(name() + ":Start"); }
    void FixedUpdate() override {
        gLog.push_back(name() + ":FixedUpdate");
        if (onFixed) onFixed(this);
    }
    void Update() override {
        gLog.push_back(name() + ":Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { gLog.push_back(name() + ":LateUpdate"); }
    void LatePhase() override { gLog.push_back(name() + ":LatePhase"); }
    void OnDisable() override { gLog.push_back(name() + ":OnDisable"); }
    void OnDestroy() override { gLog.push_back(name() + ":OnDestroy"); }
};

// Stands in for the physics world: calls a hook inside the fixed step, after FixedUpdate.
class FakePhysics : public EngineSystem {
public:
    // Left empty, the step is only logged. The "physics" entry comes first, so callbacks caused by
    // the hook would follow it.
    std::function<void()> onStep;
    void OnFixedStep(float) override {
        gLog.push_back("physics");
        if (onStep) onStep();
    }
};

// The parent is set before the Recorder is added, so Awake and OnEnable run with the hierarchy
// already in place. On an active object both are in the log by the time this returns.
Recorder* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<Recorder>();
}

// One row of the table. The name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores. The expected list has to include the teardown of
// whatever is still alive when run returns.
struct Scenario {
    const char* name;
    std::function<void(Engine&)> run;
    std::vector<std::string> expected;
};

class LifecycleOrder : public ::testing::TestWithParam<Scenario> {};

// Runs one scenario in an engine of its own and compares the whole log, so an extra callback fails
// the test just as a missing or misplaced one does.
TEST_P(LifecycleOrder, CallbacksFollowTheFrameOrder) {
    gLog.clear();
    {
        // The inner block ends the engine before the comparison. Without it the closing OnDisable
        // and OnDestroy entries would not be in the log yet.
        Engine engine;
        Time::fixedDeltaTime = 0.02f;
        GetParam().run(engine);
    }
    EXPECT_EQ(gLog, GetParam().expected);
}

const float kStep = 0.02f;  // one frame = exactly one physics step

// The length of a tick decides whether a scenario sees physics: kStep gives one fixed step per
// frame, while 0.0f gives none, which is why the lists of the scenarios ticking with 0.0f hold no
// FixedUpdate.
std::vector<Scenario> Scenarios() {
    return {
        {"BuiltInCode",
         [](Engine& e) {
             // Awake and OnEnable come from Make itself, and Start waits for the tick. What
             // follows the "--" is the engine's teardown.
             Make("A");
             e.Tick(kStep);
             gLog.push_back("--");
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate", "A:LatePhase",
          "--", "A:OnDisable", "A:OnDestroy"}},
        {"CreatedDuringUpdate",
         [](Engine& e) {
             Recorder* a = Make("A");
             a->onUpdate = [](Recorder* self) {
                 // The frame count is already 1 during the first tick's updates, so the condition
                 // makes one B and no more. B wakes on the spot, inside A's update, but gets no
                 // Update or LateUpdate in that frame; its Start opens the second frame, before
                 // the fixed step.
                 if (Time::frameCount == 1) Make("B");
             };
             e.Tick(kStep);
             gLog.push_back("--");
             e.Tick(kStep);
             gLog.push_back("--");
         },
         {"A:Awake",      "A:OnEnable",    "A:Start",       "A:FixedUpdate", "A:Update",
          "B:Awake",      "B:OnEnable",    "A:LateUpdate",  "A:LatePhase",   "--",
          "B:Start",      "A:FixedUpdate", "B:FixedUpdate", "A:Update",      "B:Update",
          "A:LateUpdate", "B:LateUpdate",  "A:LatePhase",   "B:LatePhase",   "--",
          "A:OnDisable",  "A:OnDestroy",   "B:OnDisable",   "B:OnDestroy"}},
        {"AddComponentDuringUpdate",
         [](Engine& e) {
             Recorder* a = Make("A");
             a->onUpdate = [](Recorder* self) {
                 // Both recorders sit on the same object and log its name, so their entries look
                 // alike and can only be told apart by count: "A:Update" once in the first frame,
                 // twice in the second. The new one has no hook of its own.
                 if (Time::frameCount == 1) self->gameObject()->AddComponent<Recorder>();
             };
             e.Tick(kStep);
             gLog.push_back("--");
             e.Tick(kStep);
             // Destroyed between two ticks, the object still gets a full third frame. At its end
             // both components are disabled before either gets OnDestroy.
             Object::Destroy(a->gameObject());
             e.Tick(kStep);
             gLog.push_back("--");
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:Awake", "A:OnEnable",
          "A:LateUpdate", "A:LatePhase", "--", "A:Start", "A:FixedUpdate", "A:FixedUpdate", "A:Update",
          "A:Update", "A:LateUpdate", "A:LateUpdate", "A:LatePhase", "A:LatePhase",
          // third frame: both still run, then die at the end of the frame
          "A:FixedUpdate", "A:FixedUpdate", "A:Update", "A:Update", "A:LateUpdate", "A:LateUpdate",
          "A:LatePhase", "A:LatePhase", "A:OnDisable", "A:OnDisable", "A:OnDestroy", "A:OnDestroy", "--"}},
        {"DestroyDuringUpdate",
         [](Engine& e) {
             Recorder* a = Make("A");
             Make("B");
             // Destroy only marks the object: A still gets LateUpdate and LatePhase in this frame
             // and goes before the "--". B's frame is not disturbed, and it lives on until the
             // teardown.
             a->onUpdate = [](Recorder* self) { Object::Destroy(self->gameObject()); };
             e.Tick(kStep);
             gLog.push_back("--");
             e.Tick(kStep);
             gLog.push_back("--");
         },
         {"A:Awake",       "A:OnEnable",    "B:Awake",     "B:OnEnable",  "A:Start",      "B:Start",
          "A:FixedUpdate", "B:FixedUpdate", "A:Update",    "B:Update",    "A:LateUpdate", "B:LateUpdate",
          "A:LatePhase",   "B:LatePhase",   "A:OnDisable", "A:OnDestroy", "--",           "B:FixedUpdate",
          "B:Update",      "B:LateUpdate",  "B:LatePhase", "--",          "B:OnDisable",  "B:OnDestroy"}},
        {"DestroyInPhysicsCallback",
         [](Engine& e) {
             static FakePhysics physics;
             Recorder* a = Make("A");
             // The hook runs again in the second frame, when A has been freed. The handle then
             // reads as none and Destroy is skipped, where a plain pointer would dangle.
             Ref<GameObject> target(a->gameObject());
             physics.onStep = [target]() {
                 if (target) Object::Destroy(target.get());
             };
             e.AddSystem(&physics, SystemOrder::Physics);
             // The object is marked in the middle of the fixed step, yet Update, LateUpdate and
             // LatePhase still follow, because the removal waits for the end of the frame.
             e.Tick(kStep);
             gLog.push_back("--");
             e.Tick(kStep);
             gLog.push_back("--");
             // Leaving here keeps the static system out of the engine's teardown, which starts
             // once this function has returned.
             e.RemoveSystem(&physics);
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "physics", "A:Update", "A:LateUpdate",
          "A:LatePhase", "A:OnDisable", "A:OnDestroy", "--", "physics", "--"}},
        {"DestroyParent",
         [](Engine& e) {
             Recorder* p = Make("P");
             Make("C", p->gameObject());
             e.Tick(0.0f);
             // The child goes with its parent. Both get OnDisable before either gets OnDestroy,
             // unlike the engine's teardown of separate objects, which finishes A before it starts
             // on B.
             Object::Destroy(p->gameObject());
             gLog.push_back("--");
             e.Tick(0.0f);
             gLog.push_back("--");
         },
         {"P:Awake",     "P:OnEnable",  "C:Awake",      "C:OnEnable",   "P:Start",      "C:Start",
          "P:Update",    "C:Update",    "P:LateUpdate", "C:LateUpdate", "P:LatePhase",  "C:LatePhase",
          "--",          "P:Update",    "C:Update",     "P:LateUpdate", "C:LateUpdate", "P:LatePhase",
          "C:LatePhase", "P:OnDisable", "C:OnDisable",  "P:OnDestroy",  "C:OnDestroy",  "--"}},
        {"DeactivateAndReactivate",
         [](Engine& e) {
             Recorder* a = Make("A");
             e.Tick(0.0f);
             // OnDisable is sent from within SetActive, and the tick that follows adds nothing for
             // the inactive object. Reactivating brings OnEnable back but neither Awake nor Start,
             // which run once in a component's life.
             a->gameObject()->SetActive(false);
             e.Tick(0.0f);
             gLog.push_back("--");
             a->gameObject()->SetActive(true);
             e.Tick(0.0f);
             gLog.push_back("--");
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:LatePhase", "A:OnDisable", "--",
          "A:OnEnable", "A:Update", "A:LateUpdate", "A:LatePhase", "--", "A:OnDisable", "A:OnDestroy"}},
        {"InactiveObjectWakesOnFirstActivation",
         [](Engine& e) {
             GameObject* go = GameObject::Create("A");
             // Deactivated before the Recorder is added, so not even Awake runs then and the log
             // starts with the "--". The first activation sends Awake and OnEnable, and the next
             // tick sends Start.
             go->SetActive(false);
             go->AddComponent<Recorder>();
             e.Tick(0.0f);
             gLog.push_back("--");
             go->SetActive(true);
             e.Tick(0.0f);
             gLog.push_back("--");
         },
         {"--", "A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:LatePhase", "--",
          "A:OnDisable", "A:OnDestroy"}},
        {"DisabledBehaviourAwakesButWaitsToStart",
         [](Engine& e) {
             GameObject* go = GameObject::Create("A");
             // The object must be inactive while the Recorder is added; on an active one OnEnable
             // would run before enabled(false) could hold it back.
             go->SetActive(false);
             Recorder* r = go->AddComponent<Recorder>();
             r->enabled(false);
             // Activation wakes the disabled component but does not enable it, so this tick logs
             // "A:Awake" alone. OnEnable and Start come after enabled(true).
             go->SetActive(true);
             e.Tick(0.0f);
             gLog.push_back("--");
             r->enabled(true);
             e.Tick(0.0f);
             gLog.push_back("--");
         },
         {"A:Awake", "--", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:LatePhase", "--",
          "A:OnDisable", "A:OnDestroy"}},
        {"ReparentUnderInactiveParentDisables",
         [](Engine& e) {
             GameObject* parent = GameObject::Create("P");
             parent->SetActive(false);
             Recorder* c = Make("C");
             e.Tick(0.0f);
             // No tick follows either SetParent, so the OnDisable and OnEnable in the list must
             // come from the calls themselves. The parent carries no Recorder and therefore logs
             // nothing.
             c->transform()->SetParent(parent->transform());
             gLog.push_back("--");
             c->transform()->SetParent(nullptr);
             gLog.push_back("--");
         },
         {"C:Awake", "C:OnEnable", "C:Start", "C:Update", "C:LateUpdate", "C:LatePhase", "C:OnDisable", "--",
          "C:OnEnable", "--", "C:OnDisable", "C:OnDestroy"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Core, LifecycleOrder, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

TEST(Lifecycle, StartRunsBeforeTheNextStepForObjectsMadeInFixedUpdate) {
    gLog.clear();
    Engine engine;
    Time::fixedDeltaTime = 0.02f;
    Recorder* a = Make("A");
    bool made = false;
    // The flag limits the hook to one B, as the hook runs in both steps of the tick. B is enabled
    // during the first step but gets no FixedUpdate in it.
    a->onFixed = [&made](Recorder*) {
        if (!made) Make("B");
        made = true;
    };
    engine.Tick(0.04f);  // two steps: B is made in the first and starts before the second
    const std::vector<std::string> expected = {"A:Awake",       "A:OnEnable",  "A:Start",    "A:FixedUpdate",
                                               "B:Awake",       "B:OnEnable",  "B:Start",    "A:FixedUpdate",
                                               "B:FixedUpdate", "A:Update",    "B:Update",   "A:LateUpdate",
                                               "B:LateUpdate",  "A:LatePhase", "B:LatePhase"};
    // Compared while the engine is still alive, so the list ends with the frame and has no
    // teardown entries.
    EXPECT_EQ(gLog, expected);
}

// Logs its own order number in the late phase. Recorder leaves LatePhaseOrder alone, and the test
// below expects it to sort as 0.
class Ordered : public GameBehaviour {
public:
    int order = 0;
    void LatePhase() override { gLog.push_back("late" + std::to_string(order)); }
    int LatePhaseOrder() const override { return order; }
};

TEST(Lifecycle, LatePhaseRunsInAscendingOrderAfterAllLateUpdates) {
    gLog.clear();
    Engine engine;
    // Added out of order on purpose, so that sorted output cannot come from creation order. The
    // order is assigned after AddComponent has returned, so a value read while adding would still
    // be 0.
    for (int order : {100, 0, 50})
        GameObject::Create("x")->AddComponent<Ordered>()->order = order;
    // Made last and sorted as 0, it ties with the first late entry: the older "late0" runs before
    // "R:LatePhase", and 50 and 100 follow.
    Make("R");
    engine.Tick(0.0f);
    // The log holds nine entries, the first four being R's Awake, OnEnable, Start and Update. The
    // last five start at R's LateUpdate, which is where the order under test begins.
    const std::vector<std::string> tail(gLog.end() - 5, gLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"R:LateUpdate", "late0", "R:LatePhase", "late50", "late100"}));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    gLog.clear();
    Engine engine;
    Recorder* a = Make("A");
    Ref<GameObject> go(a->gameObject());
    Object::Destroy(go.get(), 0.5f);
    // Four ticks make 0.4 seconds, short of the 0.5 second delay, so the object must still be
    // there.
    for (int i = 0; i < 4; ++i)
        engine.Tick(0.1f);
    EXPECT_TRUE(go);
    engine.Tick(0.1f);
    // The fifth tick brings the sum to about 0.5, where float rounding could fall on either side.
    // The extra 0.01 takes it clearly past the delay.
    engine.Tick(0.01f);
    EXPECT_FALSE(go);
}

TEST(Lifecycle, DestroyComponentOnlyRemovesThatComponent) {
    gLog.clear();
    Engine engine;
    Recorder* a = Make("A");
    GameObject* go = a->gameObject();
    Ref<Recorder> second(go->AddComponent<Recorder>());
    Object::Destroy(second.get());
    // Destroy takes effect at the end of a frame, so the handle reads as none only after this
    // tick.
    engine.Tick(0.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(go->GetComponent<Recorder>(), a);
}

TEST(Lifecycle, ComponentsAreFoundInChildrenAndParents) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    Recorder* onLeaf = leaf->AddComponent<Recorder>();
    Recorder* onRoot = root->AddComponent<Recorder>();
    // Both searches start at the object itself: root finds its own Recorder before leaf's, and
    // leaf finds its own before looking upwards.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
    // Leaf stays active itself but now lies under an inactive parent, which is enough to hide its
    // Recorder from searches that do not ask for inactive objects. Passing true brings it back:
    // root then counts two instead of one.
    mid->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    // The Recorder on leaf was added first, yet the one on root is expected, so the result does
    // not follow the order in which components were added.
    EXPECT_EQ(FindObjectOfType<Recorder>(true), onRoot);
}

// Asks for a Recorder on its own object while it is being destroyed.
std::vector<const Recorder*> gSeenWhileDying;
class DyingProbe : public GameBehaviour {
public:
    // Looks from the destructor, when components added after this one have already been freed;
    // gameObject() must still be usable at that point.
    ~DyingProbe() override { gSeenWhileDying.push_back(gameObject()->GetComponent<Recorder>()); }
};

TEST(Lifecycle, ComponentLookupsFollowEveryChangeOfTheComponentList) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    // These lookups find nothing and come before the first AddComponent, so a miss that was
    // remembered and not dropped would show up as a wrong answer below.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<GameBehaviour>(), nullptr);
    EXPECT_TRUE(go->GetComponents<Recorder>().empty());

    Recorder* a = go->AddComponent<Recorder>();
    Recorder* b = go->AddComponent<Recorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), a);
    // Asking for a base type gives the first component that derives from it: a for GameBehaviour,
    // and the transform, present since the object was made, for Component.
    EXPECT_EQ(go->GetComponent<GameBehaviour>(), a);
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    EXPECT_EQ(go->GetComponents<Recorder>(), (std::vector<Recorder*>{a, b}));

    // DestroyImmediate must show in the lookups at once, with b moving up to first. The Destroy of
    // b below needs a tick before it does.
    Object::DestroyImmediate(a);
    EXPECT_EQ(go->GetComponent<Recorder>(), b);
    EXPECT_EQ(go->GetComponent<GameBehaviour>(), b);
    Object::Destroy(b);
    engine.Tick(0.0f);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<GameBehaviour>(), nullptr);

    // Components die last first: the probe, added before the recorder, must not be handed
    // the recorder that already went.
    gSeenWhileDying.clear();
    GameObject* dying = GameObject::Create("dying");
    dying->AddComponent<DyingProbe>();
    Recorder* r = dying->AddComponent<Recorder>();
    // Finds r while it is alive, so the nullptr the probe records later is a changed answer and
    // not a lookup that never worked.
    ASSERT_EQ(dying->GetComponent<Recorder>(), r);
    Object::DestroyImmediate(dying);
    EXPECT_EQ(gSeenWhileDying, (std::vector<const Recorder*>{nullptr}));
}

// The engine calls its systems until they leave (OnObjectDestroyed runs at shutdown too), so a
// system destroyed while joined would leave it a dangling pointer.
TEST(LifecycleDeathTest, ASystemDestroyedWhileJoinedAsserts) {
    if (!PC_ASSERTS_ENABLED) GTEST_SKIP() << "PC_ASSERT is compiled out in this build";
    // In this style the child process starts the test binary afresh and runs the test up to the
    // death statement, instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine engine;
    auto left = std::make_unique<EngineSystem>();
    engine.AddSystem(left.get(), SystemOrder::Input);
    engine.RemoveSystem(left.get());
    left.reset();  // left first: fine
    // The block runs in the child process, so the parent's engine never takes in the system that
    // is destroyed while joined.
    EXPECT_DEATH(
        {
            auto joined = std::make_unique<EngineSystem>();
            engine.AddSystem(joined.get(), SystemOrder::Input);
            joined.reset();
        },
        "a system leaves the engine before it is destroyed");
}

// Systems may join and leave while the engine walks them (a tween callback that makes a system
// join from inside OnAnimate): joined ones wait for the next phase, and one that left is not
// called again. This binary links no module that registers systems, so every slot is free.
TEST(Lifecycle, SystemsJoiningOrLeavingDuringAPhaseAreSafe) {
    // Counts its animate calls. The count goes up before the hook runs, so a hook that changes the
    // list of systems is itself part of a counted call.
    struct Counter : EngineSystem {
        int animates = 0;
        std::function<void()> onAnimate;
        void OnAnimate(float) override {
            ++animates;
            if (onAnimate) onAnimate();
        }
    };
    // The systems outlive the engine they join.
    std::vector<std::unique_ptr<Counter>> joined;
    Counter first, last;
    Engine engine;
    engine.AddSystem(&first, SystemOrder::Tweens);
    engine.AddSystem(&last, SystemOrder::Render);
    first.onAnimate = [&] {
        // New systems before and after the walk's position.
        for (SystemOrder slot : {SystemOrder::Input, SystemOrder::Physics, SystemOrder::SceneLoader}) {
            // The engine is handed raw pointers, so each system is allocated on its own and keeps
            // its address when the vector grows.
            joined.push_back(std::make_unique<Counter>());
            engine.AddSystem(joined.back().get(), slot);
        }
        // Render comes after Tweens, so the walk has not reached this system yet and its count
        // must stay at 0 in this tick and the next.
        engine.RemoveSystem(&last);
        first.onAnimate = nullptr;
    };
    engine.Tick(1.0f / 60);
    EXPECT_EQ(first.animates, 1);
    EXPECT_EQ(last.animates, 0);
    // None of the three was called in the frame it joined, not even one whose slot the walk had
    // still to reach. After the second tick each stands at 1.
    for (const auto& c : joined)
        EXPECT_EQ(c->animates, 0);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(first.animates, 2);
    for (const auto& c : joined)
        EXPECT_EQ(c->animates, 1);
    EXPECT_EQ(last.animates, 0);
    for (const auto& c : joined)
        engine.RemoveSystem(c.get());
}

// Within every hook the systems run in SystemOrder, whatever order they joined in; the systems
// the engine owns outlive its objects' teardown and are destroyed last slot first.
TEST(Lifecycle, SystemsRunInTheListedOrderAndTheEngineDestroysItsOwnInReverse) {
    // Declared before the engine, because the systems write their last entry from their
    // destructors while the engine is going away.
    std::vector<std::string> log;
    struct Logged : EngineSystem {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void Note(const char* hook) { log->push_back(name + ":" + hook); }
        void OnFrameBegin() override { Note("begin"); }
        void OnRender(float) override { Note("render"); }
        ~Logged() override { Note("destroyed"); }
    };
    struct SeesTheSystems : GameBehaviour {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override {
            Engine* e = Engine::current();
            // The first and the last slot used here stand for all five. If teardown freed systems
            // from either end before the objects, one of the two lookups would come back empty.
            log->push_back(e && e->system(SystemOrder::Input) && e->system(SystemOrder::ScreenshotCapture)
                               ? "object destroyed with every system there"
                               : "object destroyed after a system");
        }
    };
    const SystemOrder joinOrder[] = {SystemOrder::ScreenshotCapture, SystemOrder::Tweens, SystemOrder::Render,
                                     SystemOrder::Input, SystemOrder::PublisherSdk};
    {
        Engine engine;
        for (SystemOrder slot : joinOrder) {
            auto system = std::make_unique<Logged>();
            // The log and the name are set before ownership passes to the engine, since the move
            // leaves this pointer null and Note writes through log without a check.
            system->log = &log;
            system->name = std::to_string(static_cast<int>(slot));
            engine.AdoptSystem(slot, std::move(system));
        }
        GameObject::Create("Watcher")->AddComponent<SeesTheSystems>()->log = &log;
        engine.Tick(1.0f / 60);
        log.push_back("--");
    }
    // Slots in their listed order (Input, Tweens, PublisherSdk, Render, ScreenshotCapture).
    const auto n = [](SystemOrder slot) { return std::to_string(static_cast<int>(slot)); };
    const std::string in = n(SystemOrder::Input), tw = n(SystemOrder::Tweens),
                      sdk = n(SystemOrder::PublisherSdk), re = n(SystemOrder::Render),
                      sc = n(SystemOrder::ScreenshotCapture);
    // The hooks go one at a time through all systems: five begins, then five renders. After the
    // "--" the object is destroyed first, then the systems from ScreenshotCapture back to Input.
    const std::vector<std::string> expected = {in + ":begin",
                                               tw + ":begin",
                                               sdk + ":begin",
                                               re + ":begin",
                                               sc + ":begin",
                                               in + ":render",
                                               tw + ":render",
                                               sdk + ":render",
                                               re + ":render",
                                               sc + ":render",
                                               "--",
                                               "object destroyed with every system there",
                                               sc + ":destroyed",
                                               re + ":destroyed",
                                               sdk + ":destroyed",
                                               tw + ":destroyed",
                                               in + ":destroyed"};
    EXPECT_EQ(log, expected);
}

}  // namespace
