#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: `size` (full edge lengths, local space) around `center`, scaled by the object's
/// world scale. Resizing at run time rebuilds the shape before the next step.
class BoxCollider : public Collider {
    PC_COMPONENT(BoxCollider)
public:
    /// Centre of the box in local space.
    Vector3 center() const { return center_; }
    void center(const Vector3& value);
    /// Edge lengths in local space (before scale).
    Vector3 size() const { return size_; }
    void size(const Vector3& value);

    /// Serialised fields: isTrigger, center, size.
    void Reflect(Visitor& v);

    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float Volume(const Vector3& lossyScale) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
