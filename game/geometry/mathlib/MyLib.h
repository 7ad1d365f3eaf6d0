#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/geometry/mathlib/GizmoLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimationCurve;
class Bounds;
class Collider;
class Mesh;
class Plane;
class Ray;
class RectTransform;
class Rigidbody;
class Texture2D;
class Transform;
}  // namespace engine

/// The game's shared toolbox of stateless helpers: angles and rotations, interpolation and
/// curves, vectors, planes and rays, 2D triangles, colours, randomness, numbers, lists, the
/// list storage of the preference store, mesh merging, scene queries and debug drawing. Angles are
/// in degrees.
class MyLib {
public:
    MyLib() = delete;

    // --- Interpolation and curves (MyLibCurves.cpp) ---

    /// Maps x from X1..X2 onto Y1..Y2, clamped to the range; Y1 when X1 == X2.
    static float MyLerp(float X1, float X2, float Y1, float Y2, float x);
    /// Evaluates curve after mapping X from X1..X2 onto the curve's key time span (no clamping);
    /// 0 for a curve with fewer than 2 keys.
    static float Evaluate(const engine::AnimationCurve& curve, float X, float X1, float X2);
    /// As Evaluate(curve, X, X1, X2), then maps the curve's key value span onto Y1..Y2.
    static float Evaluate(const engine::AnimationCurve& curve, float X, float X1, float X2, float Y1,
                          float Y2);

    // --- Angles and rotations (MyLibAngles.cpp) ---

    /// Wraps an angle into 0..360 (360 itself reads back as 0).
    static float NormalizeAngle360(float angle);
    /// Wraps an angle into -180..180, with 180 kept as 180.
    static float NormalizeAngle180(float angle);
    /// Shortest signed difference from current to target, per Euler axis.
    static engine::Vector3 DeltaAngle(const engine::Vector3& current, const engine::Vector3& target);
    /// Clamps angle onto the circular arc min..max (which may cross 0); outside it, the nearer
    /// end (max on a tie). A negative angle gets its result in -180..180.
    static float ClampAngle(float angle, float min, float max);
    /// The rotation that takes start to end: inverse(start) * end.
    static engine::Quaternion FromToRotation(const engine::Quaternion& start, const engine::Quaternion& end);
    /// Turns transform by the smallest rotation that points its forward at worldPosition.
    static void MyLookAt(engine::Transform* transform, const engine::Vector3& worldPosition);
    /// Turns transform by the smallest rotation that points its local lookAxis at worldPosition.
    static void MyLookAt(engine::Transform* transform, const engine::Vector3& worldPosition,
                         const engine::Vector3& lookAxis);
    /// Turns rigidbody towards targetRotation with a PID torque applied as an angular acceleration;
    /// integral is the caller's accumulator (radians times seconds), updated in place (MyLibPID.cpp).
    static void DoRotationPID(const engine::Quaternion& targetRotation, engine::Rigidbody* rigidbody,
                              engine::Vector3& integral, float kp, float ki, float kd);
    /// DoRotationPID towards the rotation of the Euler angles targetEulerAngles (degrees).
    static void DoRotationPID(const engine::Vector3& targetEulerAngles, engine::Rigidbody* rigidbody,
                              engine::Vector3& integral, float kp, float ki, float kd);

    // --- Vectors, planes and rays (MyLibVectors.cpp) ---

    /// The 2D point at Angle degrees on a circle of Radius round the origin.
    static engine::Vector2 AngleToPosition(float Angle, float Radius);
    /// PointsCount points evenly spaced on a circle; with Loop the last repeats the first.
    static std::vector<engine::Vector2> GetCirclePoints(float Radius, int PointsCount, float offset = 0,
                                                        bool revert = false, bool Loop = false);
    /// The same circle in 3D, in the plane perpendicular to direction (world up as the up hint).
    static std::vector<engine::Vector3> GetCirclePoints(float radius, int pointsCount,
                                                        const engine::Vector3& direction, float offset = 0,
                                                        bool revert = false, bool Loop = false);
    /// A vector whose components are drawn one by one (x, y, z) from min..max.
    static engine::Vector3 RandomVector3(float min, float max);
    /// Component-wise clamp.
    static engine::Vector3 ClampVector(const engine::Vector3& value, const engine::Vector3& min,
                                       const engine::Vector3& max);
    /// Component-wise reciprocal; a zero component gives an infinity.
    static engine::Vector3 Inverse(const engine::Vector3& vector);
    /// The point of the line through linePoint1 and linePoint2 nearest to point; with clamped,
    /// kept on the segment.
    static engine::Vector3 NearestPointOnLine(const engine::Vector3& linePoint1,
                                              const engine::Vector3& linePoint2, const engine::Vector3& point,
                                              bool clamped = false);
    /// Distance from point to the ray's line (the ray's direction is unit length).
    static float DistanceToRay(const engine::Vector3& point, const engine::Ray& ray);
    /// Where ray meets plane (the ray's origin when they are parallel; behind it when the plane is
    /// behind).
    static engine::Vector3 PlaneRayIntersection(const engine::Plane& plane, const engine::Ray& ray);
    /// Line where two planes meet; each plane is a scene object (normal: its up, point: its
    /// position). linePoint stays zero when the planes are parallel.
    static void planePlaneIntersection(engine::Vector3& linePoint, engine::Vector3& lineVec,
                                       const engine::GameObject* plane1, const engine::GameObject* plane2);
    /// Sets transform's local scale so that its world scale becomes lossyScale.
    static void SetLossyScale(engine::Transform* transform, const engine::Vector3& lossyScale);
    /// Mean world position of the bodies (an empty list is outside the contract: zero).
    static engine::Vector3 GetAverageCenter(const std::vector<engine::Rigidbody*>& Objects);
    /// Bounds in the collider's own space: box centre and size; capsule (2r, h + 2r, 2r) whatever its
    /// axis; sphere 2r on every axis; mesh collider its mesh's bounds; anything else zero.
    static engine::Bounds GetColliderLocalBounds(const engine::Collider* collider);
    /// Ignores (or stops ignoring) collisions between every pair of the colliders.
    static void IgnoreCollision(const std::vector<engine::Collider*>& colliders, bool ignore = true);

    // --- 2D triangles (MyLibTriangles.cpp) ---

    /// True when P lies inside triangle ABC wound clockwise (y up); edges and vertices count.
    static bool IsInTriangle(const engine::Vector2& P, const engine::Vector2& A, const engine::Vector2& B,
                             const engine::Vector2& C);
    /// Appends the triangle A, B, C (C, B, A when flip) to an index list.
    static void AddTriangle(std::vector<int>& triangles, int A, int B, int C, bool flip);

    // --- Colours (MyLibColors.cpp) ---

    /// True when every channel of C2 is within tolerance of C1's (inclusive).
    static bool IsSameColor(const engine::Color& C1, const engine::Color& C2, float tolerance);
    /// The dominant colours of a texture, most frequent first: texels sampled on a grid whose
    /// spacing is precisionTolerance of the smaller side, grouped when every channel is within
    /// tolerance of a group's running mean. Sampling stops once more than maxColorCount groups
    /// have been found.
    static std::vector<engine::Color> GetMainColors(const engine::Texture2D& texture, float tolerance,
                                                    float precisionTolerance = 0.01f,
                                                    int maxColorCount = 100);

    // --- Random (MyLibRandom.cpp) ---

    /// True with probability Probability_True.
    static bool RandomBoolean(float Probability_True);
    /// True with probability one half.
    static bool RandomBoolean();
    /// A uniform int in min..max-1 other than exclude.
    static int RandomIntWithout(int min, int max, int exclude);
    /// A random string of minCharAmount..maxCharAmount-1 characters picked from glyphs.
    static std::string RandomString(int minCharAmount, int maxCharAmount,
                                    const std::string& glyphs = "abcdefghijklmnopqrstuvwxyz0123456789");

    // --- Numbers, lists and small helpers (MyLibMisc.cpp) ---

    /// Formats a non-negative number with NbrChiffresApresVirgule decimals, Virgule as the decimal
    /// mark and Separateur between groups of three digits ("1 234,5").
    static std::string NormalizeNumber(float Nombre, int NbrChiffresApresVirgule, std::string_view Virgule,
                                       std::string_view Separateur);
    /// Largest element of a non-empty list.
    static int MaxOfList(const std::vector<int>& InputList);
    /// Largest element of a non-empty list.
    static float MaxOfList(const std::vector<float>& InputList);
    /// True when Nbr is even.
    static bool IsPair(int Nbr);
    /// True when a and b are at most tolerance apart.
    static bool IsApproximativelyEqual(float a, float b, float tolerance);
    /// Nonzero reads as true (booleans kept in the preference store).
    static bool IntToBool(int Value);
    /// true as 1, false as 0.
    static int BoolToInt(bool Value);
    /// index wrapped into 0..size-1, for either sign.
    static int LoopIndex(int index, int size);
    /// Exchanges two ints.
    static void Swap(int& a, int& b);
    /// True when obj's layer bit is set in layerMask.
    static bool IsInLayerMask(const engine::GameObject* obj, int layerMask);

    // --- Screen interface (MyLibUi.cpp) ---

    /// The pointer mapped into EspaceLocal's rect size, centred: (0, 0) at the middle of the
    /// screen, ±half the rect's width and height at its edges; zero (logged once) without a rect.
    static engine::Vector2 GetLocalMousePos(const engine::RectTransform* EspaceLocal);

    // --- Meshes (MyLibMesh.cpp) ---

    /// One mesh holding every vertex position of meshToCombine in order; its sub-mesh k holds the
    /// triangles of each input's sub-mesh k, re-indexed into the combined vertex list. Normals,
    /// uv and colours are not carried; bounds are recomputed. Null entries are skipped.
    static engine::Mesh CombineMesh(const std::vector<const engine::Mesh*>& meshToCombine);

    // --- Debug drawing (MyLibGizmos.cpp) ---
    // Nothing is drawn here: each helper returns its world-space line segments and hands them to
    // GizmoLines::main(), which keeps them while a debug renderer has it enabled.

    /// An arrow from start to start + direction with a two-barbed head at the tip, each barb
    /// arrowHeadLength long and arrowHeadAngle degrees off the shaft; doubled adds a head at
    /// start pointing back.
    static GizmoLines::Segments DrawGizmoArrow(const engine::Vector3& start, const engine::Vector3& direction,
                                               bool doubled = false, float arrowHeadLength = 0.2f,
                                               float arrowHeadAngle = 20.0f);
    /// The 12 edges of a box of the given center and size in transform's local space (world
    /// space without a transform).
    static GizmoLines::Segments DrawGizmoLocalWireCube(const engine::Vector3& center,
                                                       const engine::Vector3& size,
                                                       const engine::Transform* transform);
    /// A closed circle round center in the plane perpendicular to direction, through
    /// resolution points (the last repeating the first).
    static GizmoLines::Segments DrawGizmoCircle(const engine::Vector3& center, float radius,
                                                const engine::Vector3& direction, int resolution = 100);
    /// A size.x by size.y rectangle of plane centred on the point of the plane nearest position,
    /// and with drawNormal the plane's unit normal from that point.
    static GizmoLines::Segments DrawGizmoPlane(const engine::Plane& plane, const engine::Vector3& position,
                                               const engine::Vector2& size, bool drawNormal = true);

    // --- Scene queries ---

    /// The component T of every active scene object that has one, in hierarchy order.
    template <typename T>
    static std::vector<T*> GetComponentsInScene();

    // --- Lists in the preference store (MyLibPrefs.cpp) ---

    /// Stores a list of ints under the key prefix Key: Key + "count", then Key + "0", Key + "1"...
    static void PlayerPrefs_SetList(std::string_view Key, const std::vector<int>& InputList);
    /// Reads the list stored under the key prefix Key (empty when never written).
    static std::vector<int> PlayerPrefs_GetList(std::string_view Key);
    /// Appends _Value to the stored "ScoreHistory", dropping the oldest entry once when the list
    /// grows past _HistoryMaxLenght.
    static void AddInScoreHistory(int _Value, int _HistoryMaxLenght);

private:
    friend struct MyLibTestAccess;

    /// Ear-clipping triangulation of a simple polygon wound clockwise (y up); returns indices
    /// into shape, or the triangles found so far when no further ear can be clipped.
    static std::vector<int> TriangulatePolylon(const std::vector<engine::Vector2>& shape, bool flip = false);
};

template <typename T>
std::vector<T*> MyLib::GetComponentsInScene() {
    std::vector<T*> found;
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return found;
    std::vector<engine::GameObject*> objects;
    for (engine::GameObject* root : engine->roots())
        root->CollectSubtree(objects, false);
    for (engine::GameObject* object : objects)
        if (T* component = object->GetComponent<T>()) found.push_back(component);
    return found;
}
