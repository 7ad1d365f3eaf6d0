#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider of `radius` around `center`; the radius scales with the largest world scale axis.
class SphereCollider : public Collider {
    PC_COMPONENT(SphereCollider)
public:
    /// Centre in local space.
    Vector3 center() const { return center_; }
    void center(const Vector3& value);
    /// Radius in local units (before scale).
    float radius() const { return radius_; }
    void radius(float value);

    /// Serialised fields: isTrigger, center, radius.
    void Reflect(Visitor& v);

    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float Volume(const Vector3& lossyScale) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
