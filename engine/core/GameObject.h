#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Transform;

/// A named node of the scene: always has a Transform, owns its components, and can be
/// switched active or inactive (with its whole subtree).
class GameObject final : public Object {
public:
    /// Makes a new active root object in the current scene.
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void name(const std::string& value) override { name_ = value; }
    const std::string& tag() const { return tag_; }
    void tag(const std::string& value) { tag_ = value; }
    bool CompareTag(std::string_view value) const { return tag_ == value; }
    int layer() const { return layer_; }
    void layer(int value) { layer_ = value; }

    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object; OnEnable/OnDisable (and a first Awake) follow.
    void SetActive(bool value);

    /// Adds a component of type T (Awake and OnEnable run at once when the object is active).
    template <typename T, typename... CtorArgs>
    T* AddComponent(CtorArgs&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto owned = std::make_unique<T>(std::forward<CtorArgs>(args)...);
        T* raw = owned.get();
        AddComponentOwned(std::move(owned));
        return raw;
    }
    /// Adds an already made component (loaders, Instantiate); `wake` false delays Awake
    /// until the caller runs it (used while a whole hierarchy is being built).
    Component* AddComponentOwned(std::unique_ptr<Component> component, bool wake = true);

    /// First component that is a T, or null. The answer is remembered per type until the
    /// object's component list changes, so a lookup repeated every frame is a short scan of
    /// pointers instead of a walk of the type hierarchy per component.
    template <typename T>
    T* GetComponent() const {
        const void* key = &LookupKey<std::remove_cv_t<T>>::key;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        lookups_.push_back({key, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (!GetComponent<T>()) return out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant (depth first); inactive ones only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<GameObject*> objects;
        CollectSubtree(objects, includeInactive);
        for (GameObject* go : objects)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<GameObject*> objects;
        CollectSubtree(objects, includeInactive);
        std::vector<T*> out;
        for (GameObject* go : objects) {
            if (!go->GetComponent<T>()) continue;
            for (const auto& c : go->components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// First T on this object or an ancestor.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->parentObject()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (!go->GetComponent<T>()) continue;
            for (const auto& c : go->components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;

    /// This object and its descendants in depth-first pre-order.
    void CollectSubtree(std::vector<GameObject*>& out, bool includeInactive = true) const;

    /// Scene the object belongs to (0: kept across loads, otherwise the loaded scene's number).
    int sceneHandle() const { return sceneHandle_; }

private:
    /// One distinct address per queried type (no RTTI strings involved).
    template <typename T>
    struct LookupKey {
        static constexpr char key = 0;
    };
    /// A remembered GetComponent answer; `found` is the T* (null when there is none).
    struct Lookup {
        const void* key;
        void* found;
    };
    /// Forgets every remembered lookup; called whenever `components_` changes.
    void ForgetLookups() const { lookups_.clear(); }

    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit GameObject(const std::string& name);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    int sceneHandle_ = 1;
    size_t engineIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
};

}  // namespace engine
