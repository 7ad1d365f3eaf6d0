// Cutting a mesh by a plane.
//
// Every triangle is classified by the sides of its corners (a corner exactly on the plane counts
// as negative). A triangle on one side is copied to that half; a crossed one has one corner alone
// on its side and is split into three triangles that keep its winding, plus one cut edge. The cut
// edges are chained into rings (SliceRings) and each ring, seen with the plane's normal turned to
// +z, is a clockwise outline that the ear clipper fills (a counter-clockwise ring inside one is a
// hole in it and is joined to it first, see SliceCaps); the cap triangles go to both halves with
// opposite windings and flat normals.
//
// A crossing is always interpolated from the edge's negative end to its positive end, so the two
// triangles sharing an edge compute the very same point and the halves stay watertight bit for bit.
#include "game/slicing/MeshSlicer.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Mesh.h"
#include "game/slicing/SliceCaps.h"
#include "game/slicing/SliceRings.h"

#include <algorithm>
#include <cmath>

using engine::Mesh;
using engine::Plane;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kMuteKey = "MeshSlicer_muteWarnings";
constexpr const char* kMissedWarning =
    "The cutting plane doesn't intersect with the Mesh. There is nothing to cut.";
constexpr const char* kImpossibleWarning = "This cut is impossible :/ (BUG)";
constexpr const char* kSlicedSuffix = "_sliced";

/// The vertices, UVs, normals and per-sub-mesh index lists of one half.
struct HalfMesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    std::vector<std::vector<int>> triangles;

    void Reserve(size_t triangleCount) {
        vertices.reserve(triangleCount * 3);
        uvs.reserve(triangleCount * 3);
        normals.reserve(triangleCount * 3);
    }
};

/// One corner as the cut reads it.
struct Corner {
    Vector3 position;
    Vector2 uv;
    Vector3 normal;
};

/// The state of one cut: both halves and the cut edges.
struct CutState {
    HalfMesh positive;
    HalfMesh negative;
    SliceRings rings;

    /// Writes a triangle to a half (true: positive) in sub-mesh subMesh, with three new vertices.
    void AddNewTriangle(bool side, int subMesh, const Corner& c1, const Corner& c2, const Corner& c3) {
        HalfMesh& half = side ? positive : negative;
        if (static_cast<int>(half.triangles.size()) <= subMesh)
            half.triangles.resize(static_cast<size_t>(subMesh) + 1);
        const int first = static_cast<int>(half.vertices.size());
        for (const Corner* c : {&c1, &c2, &c3}) {
            half.vertices.push_back(c->position);
            half.uvs.push_back(c->uv);
            half.normals.push_back(c->normal);
        }
        std::vector<int>& list = half.triangles[static_cast<size_t>(subMesh)];
        list.push_back(first);
        list.push_back(first + 1);
        list.push_back(first + 2);
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Why the mesh cannot be cut, or empty.
std::string CheckInput(const Mesh& mesh, const Plane& plane) {
    if (!Finite(plane.normal()) || !std::isfinite(plane.distance())) return "the plane is not finite";
    std::string problem = mesh.Validate();
    if (!problem.empty()) return problem;
    for (const Vector3& v : mesh.vertices())
        if (!Finite(v)) return "a vertex position is not finite";
    return {};
}

std::shared_ptr<Mesh> BuildMesh(HalfMesh& half, const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->vertices(std::move(half.vertices));
    mesh->uv(std::move(half.uvs));
    mesh->normals(std::move(half.normals));
    mesh->subMeshCount(static_cast<int>(half.triangles.size()));
    for (size_t s = 0; s < half.triangles.size(); ++s)
        mesh->SetTriangles(std::move(half.triangles[s]), static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::string MeshSlicer::SlicedName(const std::string& name) {
    if (name.find(kSlicedSuffix) != std::string::npos) return name;
    return name + kSlicedSuffix;
}

bool MeshSlicer::muteWarning() {
    return engine::PlayerPrefs::GetInt(kMuteKey, 0) != 0;
}

void MeshSlicer::muteWarning(bool value) {
    engine::PlayerPrefs::SetInt(kMuteKey, value ? 1 : 0);
}

float MeshSlicer::GetPlaneIntersectionRate(const Vector3& from, const Vector3& to, const Plane& plane) {
    const Vector3 edge = to - from;
    const float length = edge.magnitude();
    if (!(length > 0.0f)) return 0.0f;
    const engine::Ray ray(from, length > 1e-5f ? edge / length : Vector3::zero);
    float enter = 0.0f;
    plane.Raycast(ray, enter);
    return enter / length;
}

MeshSliceResult MeshSlicer::Cut(const Mesh& mesh, const Plane& plane, int newFacesSubMesh) {
    MeshSliceResult result;
    if (newFacesSubMesh < 0 || !CheckInput(mesh, plane).empty()) {
        result.outcome = MeshSliceOutcome::InvalidMesh;
        return result;
    }

    const std::vector<Vector3>& positions = mesh.vertices();
    const std::vector<Vector2>& uvs = mesh.uv();
    const std::vector<Vector3>& normals = mesh.normals();
    const bool hasUv = uvs.size() == positions.size();
    const bool hasNormals = normals.size() == positions.size();
    const Vector3 planeNormal = plane.normal();

    // Sides once per vertex: shared vertices are classified once, and a position always gets
    // the same side.
    std::vector<unsigned char> sides(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sides[i] = plane.GetDistanceToPoint(positions[i]) > 0.0f ? 1 : 0;

    // Triangles per half, to size the lists once: a split triangle gives its lone corner's side
    // one triangle and the other side two; each cut edge adds about one cap triangle per half.
    CutState state;
    size_t positiveCount = 0, negativeCount = 0, splitCount = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const int up = sides[static_cast<size_t>(indices[t])] +
                           sides[static_cast<size_t>(indices[t + 1])] +
                           sides[static_cast<size_t>(indices[t + 2])];
            positiveCount += up == 3 ? 1 : (up == 2 ? 2 : (up == 1 ? 1 : 0));
            negativeCount += up == 0 ? 1 : (up == 1 ? 2 : (up == 2 ? 1 : 0));
            splitCount += up == 1 || up == 2 ? 1 : 0;
        }
    }
    state.positive.Reserve(positiveCount + splitCount);
    state.negative.Reserve(negativeCount + splitCount);

    auto corner = [&](int index) {
        const size_t i = static_cast<size_t>(index);
        return Corner{positions[i], hasUv ? uvs[i] : Vector2::zero, hasNormals ? normals[i] : Vector3::zero};
    };
    // The crossing on the edge between a and b (on different sides), interpolated from the
    // negative end to the positive end.
    auto crossing = [&](const Corner& a, bool aPositive, const Corner& b) {
        const Corner& from = aPositive ? b : a;
        const Corner& to = aPositive ? a : b;
        float t = GetPlaneIntersectionRate(from.position, to.position, plane);
        // Clamped to the edge; a NaN (a plane whose normal overflows the products) becomes 0.
        t = t > 0.0f ? (t > 1.0f ? 1.0f : t) : 0.0f;
        return Corner{from.position + (to.position - from.position) * t, from.uv + (to.uv - from.uv) * t,
                      from.normal + (to.normal - from.normal) * t};
    };

    bool cut = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const int i[3] = {indices[t], indices[t + 1], indices[t + 2]};
            const bool side[3] = {sides[static_cast<size_t>(i[0])] != 0,
                                  sides[static_cast<size_t>(i[1])] != 0,
                                  sides[static_cast<size_t>(i[2])] != 0};
            const Corner c[3] = {corner(i[0]), corner(i[1]), corner(i[2])};
            if (side[0] == side[1] && side[1] == side[2]) {
                state.AddNewTriangle(side[0], s, c[0], c[1], c[2]);
                continue;
            }
            cut = true;
            // k is the corner alone on its side; k1, k2 follow it in the triangle's winding.
            const int k = side[0] == side[1] ? 2 : (side[0] == side[2] ? 1 : 0);
            const int k1 = (k + 1) % 3;
            const int k2 = (k + 2) % 3;
            const Corner xNext = crossing(c[k], side[k], c[k1]);   // on the edge k -> k1
            const Corner xPrev = crossing(c[k2], side[k2], c[k]);  // on the edge k2 -> k
            state.AddNewTriangle(side[k], s, c[k], xNext, xPrev);
            state.AddNewTriangle(side[k1], s, c[k1], c[k2], xNext);
            state.AddNewTriangle(side[k2], s, c[k2], xPrev, xNext);
            state.rings.AddSegmentToRings(SliceRings::Segment(xNext.position, xPrev.position,
                                                              xNext.normal + xPrev.normal, planeNormal));
        }
    }

    if (!cut) {
        result.outcome = MeshSliceOutcome::Missed;
        return result;
    }

    std::vector<std::vector<Vector3>> rings;
    if (!state.rings.GetRings(rings)) {
        result.outcome = MeshSliceOutcome::Impossible;
        return result;
    }

    const Quaternion toForward = Quaternion::FromToRotation(planeNormal, Vector3::forward);
    const Corner capPositive{Vector3::zero, Vector2::zero, -planeNormal};
    const Corner capNegative{Vector3::zero, Vector2::zero, planeNormal};
    std::vector<std::vector<Vector2>> flat(rings.size());
    for (size_t r = 0; r < rings.size(); ++r)
        for (const Vector3& p : rings[r]) {
            const Vector3 q = toForward * p;
            flat[r].push_back({q.x, q.y});
        }
    std::vector<Vector2> outline;
    std::vector<Vector3> points;
    for (const std::vector<SliceCaps::RingPoint>& joined : SliceCaps::Outlines(flat)) {
        outline.clear();
        points.clear();
        for (const auto& [ring, point] : joined) {
            outline.push_back(flat[static_cast<size_t>(ring)][static_cast<size_t>(point)]);
            points.push_back(rings[static_cast<size_t>(ring)][static_cast<size_t>(point)]);
        }
        const std::vector<int> tris = TriangulatePolylon(outline, false);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Corner ca = capPositive, cb = capPositive, cc = capPositive;
            ca.position = points[static_cast<size_t>(tris[t])];
            cb.position = points[static_cast<size_t>(tris[t + 1])];
            cc.position = points[static_cast<size_t>(tris[t + 2])];
            state.AddNewTriangle(true, newFacesSubMesh, ca, cb, cc);
            ca.normal = cb.normal = cc.normal = capNegative.normal;
            state.AddNewTriangle(false, newFacesSubMesh, cb, ca, cc);
        }
    }

    const std::string name = SlicedName(mesh.name);
    result.positive = BuildMesh(state.positive, name);
    result.negative = BuildMesh(state.negative, name);
    result.outcome = MeshSliceOutcome::Sliced;
    return result;
}

MeshSliceResult MeshSlicer::SliceMesh(const Mesh& mesh, const Plane& plane, int newFacesSubMesh) {
    MeshSliceResult result = Cut(mesh, plane, newFacesSubMesh);
    switch (result.outcome) {
        case MeshSliceOutcome::Sliced:
            break;
        case MeshSliceOutcome::Missed:
            if (!muteWarning()) engine::Debug::LogWarning(kMissedWarning);
            break;
        case MeshSliceOutcome::Impossible:
            if (!muteWarning()) engine::Debug::LogWarning(kImpossibleWarning);
            break;
        case MeshSliceOutcome::InvalidMesh: {
            std::string why = newFacesSubMesh < 0 ? "a negative cap sub-mesh" : CheckInput(mesh, plane);
            engine::Debug::LogError(engine::Fmt("SLICING: [{}] cannot be cut: {}", mesh.name, why));
            break;
        }
    }
    return result;
}

Plane MeshSlicer::InverseTransformPlane(const Plane& plane, const engine::Transform* transform) {
    if (!transform) return plane;
    const Vector3 point = transform->InverseTransformPoint(plane.ClosestPointOnPlane(transform->position()));
    const Vector3 normal =
        Vector3::Scale(transform->InverseTransformDirection(plane.normal()), transform->lossyScale());
    return Plane(normal, point);
}

// --- The ear clipper and its 2D helpers ---
//
// The outline is clockwise (y up). A corner B between A and C is convex when the signed angle
// from A - B to C - B lies in [0, 180); it is an ear when no other remaining point lies in ABC
// (edges included; points outside the corner's box, widened far past rounding, are skipped). After
// a full round of corners without an ear, the most convex corner that is
// convex or straight within rounding and holds no point strictly inside is clipped, and the
// clipping goes on; only when there is none does it end with the triangles found so far.

namespace {

// The angle tests below give exactly what Vector2::SignedAngle gives, and only take the arc cosine
// where its result could matter: the unsigned angle is 0 exactly when the lengths' product is
// below 1e-15 or the clamped cosine is 1, and 180 only for a cosine at -1.

float Cross(const Vector2& from, const Vector2& to) {
    return from.x * to.y - from.y * to.x;
}

/// Bit-equal points.
bool Same(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

/// Vector2::Angle(from, to) == 0.
bool ZeroAngle(const Vector2& from, const Vector2& to) {
    // Quick answers where the exact test below cannot differ: a cosine that rounds to 1 needs a
    // positive dot product and a turn under about 1e-3 rad.
    const float lengths = from.sqrMagnitude() * to.sqrMagnitude();
    if (lengths > 1e-28f) {
        if (Vector2::Dot(from, to) <= 0.0f) return false;
        const float cross = Cross(from, to);
        if (cross * cross > 1e-5f * lengths) return false;
    }
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return true;
    return Vector2::Dot(from, to) / denominator >= 1.0f;
}

/// Vector2::SignedAngle(from, to) >= 0.
bool NonNegativeAngle(const Vector2& from, const Vector2& to) {
    if (Cross(from, to) >= 0.0f) return true;
    return ZeroAngle(from, to);
}

/// 0 <= Vector2::SignedAngle(from, to) < 180: a convex corner of a clockwise outline.
bool ConvexCorner(const Vector2& from, const Vector2& to) {
    if (Cross(from, to) < 0.0f) return ZeroAngle(from, to);
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return true;
    if (Vector2::Dot(from, to) / denominator > -0.999f) return true;
    return Vector2::SignedAngle(from, to) < 180.0f;
}

/// Cross product of the corner at B (from A - B to C - B), relative to the lengths of its sides:
/// the sine of its turn, positive when convex for a clockwise outline, 0 for a side of length 0.
float CornerSine(const Vector2& A, const Vector2& B, const Vector2& C) {
    const Vector2 u = A - B, v = C - B;
    const float lengths = std::sqrt(u.sqrMagnitude() * v.sqrMagnitude());
    if (!(lengths > 0.0f)) return 0.0f;
    return (u.x * v.y - u.y * v.x) / lengths;
}

/// True when P lies strictly inside ABC (clockwise, y up), by more than rounding.
bool StrictlyInside(const Vector2& P, const Vector2& A, const Vector2& B, const Vector2& C) {
    return CornerSine(P, A, B) > 1e-4f && CornerSine(P, B, C) > 1e-4f && CornerSine(P, C, A) > 1e-4f;
}

/// Position in `working` of the corner the ear clipper falls back on when no ear is found, or -1.
int RescueEar(const std::vector<Vector2>& shape, const std::vector<int>& working) {
    constexpr float kStraight = -1e-3f;  // sine of a turn the wrong way that is still rounding
    const int size = static_cast<int>(working.size());
    int best = -1;
    float bestSine = kStraight;
    for (int i = 0; i < size; ++i) {
        const Vector2& A = shape[static_cast<size_t>(working[static_cast<size_t>((i + size - 1) % size)])];
        const Vector2& B = shape[static_cast<size_t>(working[static_cast<size_t>(i)])];
        const Vector2& C = shape[static_cast<size_t>(working[static_cast<size_t>((i + 1) % size)])];
        const float sine = CornerSine(A, B, C);
        if (sine < bestSine || (best >= 0 && sine <= bestSine)) continue;
        bool empty = true;
        for (int j = 0; j < size && empty; ++j) {
            if (j == i || j == (i + size - 1) % size || j == (i + 1) % size) continue;
            empty = !StrictlyInside(shape[static_cast<size_t>(working[static_cast<size_t>(j)])], A, B, C);
        }
        if (!empty) continue;
        best = i;
        bestSine = sine;
    }
    return best;
}

}  // namespace

bool MeshSlicer::IsInTriangle(const Vector2& P, const Vector2& A, const Vector2& B, const Vector2& C) {
    return NonNegativeAngle(P - A, B - A) && NonNegativeAngle(P - B, C - B) && NonNegativeAngle(P - C, A - C);
}

void MeshSlicer::AddTriangle(std::vector<int>& triangles, int A, int B, int C, bool flip) {
    if (flip) {
        triangles.push_back(C);
        triangles.push_back(B);
        triangles.push_back(A);
    } else {
        triangles.push_back(A);
        triangles.push_back(B);
        triangles.push_back(C);
    }
}

int MeshSlicer::LoopIndex(int index, int size) {
    if (index < 0) return ((index % size) + size) % size;
    return index % size;
}

std::vector<int> MeshSlicer::TriangulatePolylon(const std::vector<Vector2>& shape, bool flip) {
    std::vector<int> triangles;
    std::vector<int> working(shape.size());
    for (size_t i = 0; i < shape.size(); ++i)
        working[i] = static_cast<int>(i);

    int c = 0;
    int k = 0;
    while (k < static_cast<int>(working.size())) {
        const int size = static_cast<int>(working.size());
        const int i = LoopIndex(c + 1, size);
        const int prev = working[static_cast<size_t>(LoopIndex(i - 1, size))];
        const int cur = working[static_cast<size_t>(i)];
        const int next = working[static_cast<size_t>(LoopIndex(i + 1, size))];
        if (size == 3) {
            AddTriangle(triangles, prev, cur, next, flip);
            return triangles;
        }

        const Vector2& A = shape[static_cast<size_t>(prev)];
        const Vector2& B = shape[static_cast<size_t>(cur)];
        const Vector2& C = shape[static_cast<size_t>(next)];
        if (ConvexCorner(A - B, C - B)) {
            // Points outside the corner's box (widened well past rounding) cannot be in it.
            const float margin = 1e-3f * (std::fabs(A.x) + std::fabs(A.y) + std::fabs(B.x) + std::fabs(B.y) +
                                          std::fabs(C.x) + std::fabs(C.y)) +
                                 1e-12f;
            const float minX = std::min({A.x, B.x, C.x}) - margin, maxX = std::max({A.x, B.x, C.x}) + margin;
            const float minY = std::min({A.y, B.y, C.y}) - margin, maxY = std::max({A.y, B.y, C.y}) + margin;
            bool ear = true;
            for (int entry : working) {
                const Vector2& P = shape[static_cast<size_t>(entry)];
                if (P.x < minX || P.x > maxX || P.y < minY || P.y > maxY) continue;
                if (entry == prev || entry == cur || entry == next) continue;
                // A corner's twin (where a hole is joined to its outline) does not block it.
                if (Same(P, A) || Same(P, B) || Same(P, C)) continue;
                if (IsInTriangle(P, A, B, C)) {
                    ear = false;
                    break;
                }
            }
            if (ear) {
                AddTriangle(triangles, prev, cur, next, flip);
                working.erase(working.begin() + i);
                k = 0;
            }
        }
        k += 1;
        c = i;
        if (k >= static_cast<int>(working.size())) {
            // A full round without an ear: rounding has bent a straight run of points the wrong
            // way, or a point on an edge blocks every ear. Clip the most convex corner that is
            // convex or straight within rounding and has no point strictly inside; without one
            // the outline really is wound the other way and stays as it is.
            if (working.size() < 3) break;
            const int rescued = RescueEar(shape, working);
            if (rescued < 0) break;
            const int size2 = static_cast<int>(working.size());
            AddTriangle(triangles, working[static_cast<size_t>(LoopIndex(rescued - 1, size2))],
                        working[static_cast<size_t>(rescued)],
                        working[static_cast<size_t>(LoopIndex(rescued + 1, size2))], flip);
            working.erase(working.begin() + rescued);
            k = 0;
            c = LoopIndex(rescued - 1, static_cast<int>(working.size()));
        }
    }
    return triangles;
}
