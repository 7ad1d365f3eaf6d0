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
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

using engine::Vector2;
using engine::Vector3;

namespace {

/// The box around the points as Mesh::RecalculateBounds makes it (an empty box at the origin for
/// none). Where SSE is there, four points (twelve floats, three registers) are taken at a time:
/// the lanes then hold x y z x, y z x y and z x y z.
engine::Bounds PointBounds(const std::vector<Vector3>& points) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are packed floats");
    engine::Bounds box;
    const size_t count = points.size();
    if (count == 0) return box;
    Vector3 lo = points[0], hi = points[0];
    size_t i = 1;
#if defined(__SSE2__)
    if (count >= 8) {
        const float* f = &points[0].x;
        __m128 lo0 = _mm_loadu_ps(f), lo1 = _mm_loadu_ps(f + 4), lo2 = _mm_loadu_ps(f + 8);
        __m128 hi0 = lo0, hi1 = lo1, hi2 = lo2;
        for (i = 4; i + 4 <= count; i += 4) {
            const float* q = f + 3 * i;
            const __m128 a = _mm_loadu_ps(q), b = _mm_loadu_ps(q + 4), c = _mm_loadu_ps(q + 8);
            lo0 = _mm_min_ps(a, lo0), lo1 = _mm_min_ps(b, lo1), lo2 = _mm_min_ps(c, lo2);
            hi0 = _mm_max_ps(a, hi0), hi1 = _mm_max_ps(b, hi1), hi2 = _mm_max_ps(c, hi2);
        }
        float l[12], h[12];
        _mm_storeu_ps(l, lo0), _mm_storeu_ps(l + 4, lo1), _mm_storeu_ps(l + 8, lo2);
        _mm_storeu_ps(h, hi0), _mm_storeu_ps(h + 4, hi1), _mm_storeu_ps(h + 8, hi2);
        for (int j = 0; j < 12; j += 3) {
            lo = Vector3::Min(lo, Vector3{l[j], l[j + 1], l[j + 2]});
            hi = Vector3::Max(hi, Vector3{h[j], h[j + 1], h[j + 2]});
        }
    }
#endif
    for (; i < count; ++i) {
        lo = Vector3::Min(lo, points[i]);
        hi = Vector3::Max(hi, points[i]);
    }
    box.SetMinMax(lo, hi);
    return box;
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
        if (!std::is_sorted(refreshRequestsIDs.begin(), refreshRequestsIDs.end()))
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
            // (Only the flags that are needed are read: the request was just merged into.)
            const RefreshRequest& r = *refreshRequests[static_cast<size_t>(p)];
            const int after = static_cast<int>(j) + 1;
            if (regenerateAllVertices) {
                const RefreshRequest all = r;
                InsertRequest(after, p + 1, all);
            } else {
                const LineMeshPosition* next = NextOf(p);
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

        // The points that still have a request, with their flags, in ascending order.
        std::vector<Work>& work = work_;
        work.clear();
        for (const int p : refreshRequestsIDs) {
            if (!ValidIndex(p) || static_cast<size_t>(p) >= refreshRequests.size()) continue;
            const auto& slot = refreshRequests[static_cast<size_t>(p)];
            if (slot) work.push_back(Work{p, *slot});
        }

        // 4. Frames, one step at a time over all the points that need one: the bends from the
        // positions, then the frames down the line (each from the one before), then the
        // cross-sections. Only the middle step is a chain.
        std::vector<int>& framed = framed_;
        framed.clear();
        for (const Work& w : work)
            if (w.request.needsFrame()) framed.push_back(w.point);
        std::vector<LineMeshPosition::Bend>& bends = bends_;
        bends.resize(framed.size());
        std::vector<LineMeshPosition*>& around = around_;
        around.resize(3 * framed.size());
        for (size_t k = 0; k < framed.size(); ++k) {
            const int p = framed[k];
            around[k] = positions[static_cast<size_t>(p)].get();
            around[framed.size() + k] = PreviousOf(p);
            around[2 * framed.size() + k] = NextOf(p);
        }
        LineMeshPosition::MeasureBends(framed.size(), around.data(), around.data() + framed.size(),
                                       around.data() + 2 * framed.size(), bends.data(), bendLanes_);
        // A frame carried onto its bisector hands that bisector on as the next frame's forward
        // axis, so the next turn need not wait for it: the turns are worked out ahead, side by
        // side, and the chain is left with one product and one scaling per point.
        LineMeshPosition::CarryTurns(framed.size(), bends.data(), bendLanes_);
        bool carried = false;
        for (size_t k = 0; k < framed.size(); ++k) {
            const int p = framed[k];
            const bool follows = carried && framed[k - 1] == p - 1;
            carried = positions[static_cast<size_t>(p)]->TurnFrame(
                PreviousOf(p), NextOf(p), p == 0, bends[k], follows ? &bends[k - 1].bisector : nullptr);
        }
        LineMeshPosition::PlaceCrossSections(framed.size(), around.data(), bends.data(), bendLanes_);

        // 5. Geometry. A point whose frame changed also ends the faces of the point before it;
        // when that point has no request of its own (its next point's neighbour moved), its
        // vertices and UVs are rewritten first, so the faces meet again.
        std::vector<int>& trailing = trailing_;
        trailing.clear();
        for (const int p : framed) {
            const int q = PreviousIndex(p);
            if (q >= 0 &&
                !(static_cast<size_t>(q) < refreshRequests.size() && refreshRequests[static_cast<size_t>(q)]))
                trailing.push_back(q);
        }
        std::sort(trailing.begin(), trailing.end());
        trailing.erase(std::unique(trailing.begin(), trailing.end()), trailing.end());
        for (const int q : trailing)
            positions[static_cast<size_t>(q)]->RefreshFaces(NextOf(q), verticesMain, UVsMain);

        const int n = static_cast<int>(shape.size());
        const int last = count() - 1;
        for (const Work& w : work) {
            const int p = w.point;
            const RefreshRequest& r = w.request;
            LineMeshPosition& point = *positions[static_cast<size_t>(p)];
            const LineMeshPosition* next = NextOf(p);
            if (r.needsFaces()) {
                if (!regenerateAllVertices) point.RemoveTriangles(subTrianglesMain);
                point.GenerateMeshData(p == 0 ? nullptr : PreviousOf(p), next, verticesMain, UVsMain);
                point.RefreshFaces(next, verticesMain, UVsMain);
                point.GenerateTriangles(subTrianglesMain);
            } else if (r.position || r.rotation || r.scale || r.shape) {
                point.RefreshFaces(next, verticesMain, UVsMain);
            }
            if (p == 0 || p == last) {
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
        point.RefreshFaces(next, verticesMain, UVsMain);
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
    m.bounds(PointBounds(verticesMain));
    if (meshCollider && useMeshCollider_) meshCollider->sharedMesh(mesh.shared());
    if (engine::MeshFilter* filter = gameObject() ? GetComponent<engine::MeshFilter>() : nullptr)
        filter->sharedMesh(mesh.shared());
}
