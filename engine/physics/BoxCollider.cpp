#include "engine/physics/BoxCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::center(const Vector3& value) {
    if (value.x == center_.x && value.y == center_.y && value.z == center_.z) return;
    center_ = value;
    MarkShapeDirty();
}

void BoxCollider::size(const Vector3& value) {
    if (value.x == size_.x && value.y == size_.y && value.z == size_.z) return;
    size_ = value;
    MarkShapeDirty();
}

void BoxCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("center", center_);
    v.Field("size", size_);
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& s) const {
    // Half extents in world units; a degenerate axis keeps a hair of thickness.
    const btVector3 half(std::max(std::fabs(size_.x * s.x) * 0.5f, 1e-4f),
                         std::max(std::fabs(size_.y * s.y) * 0.5f, 1e-4f),
                         std::max(std::fabs(size_.z * s.z) * 0.5f, 1e-4f));
    // The margin sits inside the box; keep it at a tenth of the thinnest half extent (at most 4 mm)
    // so thin boxes keep their size and corners.
    auto* box = new btBoxShape(half);
    const btScalar thinnest = std::min(half.x(), std::min(half.y(), half.z()));
    box->setMargin(std::min(btScalar(0.004), thinnest * btScalar(0.1)));
    return box;
}

float BoxCollider::Volume(const Vector3& s) const {
    return std::fabs(size_.x * s.x * size_.y * s.y * size_.z * s.z);
}

}  // namespace engine
