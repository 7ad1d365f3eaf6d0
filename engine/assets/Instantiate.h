#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <type_traits>

namespace engine {

class GameObject;
class Prefab;
class Transform;

/// Deep copy of `original` and its children with every registered component and every
/// reflected field. References to objects or components inside the copied hierarchy point at
/// their copies; references outside it are kept; assets are shared. The copy's root is named
/// "<name>(Clone)" and keeps the original's active flag; its active part wakes (Awake, OnEnable)
/// once it is complete. Without a parent the copy is a root at the original's world pose;
/// with one, it sits under `parent` with the original's local pose. Null (logged) for a null
/// original or without a running engine.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
/// As above, then puts the copy's root at a world position and rotation.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Builds the prefab (named "<name>(Clone)"), under `parent` with the file's local pose.
GameObject* Instantiate(const Asset<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Asset<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace detail {
/// Copies `original`'s game object and returns the copy of `original` itself.
Component* InstantiateComponent(Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation);
}  // namespace detail

/// Copies the component's game object (see Instantiate) and returns the matching component of
/// the copy.
template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent, nullptr, nullptr));
}

template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent, &position, &rotation));
}

}  // namespace engine
