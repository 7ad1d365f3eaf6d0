// The frame loop and object lifetimes.
//
// Invariants:
// - `objects_` owns every game object; a game object owns its components.
// - A component's `enableCalled_` is true exactly between its OnEnable and OnDisable, which
//   implies it is awake, enabled and its object active in the hierarchy.
// - Per-frame callbacks iterate over a snapshot of handles, so callbacks may create,
//   add, disable and destroy freely; destruction is deferred to the end of the frame.
// - Start runs before a component's first FixedUpdate/Update/LateUpdate: at the frame's
//   start, between physics steps and after them. A component created during Update gets
//   its Start (and first Update) in the next frame.
// - Systems: one per SystemOrder slot. The engine makes those registered by the linked modules
//   when it is made and destroys them after its objects, last slot first, so every callback of
//   the teardown still finds every system; a system never outlives its engine.

#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
// The live engine, set in the constructor and cleared last in the destructor; `current()` returns
// null outside that span.
Engine* gEngine = nullptr;

/// The factory of each slot, filled by the modules' static initializers.
std::array<Engine::SystemFactory, kSystemOrderCount>& Factories() {
    // Built on the first call, because static initializers in other source files run in no fixed
    // order and may register before this file's own globals exist. `{}` makes each slot null,
    // which means no factory.
    static std::array<Engine::SystemFactory, kSystemOrderCount> factories{};
    return factories;
}

// Read from a steady clock, which never runs backwards, so only the difference between two
// readings means anything.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Engine::Engine() {
    PC_ASSERT(gEngine == nullptr, "only one engine may exist at a time");
    // Set before the factories run, so a system that asks for `Engine::current()` while it is
    // being made gets this engine.
    gEngine = this;
    Time::Reset();
    // A factory may join an optional system to a later slot; that slot keeps it.
    for (size_t i = 0; i < owned_.size(); ++i) {
        const SystemFactory make = Factories()[i];
        if (make && !systems_[i]) Adopt(static_cast<SystemOrder>(i), make(*this));
    }
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Tear down every root with the usual callbacks, so OnDestroy runs at shutdown too.
    for (int guard = 0; guard < 16 && !roots_.empty(); ++guard) {
        // Each pass works on handles to the present roots, since tearing one down may destroy
        // another. Roots created by OnDestroy are caught by the next pass; whatever is left after
        // 16 passes is freed by `objects_.clear()` without these callbacks.
        std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
        // Every root is marked before the first teardown, so a Destroy call from a callback on any
        // of these objects returns early.
        for (const Ref<GameObject>& go : roots)
            if (go) MarkPending(go.get());
        for (const Ref<GameObject>& go : roots)
            if (go) Teardown(go.get());
    }
    routines_.Clear();
    objects_.clear();
    // Last slot first; a system being destroyed is already out of its slot.
    for (size_t i = owned_.size(); i-- > 0;) {
        // EngineSystem's destructor asserts that it is no longer in a slot, so the slot is emptied
        // first. For a system the caller owns, `owned_[i]` is null and only the pointer is
        // dropped.
        systems_[i] = nullptr;
        owned_[i].reset();
    }
    // Cleared after the systems are gone, so their destructors can still reach the engine.
    if (gEngine == this) gEngine = nullptr;
}

Engine* Engine::current() {
    return gEngine;
}

// Registering a slot again replaces its factory, and engines that already exist are not affected.
// The constant result lets a module make the call while initializing a static variable.
bool Engine::RegisterSystem(SystemOrder slot, SystemFactory make) {
    Factories()[static_cast<size_t>(slot)] = make;
    return true;
}

// Stores only the pointer and leaves `owned_` null for the slot, which is how RemoveSystem tells a
// caller's system from the engine's own. Adding the same system to the same slot again does
// nothing; a slot taken by another keeps its holder.
void Engine::AddSystem(EngineSystem* system, SystemOrder slot) {
    if (!system) return;
    EngineSystem*& place = systems_[static_cast<size_t>(slot)];
    if (place == system) return;
    if (place) {
        Debug::LogError(
            Fmt("ENGINE: system slot {} is taken; the new system does not join", static_cast<int>(slot)));
        return;
    }
    place = system;
}

void Engine::Adopt(SystemOrder slot, std::unique_ptr<EngineSystem> system) {
    const size_t i = static_cast<size_t>(slot);
    // A factory may return null, which simply leaves its slot empty.
    if (!system) return;
    if (systems_[i]) {
        Debug::LogError(
            Fmt("ENGINE: system slot {} is taken; the new system does not join", static_cast<int>(slot)));
        return;
    }
    owned_[i] = std::move(system);
    systems_[i] = owned_[i].get();
}

void Engine::RemoveSystem(EngineSystem* system) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        // Without the null test, a null argument would match every empty slot. The loop does not
        // stop at the first match, so a system joined in several slots leaves them all.
        if (!system || systems_[i] != system) continue;
        PC_ASSERT(owned_[i].get() != system, "the engine's own systems stay until it is destroyed");
        if (owned_[i].get() != system) systems_[i] = nullptr;
    }
}

// Callers run callbacks that can grow or shrink `components_`, which would invalidate an iterator
// into it. A handle whose component has since been destroyed reads as null, so callers test each
// one before use.
std::vector<Ref<Component>> Engine::ComponentHandles(const GameObject* go) {
    std::vector<Ref<Component>> handles;
    handles.reserve(go->components_.size());
    for (const auto& c : go->components_)
        handles.emplace_back(c.get());
    return handles;
}

// Empty slots hold null, so a null argument has to be refused before the search or it would be
// found.
bool Engine::HasSystem(const EngineSystem* system) const {
    return system && std::find(systems_.begin(), systems_.end(), system) != systems_.end();
}

// The derived part is already destroyed when this body runs, so a system still in a slot would
// leave the frame loop with a dangling pointer. With no engine alive there is nothing to check.
EngineSystem::~EngineSystem() {
    const Engine* e = Engine::current();
    PC_ASSERT(!e || !e->HasSystem(this), "a system leaves the engine before it is destroyed");
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::NewGameObject(const std::string& name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    // The index is the position the object is about to take in `objects_`. Free relies on it to
    // remove the object without a search, so it must change whenever the entry moves.
    raw->engineIndex_ = objects_.size();
    raw->sceneHandle_ = activeScene_;
    objects_.push_back(std::move(go));
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = raw;
    // Marked awake by hand, so WakeHierarchy never calls Awake on a transform, while CallEnable's
    // assertion still holds for it.
    transform->awoken_ = true;
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));
    raw->ForgetLookups();
    // A new object starts as the last root.
    AddRoot(raw);
    return raw;
}

// An index outside the list appends. With three roots, 1 inserts before the second, while -1 and 3
// both add at the end.
void Engine::AddRoot(GameObject* go, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(go);
    else
        roots_.insert(roots_.begin() + index, go);
}

void Engine::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
}

void Engine::RegisterComponent(Component* component) {
    // Transforms stay out of the per-frame list, so they get no Update calls. The others are
    // ticked in the order they were registered.
    if (dynamic_cast<Transform*>(component)) return;
    component->ticked_ = true;
    ticked_.emplace_back(component);
}

void Engine::QueueStart(Component* component) {
    // A component switched off and on before its Start is queued twice; RunStarts skips the second
    // entry because `started_` is set by then.
    if (!component->started_) startQueue_.emplace_back(component);
}

void Engine::CallEnable(Component* c) {
    PC_ASSERT(!c->enableCalled_, "OnEnable runs once until the next OnDisable");
    PC_ASSERT(c->awoken_ && c->enabled_ && c->gameObject_ && c->gameObject_->activeInHierarchy(),
              "OnEnable runs only on an awake, enabled component of an active object");
    // Set before the callback, so an OnEnable that switches its own component off finds the flag
    // true and gets its matching OnDisable.
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
}

void Engine::CallDisable(Component* c) {
    PC_ASSERT(c->enableCalled_, "OnDisable runs only after OnEnable");
    // Cleared before the callback, so a teardown started from within OnDisable does not call it a
    // second time.
    c->enableCalled_ = false;
    c->OnDisable();
}

// Wakes object by object, running Awake and then OnEnable for one component before moving to the
// next. Components woken earlier go straight to the OnEnable test, so the same walk serves
// reactivation.
void Engine::WakeHierarchy(GameObject* root) {
    if (!root || !root->activeInHierarchy()) return;
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree, false);
    std::vector<Ref<GameObject>> handles(subtree.begin(), subtree.end());
    for (const Ref<GameObject>& handle : handles) {
        GameObject* go = handle.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Components added by these callbacks wake themselves; walk a snapshot.
        for (const Ref<Component>& ref : ComponentHandles(go)) {
            Component* c = ref.get();
            if (!c || !go->activeInHierarchy()) continue;
            if (!c->awoken_) {
                // Set before the call, so a nested WakeHierarchy started from Awake does not run
                // it again.
                c->awoken_ = true;
                c->Awake();
                // Awake may have destroyed this component or deactivated its object, so both are
                // checked again before OnEnable.
                c = ref.get();
                if (!c || !go->activeInHierarchy()) continue;
            }
            // `enableCalled_` is tested because Awake may already have led to OnEnable through a
            // nested call.
            if (c->enabled_ && !c->enableCalled_) CallEnable(c);
        }
    }
}

void Engine::Activate(GameObject* go) {
    WakeHierarchy(go);
}

void Engine::Deactivate(const std::vector<GameObject*>& wereActive) {
    std::vector<Ref<GameObject>> handles(wereActive.begin(), wereActive.end());
    for (const Ref<GameObject>& handle : handles) {
        GameObject* go = handle.get();
        // An earlier callback in this walk may have activated the object again, in which case it
        // is left alone.
        if (!go || go->activeInHierarchy()) continue;
        for (const Ref<Component>& ref : ComponentHandles(go)) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->enableCalled_) CallDisable(c);
            // Outside the test above, because a disabled component on an active object can have
            // running routines too.
            routines_.StopAll(c);
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    // A copy, since the callbacks may register components and so reallocate `ticked_`. Disabled
    // components are told as well, as long as they are awake.
    std::vector<Ref<Component>> all = ticked_;
    for (const Ref<Component>& ref : all)
        if (Component* c = ref.get(); c && c->awoken_) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::MarkPending(GameObject* go) {
    std::vector<GameObject*> subtree;
    go->CollectSubtree(subtree, true);
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (const auto& c : o->components_)
            c->destroyPending_ = true;
    }
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // The object is not marked pending, so a plain Destroy can still take it earlier; its
        // handle then reads null and the entry is dropped. The due moment is in scaled game time:
        // a delay of 2 requested at 10 falls due at 12.
        delayed_.push_back({Ref<Object>(object), Time::time + delay});
        return;
    }
    // A second Destroy in the same frame stops here, so an object is queued once.
    if (object->destroyPending_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkPending(go);
    } else if (auto* t = dynamic_cast<Transform*>(object)) {
        Debug::LogError(Fmt("ENGINE: {}: a Transform cannot be destroyed on its own; destroy its game object",
                            t->name()));
        return;
    } else {
        object->destroyPending_ = true;
    }
    destroyQueue_.emplace_back(object);
}

// Does not look at `destroyPending_`, so an object already queued can be torn down now; the
// queue's handle then reads null and FlushDestroys skips it.
void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkPending(go);
        Teardown(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError(Fmt("ENGINE: {}: a Transform cannot be destroyed on its own", c->name()));
            return;
        }
        c->destroyPending_ = true;
        TeardownComponent(c);
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning(Fmt("ENGINE: DontDestroyOnLoad only works for root objects ({})", go->name()));
        return;
    }
    // Handle 0 keeps the subtree out of DestroyScene for any other handle; `activeScene_` starts
    // at 1.
    std::vector<GameObject*> subtree;
    go->CollectSubtree(subtree, true);
    for (GameObject* o : subtree)
        o->sceneHandle_ = 0;
}

// Only the handle of each root is compared; children go with their root whatever handle they
// carry.
void Engine::DestroyScene(int sceneHandle) {
    std::vector<GameObject*> roots = roots_;
    for (GameObject* go : roots)
        if (go->sceneHandle_ == sceneHandle) Destroy(go, 0.0f);
}

void Engine::TeardownComponent(Component* c) {
    GameObject* go = c->gameObject_;
    // OnDisable or OnDestroy may destroy this very component, so the handle is tested before `c`
    // is touched again.
    Ref<Component> ref(c);
    if (c->enableCalled_) CallDisable(c);
    if (ref && c->awoken_) c->OnDestroy();
    if (!ref) return;
    routines_.StopAll(c);
    // Systems are told while the component is still alive and still in its object's list.
    ForEachSystem([&](EngineSystem* system) { system->OnObjectDestroyed(c); });
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Held here until the block ends, so the destructor runs after the list and the lookups
        // have let go of the component.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        go->ForgetLookups();
        // Its handle in `ticked_` now reads null; FlushDestroys sweeps such entries out.
        tickedDirty_ = true;
    }
}

// Works in two passes, so no OnDestroy runs while a component of the subtree still awaits its
// OnDisable. Each step goes through handles, because any callback may destroy part of the subtree.
void Engine::Teardown(GameObject* root) {
    Ref<GameObject> rootRef(root);
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree, true);
    std::vector<Ref<GameObject>> handles(subtree.begin(), subtree.end());

    // OnDisable for everything that was enabled, then OnDestroy for everything awake,
    // parents before children.
    for (const Ref<GameObject>& h : handles) {
        if (GameObject* go = h.get())
            for (const Ref<Component>& ref : ComponentHandles(go))
                if (Component* c = ref.get(); c && c->enableCalled_) CallDisable(c);
    }
    for (const Ref<GameObject>& h : handles) {
        if (GameObject* go = h.get())
            for (const Ref<Component>& ref : ComponentHandles(go))
                if (Component* c = ref.get(); c && c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
    }
    // A callback may already have destroyed the root, which leaves nothing to free.
    if (!rootRef) return;
    Free(root);
}

void Engine::Free(GameObject* root) {
    // Children made during the callbacks above go too.
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree, true);
    for (GameObject* go : subtree) {
        // Systems hear about the whole subtree before any of it is freed, and about components
        // before the object that owns them.
        for (const auto& c : go->components_) {
            routines_.StopAll(c.get());
            ForEachSystem([&](EngineSystem* system) { system->OnObjectDestroyed(c.get()); });
        }
        ForEachSystem([&](EngineSystem* system) { system->OnObjectDestroyed(go); });
    }
    // Unlinks the subtree from whichever list holds it: the parent's children, or the roots.
    Transform* t = root->transform_;
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    // Links inside the subtree are cut first, because the objects are then freed one by one and a
    // transform must not point to one already gone.
    for (GameObject* go : subtree) {
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
    }
    for (GameObject* go : subtree) {
        const size_t index = go->engineIndex_;
        PC_ASSERT(index < objects_.size() && objects_[index].get() == go,
                  "a game object's engine index names its own entry");
        // Removes by moving the last entry into the gap, so nothing else shifts. With five objects
        // and index 1, entry 4 moves to 1 and its `engineIndex_` becomes 1. The object dies only
        // after `objects_` is consistent again.
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->engineIndex_ = index;
        }
        objects_.pop_back();
        owned.reset();
    }
    tickedDirty_ = true;
}

void Engine::FlushDestroys() {
    // Delayed destroys that are due join the queue.
    if (!delayed_.empty()) {
        // Entries are split into those still waiting and those due; entries whose object is
        // already gone fall out of both.
        std::vector<DelayedDestroy> keep;
        std::vector<Ref<Object>> due;
        for (auto& d : delayed_) {
            if (!d.object) continue;
            if (Time::time >= d.at)
                due.push_back(d.object);
            else
                keep.push_back(d);
        }
        delayed_ = std::move(keep);
        for (const Ref<Object>& o : due)
            Destroy(o.get(), 0.0f);
    }
    // OnDestroy may destroy more; keep going until the queue is empty.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        // The queue is swapped out, so a Destroy made by a callback goes into a fresh list and not
        // the one being walked. After 64 rounds the remainder waits for the next flush.
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (const Ref<Object>& ref : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                Teardown(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                TeardownComponent(c);
        }
    }
    // One sweep serves the whole flush, however many objects died in it.
    if (tickedDirty_) {
        ticked_.erase(
            std::remove_if(ticked_.begin(), ticked_.end(), [](const Ref<Component>& r) { return !r; }),
            ticked_.end());
        tickedDirty_ = false;
    }
}

// ---------------------------------------------------------------------------------------
// The frame

template <typename F>
void Engine::ForEachTicked(F&& f) {
    // Copying into a member reuses its buffer from walk to walk. The flags are read just before
    // each call, so a component disabled by an earlier callback of the same walk is skipped.
    snapshot_ = ticked_;
    for (const Ref<Component>& ref : snapshot_) {
        Component* c = ref.get();
        if (c && c->started_ && c->enableCalled_) {
            PC_ASSERT(c->awoken_ && c->enabled_,
                      "a component between OnEnable and OnDisable is awake and enabled");
            f(c);
        }
    }
}

void Engine::RunStarts() {
    // A Start that creates components gets them started in the next pass of the same call; after
    // 16 passes the rest wait for the next RunStarts.
    for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        for (const Ref<Component>& ref : queue) {
            Component* c = ref.get();
            // A component disabled before its Start is dropped from the queue here, and CallEnable
            // queues it again when it is next enabled.
            if (!c || c->started_ || !c->enableCalled_) continue;
            c->started_ = true;
            ++startsRun_;
            c->Start();
        }
    }
}

void Engine::Tick(float deltaSeconds) {
    const double frameStart = NowMs();
    FrameTimings timings;

    ++Time::frameCount;
    // A negative delta counts as 0. Unscaled time takes the full delta, while game time takes the
    // clamped and scaled one: with a delta of 0.5, a maximum of 0.1 and a scale of 0.5, they
    // advance by 0.5 and 0.05.
    Time::unscaledDeltaTime = std::max(0.0f, deltaSeconds);
    Time::unscaledTime += Time::unscaledDeltaTime;
    const float clamped = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    Time::deltaTime = clamped * Time::timeScale;
    Time::time += Time::deltaTime;

    ForEachSystem([&](EngineSystem* system) { system->OnFrameBegin(); });
    const double afterInput = NowMs();
    timings.input = afterInput - frameStart;

    RunStarts();

    const int steps = clock_.Advance(Time::deltaTime, Time::fixedDeltaTime);
    // Callbacks in a fixed step read the fixed length from `Time::deltaTime`, so the frame's own
    // value is kept here and put back after each step.
    const float frameDelta = Time::deltaTime;
    for (int i = 0; i < steps; ++i) {
        if (i > 0) RunStarts();  // objects made in the previous step
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        ForEachTicked([](Component* c) { c->FixedUpdate(); });
        ForEachSystem([&](EngineSystem* system) { system->OnFixedStep(Time::fixedDeltaTime); });
        routines_.ResumePhysicsStep();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    alpha_ = static_cast<float>(clock_.Alpha(Time::fixedDeltaTime));
    timings.fixedSteps = steps;
    const double afterFixed = NowMs();
    timings.fixed = afterFixed - afterInput;

    // Gives components made in the last fixed step their Start before this frame's Update.
    RunStarts();
    ForEachTicked([](Component* c) { c->Update(); });
    routines_.ResumeFrame();
    ForEachSystem([&](EngineSystem* system) { system->OnAnimate(Time::deltaTime); });
    const double afterUpdate = NowMs();
    timings.update = afterUpdate - afterFixed;

    ForEachTicked([](Component* c) { c->LateUpdate(); });
    {
        // By LatePhaseOrder, ties in ticking order: (order, index) pairs sorted in place, so
        // the buffers are reused from frame to frame.
        lateOrder_.clear();
        // Orders are read once, before any LatePhase runs. Orders 5, 0, 5 at indices 0, 1, 2 sort
        // to (0,1), (5,0), (5,2), so equal orders keep their ticking order. A dead handle gets 0
        // and is skipped later.
        for (size_t i = 0; i < ticked_.size(); ++i) {
            const Component* c = ticked_[i].get();
            lateOrder_.emplace_back(c ? c->LatePhaseOrder() : 0, static_cast<uint32_t>(i));
        }
        std::sort(lateOrder_.begin(), lateOrder_.end());
        snapshot_.clear();
        for (const auto& entry : lateOrder_)
            snapshot_.push_back(ticked_[entry.second]);
        for (const Ref<Component>& ref : snapshot_) {
            Component* c = ref.get();
            if (c && c->started_ && c->enableCalled_) c->LatePhase();
        }
    }
    // OnFrameEnd still finds the objects queued for destruction; OnFrameComplete and OnRender run
    // after the flush.
    ForEachSystem([&](EngineSystem* system) { system->OnFrameEnd(); });
    FlushDestroys();
    ForEachSystem([&](EngineSystem* system) { system->OnFrameComplete(); });
    const double afterLate = NowMs();
    timings.late = afterLate - afterUpdate;

    ForEachSystem([&](EngineSystem* system) { system->OnRender(alpha_); });
    timings.render = NowMs() - afterLate;
    // Stored in one go at the end, so `lastTimings()` read during a frame gives the previous
    // frame's figures.
    timings_ = timings;
}

GameObject* FindGameObject(std::string_view name) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    for (GameObject* root : e->roots()) {
        std::vector<GameObject*> subtree;
        root->CollectSubtree(subtree, false);
        for (GameObject* go : subtree)
            if (go->name() == name) return go;
    }
    return nullptr;
}

}  // namespace engine
