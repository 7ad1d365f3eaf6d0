#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

/// An axis-aligned box given by its center and extents (half its size).
class Bounds {
public:
    /// An empty box at the origin.
    Bounds() = default;
    /// Box around center with the full size given.
    Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

    /// Centre of the box.
    const Vector3& center() const { return center_; }
    void center(const Vector3& value) { center_ = value; }
    /// Half the size.
    const Vector3& extents() const { return extents_; }
    void extents(const Vector3& value) { extents_ = value; }
    /// Full size (twice the extents).
    Vector3 size() const { return extents_ * 2.0f; }
    void size(const Vector3& value) { extents_ = value * 0.5f; }
    /// The minimal corner.
    Vector3 min() const { return center_ - extents_; }
    /// Moves the minimal corner, keeping max.
    void min(const Vector3& value) { SetMinMax(value, max()); }
    /// The maximal corner.
    Vector3 max() const { return center_ + extents_; }
    /// Moves the maximal corner, keeping min.
    void max(const Vector3& value) { SetMinMax(min(), value); }

    /// Sets the box from its two corners.
    void SetMinMax(const Vector3& min, const Vector3& max);
    /// Grows the box to hold point.
    void Encapsulate(const Vector3& point);
    /// Grows the box to hold bounds.
    void Encapsulate(const Bounds& bounds);
    /// Grows the size by amount on every axis (extents by half of it).
    void Expand(float amount);
    /// Grows the size by amount per axis.
    void Expand(const Vector3& amount);
    /// True when point is inside or on the surface.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& bounds) const;
    /// The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Squared distance from point to the box (0 inside).
    float SqrDistance(const Vector3& point) const;
    /// True when the ray hits the box.
    bool IntersectRay(const Ray& ray) const;
    /// True when the ray hits the box; distance is where it enters along the ray, negative when
    /// the origin is inside (the entry lies behind).
    bool IntersectRay(const Ray& ray, float& distance) const;

private:
    Vector3 center_;
    Vector3 extents_;
};

/// Center and extents compared with Vector3's approximate ==.
inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center() == b.center() && a.extents() == b.extents();
}
/// Negation of ==.
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

/// Writes "Center: (...), Extents: (...)".
std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

}  // namespace engine
