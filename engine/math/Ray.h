#pragma once

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

/// A half line: an origin and a unit direction (world space unless stated).
class Ray {
public:
    /// A ray at the origin with no direction.
    Ray() = default;
    /// The direction is normalised (zero stays zero).
    Ray(const Vector3& origin, const Vector3& direction)
        : origin_(origin), direction_(direction.normalized()) {}

    /// Where the ray starts.
    const Vector3& origin() const { return origin_; }
    void origin(const Vector3& value) { origin_ = value; }
    /// Unit length (or zero for a default ray).
    const Vector3& direction() const { return direction_; }
    void direction(const Vector3& value) { direction_ = value.normalized(); }

    /// The point distance units along the ray.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

/// Writes "Origin: (x, y, z), Dir: (x, y, z)".
std::ostream& operator<<(std::ostream& out, const Ray& ray);

}  // namespace engine
