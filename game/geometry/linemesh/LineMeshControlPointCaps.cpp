// The caps that close the two ends of an open line mesh.
//
// A cap is the end point's cross-section triangulated by ear clipping on the unscaled 2D shape.
// Its vertices live in the slots the renderer reserves at the start of the buffers (0..k-1 for the
// start cap, k..2k-1 for the end cap) and its k - 2 triangles in reserved triangle slots (from 0
// for the start cap, from k - 2 for the end cap), so a cap is rewritten in place and never moves.
// The start cap faces backwards along the line; the end cap is wound the other way and faces
// forwards. A shape that is not wound clockwise finds no ear and leaves its slots as they were.
#include "engine/math/Mathf.h"
#include "game/geometry/linemesh/LineMeshControlPoint.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

using engine::Vector2;
using engine::Vector3;

void LineMeshPosition::ReplaceTriangle(std::vector<int>& triangles, int triangleID, int A, int B, int C,
                                       bool flip) {
    if (triangleID < 0) return;
    const size_t at = static_cast<size_t>(triangleID) * 3;
    if (at + 2 >= triangles.size()) return;
    triangles[at] = flip ? C : A;
    triangles[at + 1] = B;
    triangles[at + 2] = flip ? A : C;
}

bool LineMeshPosition::IsInTriangle(const Vector2& P, const Vector2& A, const Vector2& B, const Vector2& C) {
    return MyLib::IsInTriangle(P, A, B, C);
}

void LineMeshPosition::GenerateExtremityMeshData(std::vector<Vector3>& vertices, std::vector<Vector2>& UVs,
                                                 std::vector<SubTriangles>& subTriangles, int extremityID,
                                                 int shapeLenght, bool end) const {
    const int k = static_cast<int>(shape2D.size());
    const int d = end ? k : 0;
    for (int i = 0; i < k; ++i) {
        const size_t slot = static_cast<size_t>(d + i);
        if (slot < vertices.size() && static_cast<size_t>(i) < shape3D.size())
            vertices[slot] = shape3D[static_cast<size_t>(i)];
        if (slot < UVs.size()) UVs[slot] = Vector2::zero;
    }
    if (extremityID < 0 || static_cast<size_t>(extremityID) >= subTriangles.size()) return;
    std::vector<int>& T = subTriangles[static_cast<size_t>(extremityID)].triangles;

    std::vector<int> working(static_cast<size_t>(k));
    std::iota(working.begin(), working.end(), 0);
    int c = 0;
    int t = end ? shapeLenght - 2 : 0;
    while (true) {
        const int size = static_cast<int>(working.size());
        if (c >= size || size < 3) break;
        const int prev = working[static_cast<size_t>(MyLib::LoopIndex(c - 1, size))];
        const int cur = working[static_cast<size_t>(c)];
        const int next = working[static_cast<size_t>(MyLib::LoopIndex(c + 1, size))];
        if (size == 3) {
            ReplaceTriangle(T, t, prev + d, cur + d, next + d, end);
            break;
        }
        const Vector2& A = shape2D[static_cast<size_t>(prev)];
        const Vector2& B = shape2D[static_cast<size_t>(cur)];
        const Vector2& C = shape2D[static_cast<size_t>(next)];
        const float corner = Vector2::SignedAngle(A - B, C - B);
        bool ear = corner >= 0.0f && corner < 180.0f;
        for (size_t e = 0; ear && e < working.size(); ++e) {
            const int other = working[e];
            if (other == prev || other == cur || other == next) continue;
            if (IsInTriangle(shape2D[static_cast<size_t>(other)], A, B, C)) ear = false;
        }
        if (ear) {
            ReplaceTriangle(T, t, prev + d, cur + d, next + d, end);
            working.erase(working.begin() + c);
            t += 1;
            c = 1;
        } else {
            c += 1;
        }
    }
}

void LineMeshPosition::RefreshExtremityVertices(std::vector<Vector3>& vertices, bool end) const {
    const size_t k = shape2D.size();
    const size_t base = end ? k : 0;
    for (size_t i = 0; i < k && i < shape3D.size(); ++i)
        if (base + i < vertices.size()) vertices[base + i] = shape3D[i];
}

void LineMeshPosition::RefreshExtremityUVs(std::vector<Vector2>& UVs, bool end) const {
    const size_t k = shape2D.size();
    if (k == 0) return;
    float xmin = shape2D[0].x, xmax = shape2D[0].x, ymin = shape2D[0].y, ymax = shape2D[0].y;
    for (const Vector2& p : shape2D) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const float tx = extremityUVsTilling.x == 0.0f ? 1.0f : extremityUVsTilling.x;
    const float ty = extremityUVsTilling.y == 0.0f ? 1.0f : extremityUVsTilling.y;
    const size_t base = end ? k : 0;
    for (size_t i = 0; i < k; ++i) {
        const Vector2& p = shape2D[i];
        const float u =
            end ? engine::Mathf::InverseLerp(xmax, xmin, p.x) : engine::Mathf::InverseLerp(xmin, xmax, p.x);
        const float v =
            end ? engine::Mathf::InverseLerp(ymax, ymin, p.y) : engine::Mathf::InverseLerp(ymin, ymax, p.y);
        if (base + i < UVs.size())
            UVs[base + i] = Vector2{extremityUVsOffset.x + u * tx, extremityUVsOffset.y + v * ty};
    }
}
