#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <string>

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

/// A section template: either a template object of the scene or a prefab file, whose root
/// carries a Section. Converts implicitly from both, so paths and level data take either.
class SectionObject {
public:
    /// No template.
    SectionObject() = default;
    SectionObject(std::nullptr_t) {}
    /// A template object of the scene (usually kept inactive); none if null.
    SectionObject(engine::GameObject* object);
    /// A prefab file; none if it is not loaded.
    SectionObject(engine::Asset<engine::Prefab> prefab);

    /// True when there is a template to build from.
    explicit operator bool() const;
    /// The template's root name ("" for none).
    std::string name() const;
    /// The template object, or null (also for a prefab template).
    engine::GameObject* object() const { return object_.get(); }
    /// The prefab, or none (also for an object template).
    const engine::Asset<engine::Prefab>& prefab() const { return prefab_; }

    /// Builds a copy under `parent` with the template's local pose, awake if active; null for
    /// no template.
    engine::GameObject* Instantiate(engine::Transform* parent) const;

    /// The same template (same object, or same prefab file).
    bool operator==(const SectionObject& other) const;

private:
    engine::Ref<engine::GameObject> object_;
    engine::Asset<engine::Prefab> prefab_;
};
