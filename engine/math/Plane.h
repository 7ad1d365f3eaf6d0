#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An infinite plane: the points p with Dot(normal, p) + distance == 0. The normal is unit
/// length and points to the plane's positive side.
class Plane {
public:
    /// A degenerate plane (zero normal) at the origin.
    Plane() = default;
    /// Plane through inPoint facing inNormal (normalised).
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    /// Plane facing inNormal (normalised) at signed distance d from the origin along -normal.
    Plane(const Vector3& inNormal, float d);
    /// Plane through a, b, c; the normal is Cross(b - a, c - a) normalised (clockwise winding
    /// seen from the positive side, as left-handed axes make it).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    /// Unit normal toward the positive side.
    const Vector3& normal() const { return normal_; }
    void normal(const Vector3& value) { normal_ = value; }
    /// Signed distance term: Dot(normal, p) + distance == 0 on the plane.
    float distance() const { return distance_; }
    void distance(float value) { distance_ = value; }

    /// Re-aims the plane through inPoint facing inNormal (normalised).
    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    /// Re-aims the plane through three points (winding as the constructor).
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);

    /// Signed distance: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
    /// True when point is strictly on the positive side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    /// True when both points are on the same side (points on the plane count as negative).
    bool SameSide(const Vector3& a, const Vector3& b) const;
    /// The point of the plane nearest to point.
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal_ * GetDistanceToPoint(point);
    }
    /// Intersects the plane with the ray's line. enter is the distance along the ray to the
    /// crossing: true when it is ahead (enter > 0); false with a negative enter when the crossing
    /// is behind the origin; false with enter = 0 when the ray is parallel to the plane.
    bool Raycast(const Ray& ray, float& enter) const;

    /// Turns the plane to face the other way (same points).
    void Flip() {
        normal_ = -normal_;
        distance_ = -distance_;
    }
    /// This plane facing the other way.
    Plane flipped() const { return Plane(-normal_, -distance_); }
    /// Moves the plane by translation (world space).
    void Translate(const Vector3& translation) { distance_ -= Vector3::Dot(normal_, translation); }
    /// plane moved by translation.
    static Plane Translate(Plane plane, const Vector3& translation) {
        plane.Translate(translation);
        return plane;
    }

private:
    Vector3 normal_;
    float distance_ = 0;
};

}  // namespace engine
