#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SystemOrder.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

/// CPU time spent in each part of one frame, in milliseconds.
struct FrameTimings {
    double input = 0, fixed = 0, update = 0, late = 0, render = 0;
    int fixedSteps = 0;
};

/// Owns the scene's objects and runs the frame:
/// input → Start → fixed steps (FixedUpdate, physics, physics routines) → Start → Update →
/// routines → tweens → LateUpdate → late phase → deferred destroys → render.
/// The same Tick runs with a window or headless. One engine exists at a time.
///
/// The engine owns its systems: on construction it makes one in every slot of SystemOrder that a
/// linked module registered a factory for (RegisterSystem), and it destroys them after its
/// objects, in reverse order. Systems run in SystemOrder within each hook.
class Engine {
public:
    /// Makes the system of one slot for a new engine.
    using SystemFactory = std::unique_ptr<EngineSystem> (*)(Engine& engine);

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    /// Runs one frame of `deltaSeconds` wall time (clamped to Time::maximumDeltaTime and scaled).
    void Tick(float deltaSeconds);

    /// Every engine made from now on gets a system from `make` in `slot` (a module calls this
    /// from a static initializer of the file that defines its system). Returns true.
    static bool RegisterSystem(SystemOrder slot, SystemFactory make);

    /// Joins a system the caller owns (input, tools, tests) to the frame in `slot`, which must be
    /// free; it must leave (RemoveSystem) or outlive the engine.
    void AddSystem(EngineSystem* system, SystemOrder slot);
    /// Joins a system the engine owns from now on, for systems only some runs need; `slot` must be
    /// free. Returns the system.
    template <typename T>
    T* AdoptSystem(SystemOrder slot, std::unique_ptr<T> system) {
        T* raw = system.get();
        Adopt(slot, std::move(system));
        return raw;
    }
    /// Takes a system the caller owns out of the frame (systems the engine owns stay to the end).
    void RemoveSystem(EngineSystem* system);
    /// The system in `slot`, or null.
    EngineSystem* system(SystemOrder slot) const { return systems_[static_cast<size_t>(slot)]; }
    /// The system in `slot` if it is a T, else null.
    template <typename T>
    T* SystemAs(SystemOrder slot) const {
        return dynamic_cast<T*>(system(slot));
    }
    /// Whether `system` is joined to this engine.
    bool HasSystem(const EngineSystem* system) const;
    /// The first system that is a T, or null.
    template <typename T>
    T* GetSystem() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    /// Root objects in sibling order (all scenes).
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every live game object, in no particular order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    /// Queues every root of the given scene for destruction at the end of the frame.
    void DestroyScene(int sceneHandle);
    /// Runs the deferred destroys now (the end of each Tick does it too).
    void FlushDestroys();

    /// Scene handle given to new root objects.
    int activeScene() const { return activeScene_; }
    void activeScene(int handle) { activeScene_ = handle; }

    /// Awake and OnEnable for every not-yet-woken component of `root`'s active subtree
    /// (used after a whole hierarchy has been built or activated).
    void WakeHierarchy(GameObject* root);

    /// Sends OnApplicationPause to every awake component.
    void SendApplicationPause(bool paused);

    RoutineScheduler& routines() { return routines_; }
    FixedStepClock& clock() { return clock_; }
    /// Interpolation factor between the last two physics steps, for rendering.
    float interpolationAlpha() const { return alpha_; }
    const FrameTimings& lastTimings() const { return timings_; }
    /// Number of components in the per-frame lists.
    size_t tickedCount() const { return ticked_.size(); }
    /// Start() calls made so far (tests and reports).
    uint64_t startsRun() const { return startsRun_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct DelayedDestroy {
        Ref<Object> object;
        float at;
    };

    GameObject* NewGameObject(const std::string& name);
    void RegisterComponent(Component* component);
    void QueueStart(Component* component);
    void RunStarts();
    void MarkPending(GameObject* go);
    void Teardown(GameObject* go);
    void TeardownComponent(Component* component);
    void Free(GameObject* go);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void Activate(GameObject* go);
    void Deactivate(const std::vector<GameObject*>& wereActive);
    void CallEnable(Component* c);
    void CallDisable(Component* c);

    template <typename F>
    void ForEachTicked(F&& f);
    /// Handles to `go`'s components as they are now (callbacks may add or destroy components).
    static std::vector<Ref<Component>> ComponentHandles(const GameObject* go);
    void Adopt(SystemOrder slot, std::unique_ptr<EngineSystem> system);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<Component>> ticked_;
    bool tickedDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    /// The systems by slot (null where none runs), and those the engine owns.
    std::array<EngineSystem*, kSystemOrderCount> systems_{};
    std::array<std::unique_ptr<EngineSystem>, kSystemOrderCount> owned_{};
    /// Calls `call` on every system in slot order. A system that joins during the walk waits for
    /// the next walk; one that leaves during it is not called after leaving.
    template <typename F>
    void ForEachSystem(F&& call) {
        const std::array<EngineSystem*, kSystemOrderCount> walk = systems_;
        for (size_t i = 0; i < walk.size(); ++i)
            if (walk[i] && systems_[i] == walk[i]) call(walk[i]);
    }
    std::vector<Ref<Component>> snapshot_;
    std::vector<std::pair<int, uint32_t>> lateOrder_;
    uint64_t startsRun_ = 0;
    RoutineScheduler routines_;
    FixedStepClock clock_;
    FrameTimings timings_;
    float alpha_ = 0.0f;
    int activeScene_ = 1;
    bool shuttingDown_ = false;
};

/// First live object of type T in the scene (active ones unless asked).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    for (GameObject* root : e->roots()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

/// Every live object of type T, in hierarchy order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine* e = Engine::current();
    if (!e) return out;
    for (GameObject* root : e->roots()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

/// First active game object with this name at any depth, or null.
GameObject* FindGameObject(std::string_view name);

}  // namespace engine
