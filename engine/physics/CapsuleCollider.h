#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: a cylinder with hemispherical ends along local axis `direction`
/// (0 = x, 1 = y, 2 = z); `height` is the full length including both caps.
class CapsuleCollider : public Collider {
    PC_COMPONENT(CapsuleCollider)
public:
    /// Centre in local space.
    Vector3 center() const { return center_; }
    void center(const Vector3& value);
    /// Radius in local units; scales with the larger of the two cross axes.
    float radius() const { return radius_; }
    void radius(float value);
    /// Full length along the axis (at least twice the radius), local units.
    float height() const { return height_; }
    void height(float value);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void direction(int value);

    /// Serialised fields: isTrigger, center, radius, height, direction.
    void Reflect(Visitor& v);

    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float Volume(const Vector3& lossyScale) const override;

private:
    /// World radius and world half-length of the cylinder part for a scale.
    void ScaledDimensions(const Vector3& lossyScale, float& radius, float& halfHeight) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
