/*
 * Keeps a plane as a normal and an offset, and answers side and ray queries from them. Whichever
 * way it is built, the normal is settled first because the offset from a point is a dot product
 * with it.
 */
#include "engine/math/Plane.h"

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

// d is not rescaled with the normal: (0, 2, 0) with d = -3 is the plane y = 3.
Plane::Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal_ = inNormal.normalized();
    distance_ = -Vector3::Dot(normal_, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal_ = Vector3::Cross(b - a, c - a).normalized();
    distance_ = -Vector3::Dot(normal_, a);
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), normal_);
    const float toPlane = -Vector3::Dot(ray.origin(), normal_) - distance_;
    // Against zero the tolerance is tiny, so nearly parallel rays still get a distance.
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace engine
