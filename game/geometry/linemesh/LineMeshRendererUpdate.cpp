// The line mesh's per-frame update, its immediate full rebuild and the upload to the mesh.
//
// The update works the pending requests in ascending point order: first it propagates them (a
// moved or turned point refreshes every later point up to the next one with a hand-set rotation,
// since their frames follow it and their distances along the line change; a full regeneration
// runs down the whole line), then it recomputes every frame, then it rebuilds geometry, so that
// each point writes its faces against its neighbours' final cross-sections. Buffer layout: the
// first 2n vertices and UVs are the start and end caps (n = the renderer's shape length), the
// cap triangles sit in reserved slots of their sub-mesh lists, and everything else is appended.
//
// A point's cross-section also ends the faces of the point before it, so when a frame changes the
// point before is rewritten too, even when nothing asked for it (a point whose next point moved
// changes its mitre, and its predecessor's faces must follow).
//
// Normals are averaged over the triangles that share a vertex index, so shared slots look smooth
// and split ones hard. Slivers (a height under 1e-5) are left out: faces across a zero-length
// segment are noise-thin, and their orientation would otherwise leak into the neighbours. A
// vertex touched only by slivers takes its face's outward direction (or its cap's).
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using engine::Vector2;
using engine::Vector3;

namespace {

/// A triangle lower than this (world units) counts as a sliver for the normals.
constexpr float kSliverHeight = 1e-5f;

Vector3 UnitOrZero(const Vector3& v) {
    const float length = v.magnitude();
    return length > 0.0f ? v * (1.0f / length) : Vector3::zero;
}

}  // namespace

// --- Buffers ---

void LineMeshRenderer::CreateSubTriangles() {
    const int n = static_cast<int>(shape.size());
    const int reserved = std::max(0, 6 * n - 12);
    const int start = std::max(0, startExtremityID);
    const int end = std::max(0, endExtremityID);
    subTrianglesMain.assign(static_cast<size_t>(std::max(start, end) + 1), SubTriangles());
    subTrianglesMain[static_cast<size_t>(start)].triangles.assign(static_cast<size_t>(reserved), 0);
    if (end != start)
        subTrianglesMain[static_cast<size_t>(end)].triangles.assign(static_cast<size_t>(reserved), 0);
}

void LineMeshRenderer::CreateBuffers() {
    const size_t capSlots = 2 * shape.size();
    verticesMain.assign(capSlots, Vector3::zero);
    UVsMain.assign(capSlots, Vector2::zero);
    CreateSubTriangles();
    // The points' face and triangle records named slots of the old buffers.
    for (auto& point : positions) {
        point->facesVerticesIDs.clear();
        point->trianglesIDs.clear();
    }
}

bool LineMeshRenderer::CapFits(const LineMeshPosition& point) const {
    if (point.shape2D.size() == shape.size()) return true;
    engine::Debug::LogOnce(
        engine::LogLevel::Warning, engine::Fmt("LineMeshRenderer.cap.{}", GetInstanceID()),
        engine::Fmt(
            "GEOMETRY: [{}] LineMeshRenderer: an end point's cross-section has {} points but the line's "
            "shape has {}: its cap is left out",
            name(), point.shape2D.size(), shape.size()));
    return false;
}

// --- Per-frame update ---

void LineMeshRenderer::GameUpdate() {
    if (!refreshRequestsIDs.empty()) {
        // 1. Buffers. Buffers that cannot hold the caps were never made for this shape: rebuild.
        if (verticesMain.size() < 2 * shape.size() || UVsMain.size() != verticesMain.size())
            RequestFullRegeneration();
        if (regenerateAllVertices) {
            // The regeneration must start at point 0 with the structural flags, whatever was
            // recorded since it was asked for.
            RequestFullRegeneration();
            CreateBuffers();
        } else if (subTrianglesMain.empty() ||
                   (subTrianglesMain.size() == 1 && subTrianglesMain[0].triangles.empty())) {
            CreateSubTriangles();
        }

        // 2. Ascending point order.
        std::sort(refreshRequestsIDs.begin(), refreshRequestsIDs.end());

        // 3. Propagation (the list grows while it is walked).
        for (size_t j = 0; j < refreshRequestsIDs.size(); ++j) {
            const int p = refreshRequestsIDs[j];
            if (p < 0 || static_cast<size_t>(p) >= refreshRequests.size() ||
                !refreshRequests[static_cast<size_t>(p)])
                continue;
            if (!ValidIndex(p)) {
                refreshRequests[static_cast<size_t>(p)].reset();
                continue;
            }
            const RefreshRequest r = *refreshRequests[static_cast<size_t>(p)];
            const int after = static_cast<int>(j) + 1;
            if (regenerateAllVertices) {
                InsertRequest(after, p + 1, r);
            } else {
                const LineMeshPosition* next = GetNextPosition(p);
                if (next && !next->manualRotation) {
                    RefreshRequest follow;
                    if (r.position) {
                        follow.position = true;
                        follow.rotation = r.rotation;
                        InsertRequest(after, p + 1, follow);
                    } else if (r.rotation) {
                        follow.rotation = true;
                        InsertRequest(after, p + 1, follow);
                    }
                }
            }
        }

        auto pending = [this](int p) -> const RefreshRequest* {
            if (!ValidIndex(p) || static_cast<size_t>(p) >= refreshRequests.size()) return nullptr;
            const auto& slot = refreshRequests[static_cast<size_t>(p)];
            return slot ? &*slot : nullptr;
        };

        // 4. Frames.
        for (const int p : refreshRequestsIDs) {
            const RefreshRequest* r = pending(p);
            if (!r || !r->needsFrame()) continue;
            positions[static_cast<size_t>(p)]->RefreshPosition(GetPreviousPosition(p), GetNextPosition(p),
                                                               p == 0);
        }

        // 5. Geometry. A point whose frame changed also ends the faces of the point before it;
        // when that point has no request of its own (its next point's neighbour moved), its
        // vertices and UVs are rewritten first, so the faces meet again.
        std::vector<int>& trailing = trailing_;
        trailing.clear();
        for (const int p : refreshRequestsIDs) {
            const RefreshRequest* r = pending(p);
            const int q = PreviousIndex(p);
            if (r && r->needsFrame() && q >= 0 && !pending(q)) trailing.push_back(q);
        }
        std::sort(trailing.begin(), trailing.end());
        trailing.erase(std::unique(trailing.begin(), trailing.end()), trailing.end());
        for (const int q : trailing) {
            const LineMeshPosition* next = GetNextPosition(q);
            positions[static_cast<size_t>(q)]->RefreshVertices(next, verticesMain);
            positions[static_cast<size_t>(q)]->RefreshUVsCoords(next, UVsMain);
        }

        const int n = static_cast<int>(shape.size());
        const int last = count() - 1;
        for (const int p : refreshRequestsIDs) {
            const RefreshRequest* found = pending(p);
            if (!found) continue;
            const RefreshRequest r = *found;
            LineMeshPosition& point = *positions[static_cast<size_t>(p)];
            const LineMeshPosition* previous = GetPreviousPosition(p);
            const LineMeshPosition* next = GetNextPosition(p);
            if (r.needsFaces()) {
                if (!regenerateAllVertices) point.RemoveTriangles(subTrianglesMain);
                point.GenerateMeshData(p == 0 ? nullptr : previous, next, verticesMain, UVsMain);
                point.RefreshVertices(next, verticesMain);
                point.RefreshUVsCoords(next, UVsMain);
                point.GenerateTriangles(subTrianglesMain);
            } else if (r.position || r.rotation || r.scale || r.shape) {
                point.RefreshVertices(next, verticesMain);
                point.RefreshUVsCoords(next, UVsMain);
            }
            for (const bool end : {false, true}) {
                if (p != (end ? last : 0) || !CapFits(point)) continue;
                if (r.shape || r.shapeSize) {
                    point.GenerateExtremityMeshData(verticesMain, UVsMain, subTrianglesMain,
                                                    end ? endExtremityID : startExtremityID, n, end);
                    point.RefreshExtremityUVs(UVsMain, end);
                } else if (r.position || r.rotation || r.scale) {
                    point.RefreshExtremityVertices(verticesMain, end);
                    point.RefreshExtremityUVs(UVsMain, end);
                }
            }
            refreshRequests[static_cast<size_t>(p)].reset();
        }

        // 6. Upload.
        LoadMesh();
        regenerateAllVertices = false;
        refreshRequestsIDs.clear();
    }

    // 7. Every frame.
    OnRefresh.Invoke();
}

// --- Full rebuild ---

void LineMeshRenderer::InspectorRefreshPositions() {
    for (int i = 0; i < count(); ++i) {
        LineMeshPosition& point = *positions[static_cast<size_t>(i)];
        const float total = positions.back()->distanceOnLine;
        const float t = total != 0.0f ? point.distanceOnLine / total : 0.0f;
        if (!point.manualScale) point.scale = Vector2{scale * widthX.Evaluate(t), scale * widthY.Evaluate(t)};
        if (!point.manualTwist) point.twist = twistOffset + twistRange * twist.Evaluate(t);
        if (!point.manualShape) point.shape2D = shape;
        point.maxStretching = maxStretching;
        point.RefreshPosition(GetPreviousPosition(i), GetNextPosition(i), i == 0);
    }
}

void LineMeshRenderer::InspectorRefreshMesh() {
    CreateBuffers();
    for (int i = 0; i < count(); ++i) {
        LineMeshPosition& point = *positions[static_cast<size_t>(i)];
        if (!point.manualSmoothing) {
            const bool connect = !breakAll && std::find(lineSmoothBreak.begin(), lineSmoothBreak.end(), i) ==
                                                  lineSmoothBreak.end();
            point.smoothConnections.assign(point.shape2D.size(), connect);
            point.smoothGroup = smoothGroup;
            point.loopSmoothing = loopSmoothing;
        }
        if (!point.manualMaterial) {
            point.materialIDs = materialIDs;
            point.UVsOptions = UVsOptions;
        }
        const LineMeshPosition* next = GetNextPosition(i);
        point.GenerateMeshData(i == 0 ? nullptr : GetPreviousPosition(i), next, verticesMain, UVsMain);
        point.RefreshVertices(next, verticesMain);
        point.RefreshUVsCoords(next, UVsMain);
        point.GenerateTriangles(subTrianglesMain);
    }
    if (!loop && count() >= 2) {
        const int n = static_cast<int>(shape.size());
        LineMeshPosition& head = *positions.front();
        LineMeshPosition& tail = *positions.back();
        if (CapFits(head)) {
            head.GenerateExtremityMeshData(verticesMain, UVsMain, subTrianglesMain, startExtremityID, n,
                                           false);
            head.RefreshExtremityUVs(UVsMain, false);
        }
        if (CapFits(tail)) {
            tail.GenerateExtremityMeshData(verticesMain, UVsMain, subTrianglesMain, endExtremityID, n, true);
            tail.RefreshExtremityUVs(UVsMain, true);
        }
    }
}

void LineMeshRenderer::Refresh() {
    InspectorRefreshPositions();
    InspectorRefreshMesh();
    LoadMesh();
}

// --- Upload ---

void LineMeshRenderer::LoadMesh() {
    if (!meshCollider && gameObject()) meshCollider = GetComponent<engine::MeshCollider>();
    while (subTrianglesMain.size() < materials.size())
        subTrianglesMain.emplace_back();
    if (!mesh) {
        auto made = std::make_shared<engine::Mesh>("LineMesh");
        made->MarkDynamic();
        mesh = engine::Asset<engine::Mesh>(std::string(), std::move(made));
    }
    // Rewritten in place: the mesh's lists keep their storage from frame to frame.
    engine::Mesh& m = *mesh;
    m.EditVertices().assign(verticesMain.begin(), verticesMain.end());
    m.EditUv().assign(UVsMain.begin(), UVsMain.end());
    m.EditColors().clear();
    m.subMeshCount(static_cast<int>(subTrianglesMain.size()));
    for (size_t k = 0; k < subTrianglesMain.size(); ++k) {
        const std::vector<int>& list = subTrianglesMain[k].triangles;
        m.EditTriangles(static_cast<int>(k)).assign(list.begin(), list.end());
    }
    ComputeNormals(m.EditNormals());
    m.RecalculateBounds();
    if (meshCollider && useMeshCollider_) meshCollider->sharedMesh(mesh.shared());
    if (engine::MeshFilter* filter = gameObject() ? GetComponent<engine::MeshFilter>() : nullptr)
        filter->sharedMesh(mesh.shared());
}

namespace {

/// The arctangent of t in [0, 1], within 1e-5 rad (a minimax polynomial).
inline float AtanUnit(float t) {
    const float t2 = t * t;
    return ((((0.0208351f * t2 - 0.085133f) * t2 + 0.180141f) * t2 - 0.3302995f) * t2 + 0.999866f) * t;
}

/// atan2(y, x) for y > 0 (an angle in (0, pi)) given 1 / max(|x|, y) as `inverseLargest`, within
/// 1e-5 rad; written with selects rather than branches. Corner angles only weigh the face
/// normals, so this accuracy leaves the normals within a hundredth of a degree of the exact
/// weighting.
inline float CornerAngle(float y, float x, float inverseLargest) {
    const float ax = std::fabs(x);
    const float lo = ax < y ? ax : y;
    float a = AtanUnit(lo * inverseLargest);
    a = y > ax ? 1.5707963f - a : a;
    return x < 0.0f ? 3.14159265f - a : a;
}

/// Weighs `count` triangles given as nine lanes of `count` floats each (the x, y and z of corner
/// a, then of b, then of c) into six lanes (the weighted face normal's x, y and z, then the angles
/// at a, b and c). Each triangle adds its unit normal times the angle at each corner, so a face
/// counts the same however it is split: every corner's sine is the same double area over its two
/// sides, so its angle is atan2(double area, dot of the sides), and one division gives the three
/// reciprocals. Slivers (lower than kSliverHeight compared with their longest side) get zero
/// weights. Straight-line code with selects, so that it runs as vector code.
void WeighTriangles(size_t count, const float* __restrict ax, const float* __restrict ay,
                    const float* __restrict az, const float* __restrict bx, const float* __restrict by,
                    const float* __restrict bz, const float* __restrict cx, const float* __restrict cy,
                    const float* __restrict cz, float* __restrict fx, float* __restrict fy,
                    float* __restrict fz, float* __restrict wa, float* __restrict wb, float* __restrict wc) {
    const float sliver2 = kSliverHeight * kSliverHeight;
    for (size_t k = 0; k < count; ++k) {
        const float abx = bx[k] - ax[k], aby = by[k] - ay[k], abz = bz[k] - az[k];
        const float bcx = cx[k] - bx[k], bcy = cy[k] - by[k], bcz = cz[k] - bz[k];
        const float cax = ax[k] - cx[k], cay = ay[k] - cy[k], caz = az[k] - cz[k];
        const float lab2 = abx * abx + aby * aby + abz * abz;
        const float lbc2 = bcx * bcx + bcy * bcy + bcz * bcz;
        const float lca2 = cax * cax + cay * cay + caz * caz;
        const float longest2 = std::max(lab2, std::max(lbc2, lca2));
        // Cross(ab, -ca) = Cross(ab, ac).
        const float acx = -cax, acy = -cay, acz = -caz;
        const float nx = aby * acz - abz * acy, ny = abz * acx - abx * acz, nz = abx * acy - aby * acx;
        const float doubleArea2 = nx * nx + ny * ny + nz * nz;
        // (Also false for a point-like triangle, all sides zero, and for non-finite corners.)
        const bool keep = doubleArea2 > sliver2 * longest2;
        const float doubleArea = std::sqrt(doubleArea2);
        const float dotA = -(abx * cax + aby * cay + abz * caz);
        const float dotB = -(bcx * abx + bcy * aby + bcz * abz);
        const float largestA = std::max(std::fabs(dotA), doubleArea);
        const float largestB = std::max(std::fabs(dotB), doubleArea);
        const float denominator = doubleArea * largestA * largestB;
        const float r = 1.0f / (keep ? denominator : 1.0f);
        const float unit = keep ? largestA * largestB * r : 0.0f;
        const float angleA = CornerAngle(doubleArea, dotA, doubleArea * largestB * r);
        const float angleB = CornerAngle(doubleArea, dotB, doubleArea * largestA * r);
        const float angleC = std::max(0.0f, engine::Mathf::PI - angleA - angleB);
        fx[k] = nx * unit;
        fy[k] = ny * unit;
        fz[k] = nz * unit;
        wa[k] = keep ? angleA : 0.0f;
        wb[k] = keep ? angleB : 0.0f;
        wc[k] = keep ? angleC : 0.0f;
    }
}

}  // namespace

void LineMeshRenderer::ComputeNormals(std::vector<Vector3>& normals) {
    const size_t count = verticesMain.size();
    const Vector3* v = verticesMain.data();

    // 1. The valid triangles' corners and positions, gathered into lanes (one array per
    // coordinate) so that the weighting below runs as straight-line code over whole arrays.
    // The lanes have room for every listed triangle; the valid ones are packed at the front.
    size_t room = 0;
    for (const SubTriangles& list : subTrianglesMain)
        room += list.triangles.size() / 3;
    if (normalCorners_.size() < 3 * room) normalCorners_.resize(3 * room);
    // Nine input lanes (the corners' coordinates) and six output lanes (the weighted face normal's
    // three coordinates and the three corner angles).
    if (normalLanes_.size() < 15 * room) normalLanes_.resize(15 * room);
    int* const corners = normalCorners_.data();
    float* const lane = normalLanes_.data();
    float* const ax = lane;
    float* const ay = ax + room;
    float* const az = ay + room;
    float* const bx = az + room;
    float* const by = bx + room;
    float* const bz = by + room;
    float* const cx = bz + room;
    float* const cy = cx + room;
    float* const cz = cy + room;
    float* const fx = cz + room;
    float* const fy = fx + room;
    float* const fz = fy + room;
    float* const wa = fz + room;
    float* const wb = wa + room;
    float* const wc = wb + room;
    size_t triangles = 0;
    for (const SubTriangles& list : subTrianglesMain) {
        const std::vector<int>& t = list.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const int ia = t[i], ib = t[i + 1], ic = t[i + 2];
            if (ia == ib || ib == ic || ia == ic) continue;
            if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= count ||
                static_cast<size_t>(ib) >= count || static_cast<size_t>(ic) >= count)
                continue;
            const size_t k = triangles++;
            corners[3 * k] = ia;
            corners[3 * k + 1] = ib;
            corners[3 * k + 2] = ic;
            const Vector3& a = v[ia];
            const Vector3& b = v[ib];
            const Vector3& c = v[ic];
            ax[k] = a.x, ay[k] = a.y, az[k] = a.z;
            bx[k] = b.x, by[k] = b.y, bz[k] = b.z;
            cx[k] = c.x, cy[k] = c.y, cz[k] = c.z;
        }
    }

    // 2. Weights.
    WeighTriangles(triangles, ax, ay, az, bx, by, bz, cx, cy, cz, fx, fy, fz, wa, wb, wc);

    // 3. The sums, gathered in the output list itself, then normalised in place.
    normals.assign(count, Vector3::zero);
    Vector3* sum = normals.data();
    for (size_t k = 0; k < triangles; ++k) {
        const Vector3 face{fx[k], fy[k], fz[k]};
        sum[corners[3 * k]] += face * wa[k];
        sum[corners[3 * k + 1]] += face * wb[k];
        sum[corners[3 * k + 2]] += face * wc[k];
    }
    for (size_t i = 0; i < count; ++i) {
        Vector3& n = sum[i];
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const bool some = length > 0.0f;
        const float inverse = 1.0f / (some ? length : 1.0f);
        n.x = some ? n.x * inverse : 0.0f;
        n.y = some ? n.y * inverse : 0.0f;
        n.z = some ? n.z * inverse : 0.0f;
    }
    // Every vertex got a normal from its triangles: nothing to fill in.
    bool bare = false;
    for (size_t i = 0; i < count && !bare; ++i)
        bare = sum[i].x == 0.0f && sum[i].y == 0.0f && sum[i].z == 0.0f;
    if (!bare) return;

    auto fill = [&](int index, const Vector3& direction) {
        if (index < 0 || static_cast<size_t>(index) >= count) return;
        if (normals[static_cast<size_t>(index)].sqrMagnitude() == 0.0f)
            normals[static_cast<size_t>(index)] = direction;
    };
    // Vertices that only touch slivers: the outward direction of their face's shape edge in the
    // point's frame (from the 2D shape, which a pinched or collapsed cross-section keeps).
    for (const auto& point : positions) {
        const size_t n = point->shape2D.size();
        for (size_t i = 0; i < point->facesVerticesIDs.size() && i < n; ++i) {
            const LineMeshPosition::FaceVerticesIDs& f = point->facesVerticesIDs[i];
            if (!f.completed) continue;
            bool untouched = false;
            for (const int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                untouched = untouched || (index >= 0 && static_cast<size_t>(index) < count &&
                                          normals[static_cast<size_t>(index)].sqrMagnitude() == 0.0f);
            if (!untouched) continue;
            const Vector2 edge = point->shape2D[(i + 1) % n] - point->shape2D[i];
            // Clockwise shapes have their outside on the left of each edge, (-y, x), scaled as
            // normals scale (by the other axis).
            Vector3 outward = UnitOrZero(Vector3{-edge.y * point->scale.y, edge.x * point->scale.x, 0.0f});
            if (outward.sqrMagnitude() == 0.0f) outward = UnitOrZero(Vector3{-edge.y, edge.x, 0.0f});
            outward =
                outward.sqrMagnitude() > 0.0f ? point->rotation * outward : point->rotation * Vector3::up;
            for (const int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                fill(index, outward);
        }
    }
    if (!positions.empty()) {
        const int n = static_cast<int>(shape.size());
        const Vector3 back = -(positions.front()->rotation * Vector3::forward);
        const Vector3 ahead = positions.back()->rotation * Vector3::forward;
        for (int i = 0; i < n; ++i) {
            fill(i, back);
            fill(n + i, ahead);
        }
    }
}
