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

        // 4. Frames, one step at a time over all the points that need one: the bends from the
        // positions, then the frames down the line (each from the one before), then the
        // cross-sections. Only the middle step is a chain.
        std::vector<int>& framed = framed_;
        framed.clear();
        for (const int p : refreshRequestsIDs) {
            const RefreshRequest* r = pending(p);
            if (r && r->needsFrame()) framed.push_back(p);
        }
        std::vector<LineMeshPosition::Bend>& bends = bends_;
        bends.resize(framed.size());
        for (size_t k = 0; k < framed.size(); ++k) {
            const int p = framed[k];
            bends[k] =
                positions[static_cast<size_t>(p)]->MeasureBend(GetPreviousPosition(p), GetNextPosition(p));
        }
        for (size_t k = 0; k < framed.size(); ++k) {
            const int p = framed[k];
            positions[static_cast<size_t>(p)]->TurnFrame(GetPreviousPosition(p), GetNextPosition(p), p == 0,
                                                         bends[k]);
        }
        for (size_t k = 0; k < framed.size(); ++k)
            positions[static_cast<size_t>(framed[k])]->PlaceCrossSection(bends[k]);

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
    // Rewritten in place: the mesh's lists keep their storage from frame to frame. Moving points
    // leaves the triangle lists as they are; they are copied only when they differ.
    engine::Mesh& m = *mesh;
    m.EditVertices().assign(verticesMain.begin(), verticesMain.end());
    m.EditUv().assign(UVsMain.begin(), UVsMain.end());
    if (!m.colors().empty()) m.EditColors().clear();
    const size_t lists = std::max<size_t>(1, subTrianglesMain.size());
    bool sameTriangles = static_cast<size_t>(m.subMeshCount()) == lists;
    for (size_t k = 0; k < lists && sameTriangles; ++k) {
        const std::vector<int>& uploaded = m.GetTriangles(static_cast<int>(k));
        sameTriangles =
            k < subTrianglesMain.size() ? uploaded == subTrianglesMain[k].triangles : uploaded.empty();
    }
    if (!sameTriangles) {
        m.subMeshCount(static_cast<int>(lists));
        for (size_t k = 0; k < subTrianglesMain.size(); ++k) {
            const std::vector<int>& list = subTrianglesMain[k].triangles;
            m.EditTriangles(static_cast<int>(k)).assign(list.begin(), list.end());
        }
        normalTrianglesKnown_ = false;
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
/// a, then of b, then of c) into nine lanes (the weighted normal that corner a, b and c receive).
/// Each triangle adds its unit normal times the angle at each corner, so a face counts the same
/// however it is split: every corner's sine is the same double area over its two sides, so its
/// angle is atan2(double area, dot of the sides), and one division gives the three reciprocals.
/// Slivers (lower than kSliverHeight compared with their longest side) get zero weights.
/// Straight-line code with selects, so that it runs as vector code.
void WeighTriangles(size_t count, const float* __restrict ax, const float* __restrict ay,
                    const float* __restrict az, const float* __restrict bx, const float* __restrict by,
                    const float* __restrict bz, const float* __restrict cx, const float* __restrict cy,
                    const float* __restrict cz, float* __restrict nax, float* __restrict nay,
                    float* __restrict naz, float* __restrict nbx, float* __restrict nby,
                    float* __restrict nbz, float* __restrict ncx, float* __restrict ncy,
                    float* __restrict ncz) {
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
        const float ux = nx * unit, uy = ny * unit, uz = nz * unit;
        nax[k] = ux * angleA;
        nay[k] = uy * angleA;
        naz[k] = uz * angleA;
        nbx[k] = ux * angleB;
        nby[k] = uy * angleB;
        nbz[k] = uz * angleB;
        ncx[k] = ux * angleC;
        ncy[k] = uy * angleC;
        ncz[k] = uz * angleC;
    }
}

/// Writes the unit directions of `count` sums given as three lanes into `out` (x, y, z of each
/// in turn), zero for a zero sum; returns how many sums were zero.
int NormaliseSums(size_t count, const float* __restrict sx, const float* __restrict sy,
                  const float* __restrict sz, float* __restrict out) {
    int zero = 0;
    for (size_t i = 0; i < count; ++i) {
        const float length2 = sx[i] * sx[i] + sy[i] * sy[i] + sz[i] * sz[i];
        const bool some = length2 > 0.0f;
        const float inverse = 1.0f / std::sqrt(some ? length2 : 1.0f);
        out[3 * i] = some ? sx[i] * inverse : 0.0f;
        out[3 * i + 1] = some ? sy[i] * inverse : 0.0f;
        out[3 * i + 2] = some ? sz[i] * inverse : 0.0f;
        zero += some ? 0 : 1;
    }
    return zero;
}

}  // namespace

void LineMeshRenderer::CollectNormalTriangles() {
    const size_t count = verticesMain.size();
    size_t room = 0;
    for (const SubTriangles& list : subTrianglesMain)
        room += list.triangles.size() / 3;
    normalCorners_.resize(3 * room);
    size_t triangles = 0;
    for (const SubTriangles& list : subTrianglesMain) {
        const std::vector<int>& t = list.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const int ia = t[i], ib = t[i + 1], ic = t[i + 2];
            if (ia == ib || ib == ic || ia == ic) continue;
            if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= count ||
                static_cast<size_t>(ib) >= count || static_cast<size_t>(ic) >= count)
                continue;
            normalCorners_[3 * triangles] = ia;
            normalCorners_[3 * triangles + 1] = ib;
            normalCorners_[3 * triangles + 2] = ic;
            ++triangles;
        }
    }
    normalCorners_.resize(3 * triangles);
    normalVertexCount_ = count;
    normalTrianglesKnown_ = true;
}

void LineMeshRenderer::ComputeNormals(std::vector<Vector3>& normals) {
    const size_t count = verticesMain.size();
    if (!normalTrianglesKnown_ || normalVertexCount_ != count) CollectNormalTriangles();
    const size_t triangles = normalCorners_.size() / 3;
    const int* const corners = normalCorners_.data();
    const Vector3* const v = verticesMain.data();

    // Scratch: nine lanes of corner coordinates, nine of weighted corner normals (one float per
    // triangle each), and the three coordinates of every vertex's sum.
    const size_t stride = triangles;
    if (normalLanes_.size() < 18 * stride + 3 * count) normalLanes_.resize(18 * stride + 3 * count);
    float* const in = normalLanes_.data();
    float* const out = in + 9 * stride;
    float* const sx = out + 9 * stride;
    float* const sy = sx + count;
    float* const sz = sy + count;

    // 1. The corners' positions, gathered into lanes so that the weighting runs over whole arrays.
    for (size_t k = 0; k < triangles; ++k) {
        const Vector3& a = v[corners[3 * k]];
        const Vector3& b = v[corners[3 * k + 1]];
        const Vector3& c = v[corners[3 * k + 2]];
        in[k] = a.x, in[stride + k] = a.y, in[2 * stride + k] = a.z;
        in[3 * stride + k] = b.x, in[4 * stride + k] = b.y, in[5 * stride + k] = b.z;
        in[6 * stride + k] = c.x, in[7 * stride + k] = c.y, in[8 * stride + k] = c.z;
    }

    // 2. Weights.
    WeighTriangles(triangles, in, in + stride, in + 2 * stride, in + 3 * stride, in + 4 * stride,
                   in + 5 * stride, in + 6 * stride, in + 7 * stride, in + 8 * stride, out, out + stride,
                   out + 2 * stride, out + 3 * stride, out + 4 * stride, out + 5 * stride, out + 6 * stride,
                   out + 7 * stride, out + 8 * stride);

    // 3. The sums per vertex index.
    std::fill(sx, sx + 3 * count, 0.0f);
    for (size_t k = 0; k < triangles; ++k) {
        for (size_t corner = 0; corner < 3; ++corner) {
            const int i = corners[3 * k + corner];
            sx[i] += out[(3 * corner) * stride + k];
            sy[i] += out[(3 * corner + 1) * stride + k];
            sz[i] += out[(3 * corner + 2) * stride + k];
        }
    }

    // 4. Normalised into the output (zero where nothing was summed).
    normals.resize(count);
    const bool bare = NormaliseSums(count, sx, sy, sz, &normals.data()->x) > 0;

    // Every vertex got a normal from its triangles: nothing to fill in.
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
