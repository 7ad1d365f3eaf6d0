#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

/// Reference frame of a TransformDirection-like call.
enum class Space { World, Self };

/// Position, rotation and scale of a game object, relative to its parent, with the
/// ordered list of its children. World values are cached and recomputed lazily.
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(const Vector3& value);
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& value);
    Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& value);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(const Vector3& value) { localRotation(Quaternion::Euler(value)); }

    // World pose.
    Vector3 position() const;
    void position(const Vector3& value);
    Quaternion rotation() const;
    void rotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(const Vector3& value) { rotation(Quaternion::Euler(value)); }
    /// World scale as well as a scale vector can express it (exact without skew).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    void forward(const Vector3& value) { rotation(Quaternion::LookRotation(value)); }
    Vector3 right() const { return rotation() * Vector3::right; }
    void right(const Vector3& value) { rotation(Quaternion::FromToRotation(Vector3::right, value)); }
    Vector3 up() const { return rotation() * Vector3::up; }
    void up(const Vector3& value) { rotation(Quaternion::FromToRotation(Vector3::up, value)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Rotates a direction (no scale).
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// Rotates and scales a vector (no translation).
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void parent(Transform* value) { SetParent(value, true); }
    /// Moves under `newParent` (null: root); keeps the world pose when asked, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a "/"-separated path of names (direct children first).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    /// Set whenever the pose changes; cleared by whoever reads it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Recompute() const;

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Matrix4x4 world_ = Matrix4x4::identity;
    mutable Quaternion worldRotation_ = Quaternion::identity;
};

}  // namespace engine
