/*
 * Builds, grows and queries an axis-aligned box stored as center and half size. Changes that start
 * from corners go through SetMinMax, which turns them back into the stored form, and the queries
 * derive both corners afresh from it. Point distance rests on ClosestPoint, and the ray test that
 * returns only a bool rests on the one that also gives a distance.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents_ = (max - min) * 0.5f;
    center_ = min + extents_;
}

void Bounds::Encapsulate(const Vector3& point) {
    // A box from -1 to 1 on x that takes in x = 3 becomes -1 to 3, so its center moves to 1 and
    // its extent grows to 2.
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners are enough, because they carry the lowest and highest value of each
    // axis.
    Encapsulate(bounds.center_ - bounds.extents_);
    Encapsulate(bounds.center_ + bounds.extents_);
}

void Bounds::Expand(float amount) {
    Expand(Vector3{amount, amount, amount});
}

void Bounds::Expand(const Vector3& amount) {
    // The center stays put, so an amount of 2 moves each face out by 1; a negative amount shrinks
    // the box.
    extents_ += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 lo = min(), hi = max();
    const Vector3 otherLo = bounds.min(), otherHi = bounds.max();
    // The boxes are apart as soon as one axis shows a gap, so all three must overlap.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box between the latest entry and the earliest exit.
    const Vector3 lo = min(), hi = max();
    const Vector3& o = ray.origin();
    const Vector3& d = ray.direction();
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, and dividing by 0 could give
        // NaN. It misses if it starts outside the slab; otherwise the axis sets no limit.
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        // A negative direction meets the high face first: from 3 going by -1 towards a box from -1
        // to 1, t0 is 4 and t1 is 2, so they are swapped.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    // The whole crossing lies behind the origin. As on the other misses, distance is left
    // unwritten.
    if (exit < 0.0f) return false;
    distance = enter;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    return out << "Center: " << bounds.center() << ", Extents: " << bounds.extents();
}

}  // namespace engine
