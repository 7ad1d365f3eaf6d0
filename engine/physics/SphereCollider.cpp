/*
 * Stores a local centre and radius and builds a Bullet sphere and a volume from them on request.
 * Both use the same scaled radius, so they agree in size.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(SphereCollider)

namespace {
// A sphere cannot stretch, so the largest absolute scale axis counts: radius 0.5 at scale (1, -3,
// 2) gives 1.5. The 1e-4 floor keeps a zero radius or scale from yielding a sphere of no size.
float ScaledRadius(float radius, const Vector3& s) {
    return std::max(std::fabs(radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))),
                    1e-4f);
}
}  // namespace

void SphereCollider::center(const Vector3& value) {
    if (value.x == center_.x && value.y == center_.y && value.z == center_.z) return;
    center_ = value;
    MarkShapeDirty();
}

void SphereCollider::radius(float value) {
    if (value == radius_) return;
    radius_ = value;
    MarkShapeDirty();
}

void SphereCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& s) const {
    return new btSphereShape(ScaledRadius(radius_, s));
}

float SphereCollider::Volume(const Vector3& s) const {
    const float r = ScaledRadius(radius_, s);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
