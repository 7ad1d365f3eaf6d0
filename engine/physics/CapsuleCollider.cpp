/*
 * Keeps a capsule's centre, radius, height and axis and turns them into a Bullet shape and a
 * volume for a given world scale. Both results come from ScaledDimensions, so shape and mass share
 * agree. The setters only mark the shape dirty; they never build one.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::center(const Vector3& value) {
    if (value.x == center_.x && value.y == center_.y && value.z == center_.z) return;
    center_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::radius(float value) {
    if (value == radius_) return;
    radius_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::height(float value) {
    if (value == height_) return;
    height_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::direction(int value) {
    direction_ = std::clamp(value, 0, 2);
    MarkShapeDirty();
}

void CapsuleCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
    // Visited data may hold any integer, and ScaledDimensions indexes the scale vector with this
    // value.
    direction_ = std::clamp(direction_, 0, 2);
}

// With radius 0.5, height 2, direction 1 and scale (1, 2, 3), across is 3, radius 1.5, full 4 and
// halfHeight 0.5. A height under two radii gives halfHeight 0, a sphere; the 1e-4 floor keeps the
// radius positive at zero scale.
void CapsuleCollider::ScaledDimensions(const Vector3& s, float& radius, float& halfHeight) const {
    const float along = std::fabs(s[direction_]);
    const float across = std::max(std::fabs(s[(direction_ + 1) % 3]), std::fabs(s[(direction_ + 2) % 3]));
    radius = std::max(std::fabs(radius_) * across, 1e-4f);
    const float full = std::max(std::fabs(height_) * along, 2.0f * radius);
    halfHeight = full * 0.5f - radius;
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& s) const {
    float radius = 0, halfHeight = 0;
    ScaledDimensions(s, radius, halfHeight);
    // Bullet's capsule height runs between the cap centres, so the caps are left out.
    switch (direction_) {
        case 0:
            return new btCapsuleShapeX(radius, 2.0f * halfHeight);
        case 2:
            return new btCapsuleShapeZ(radius, 2.0f * halfHeight);
        default:
            return new btCapsuleShape(radius, 2.0f * halfHeight);
    }
}

float CapsuleCollider::Volume(const Vector3& s) const {
    float radius = 0, halfHeight = 0;
    ScaledDimensions(s, radius, halfHeight);
    return Mathf::PI * radius * radius * (2.0f * halfHeight + 4.0f / 3.0f * radius);
}

}  // namespace engine
