#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;

/// Base of everything attached to a game object. Callbacks follow the usual order:
/// Awake (when the object is first active), OnEnable, Start (before the first Update),
/// FixedUpdate / Update / LateUpdate / LatePhase each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    const std::string& name() const override;
    void name(const std::string& value) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// True when the object is active in the hierarchy and the component enabled.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Runs `routine` on this component up to its first wait; returns an empty handle
    /// (and logs) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Name this component's type has in data (the registered name, else a compiler name).
    virtual std::string_view TypeName() const;

    // Engine callbacks; every one is optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Runs after every LateUpdate of the frame, in ascending LatePhaseOrder().
    virtual void LatePhase() {}
    virtual int LatePhaseOrder() const { return 0; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    /// Whether this component takes part in callbacks (Behaviour overrides it).
    bool componentEnabled() const { return enabled_; }

    // Lifecycle bookkeeping, read by the engine and tests.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }

protected:
    Component() = default;
    /// Switches the enabled state with OnEnable/OnDisable as needed (Behaviour uses it).
    void SetEnabledInternal(bool value);
    bool enabled_ = true;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool ticked_ = false;  // in the engine's per-frame list
};

/// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void enabled(bool value) { SetEnabledInternal(value); }
};

/// The usual base of game scripts.
class GameBehaviour : public Behaviour {};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
