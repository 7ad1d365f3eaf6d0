/*
 * Supplies geometry helpers: points on circles, per-component vector operations, nearest points,
 * distances and intersections, and setting a world scale. Both circle builders take their angles
 * from one shared function, so offset, direction and closing behave alike in 2D and 3D. Angles
 * come in as degrees and become radians just before the trigonometry. Nothing is kept between
 * calls.
 */
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "game/geometry/mathlib/MyLib.h"

#include <cmath>

using engine::GameObject;
using engine::Mathf;
using engine::Plane;
using engine::Quaternion;
using engine::Random;
using engine::Ray;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The game's own degree-to-radian factor.
constexpr float kDegToRad = 0.017453292f;

// Angle of point n of a circle of count points (see GetCirclePoints).
float CircleAngle(int n, int count, float offset, bool revert, bool loop) {
    const float s = revert ? -1.0f : 1.0f;
    // Looping spreads the full turn over count - 1 steps, so the last point lands on the first: 5
    // points step by 90 degrees and end at 360, while without it they step by 72 and end at 288.
    const int l = loop ? 1 : 0;
    return offset + s * static_cast<float>(n) * 360.0f / static_cast<float>(count - l);
}

}  // namespace

Vector2 MyLib::AngleToPosition(float Angle, float Radius) {
    const float radians = Angle * kDegToRad;
    return {std::cos(radians) * Radius, std::sin(radians) * Radius};
}

std::vector<Vector2> MyLib::GetCirclePoints(float Radius, int PointsCount, float offset, bool revert,
                                            bool Loop) {
    std::vector<Vector2> points;
    for (int n = 0; n < PointsCount; ++n)
        points.push_back(AngleToPosition(CircleAngle(n, PointsCount, offset, revert, Loop), Radius));
    return points;
}

std::vector<Vector3> MyLib::GetCirclePoints(float radius, int pointsCount, const Vector3& direction,
                                            float offset, bool revert, bool Loop) {
    // The circle is built in the XY plane, then turned so that its axis, local z, points along
    // direction.
    const Quaternion look = Quaternion::LookRotation(direction, Vector3::up);
    std::vector<Vector3> points;
    for (int n = 0; n < pointsCount; ++n) {
        const float radians = CircleAngle(n, pointsCount, offset, revert, Loop) * kDegToRad;
        points.push_back(look * Vector3{std::cos(radians) * radius, std::sin(radians) * radius, 0.0f});
    }
    return points;
}

Vector3 MyLib::RandomVector3(float min, float max) {
    Vector3 v;
    // Each axis is drawn on its own, so results fill a cube, not a sphere.
    v.x = Random::Range(min, max);
    v.y = Random::Range(min, max);
    v.z = Random::Range(min, max);
    return v;
}

Vector3 MyLib::ClampVector(const Vector3& value, const Vector3& min, const Vector3& max) {
    return {Mathf::Clamp(value.x, min.x, max.x), Mathf::Clamp(value.y, min.y, max.y),
            Mathf::Clamp(value.z, min.z, max.z)};
}

Vector3 MyLib::Inverse(const Vector3& vector) {
    return {1.0f / vector.x, 1.0f / vector.y, 1.0f / vector.z};
}

Vector3 MyLib::NearestPointOnLine(const Vector3& linePoint1, const Vector3& linePoint2, const Vector3& point,
                                  bool clamped) {
    const Vector3 segment = linePoint2 - linePoint1;
    const Vector3 dir = segment.normalized();
    float d = Vector3::Dot(point - linePoint1, dir);
    // dir has unit length, so d is a distance from linePoint1. On a segment of length 10, a
    // projection at 14 is pulled back to 10, the second end point.
    if (clamped) d = Mathf::Clamp(d, 0.0f, segment.magnitude());
    return linePoint1 + dir * d;
}

float MyLib::DistanceToRay(const Vector3& point, const Ray& ray) {
    // With a unit direction, the cross product's length is the perpendicular distance. It measures
    // to the whole line, including the part behind the origin.
    return Vector3::Cross(ray.direction(), point - ray.origin()).magnitude();
}

Vector3 MyLib::PlaneRayIntersection(const Plane& plane, const Ray& ray) {
    float enter = 0.0f;
    plane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

void MyLib::planePlaneIntersection(Vector3& linePoint, Vector3& lineVec, const GameObject* plane1,
                                   const GameObject* plane2) {
    linePoint = Vector3::zero;
    lineVec = Vector3::zero;
    const Vector3 n1 = plane1->transform()->up();
    const Vector3 n2 = plane2->transform()->up();
    const Vector3 p1 = plane1->transform()->position();
    const Vector3 p2 = plane2->transform()->position();

    lineVec = Vector3::Cross(n1, n2);
    // A direction inside plane 2, across the line; walking it from p2 reaches plane 1.
    const Vector3 ldir = Vector3::Cross(n2, lineVec);
    const float den = Vector3::Dot(n1, ldir);
    // For unit normals den is the squared sine of the angle between the planes, so near-parallel
    // planes skip the division and leave linePoint at zero.
    if (Mathf::Abs(den) > 1e-6f) {
        const float t = Vector3::Dot(n1, p1 - p2) / den;
        linePoint = p2 + ldir * t;
    }
}

void MyLib::SetLossyScale(Transform* transform, const Vector3& lossyScale) {
    const Vector3 local = transform->localScale();
    const Vector3 world = transform->lossyScale();
    // local / world cancels the scale inherited from the parents: local 2, world 6 and a wanted 3
    // give 2 / 6 * 3 = 1, which a parent scale of 3 turns into 3.
    transform->localScale({local.x * (1.0f / world.x) * lossyScale.x,
                           local.y * (1.0f / world.y) * lossyScale.y,
                           local.z * (1.0f / world.z) * lossyScale.z});
}
