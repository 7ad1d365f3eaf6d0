// 2D triangle tests and the ear-clipping triangulation.
//
// Polygons are expected clockwise in a y-up frame. A corner B between A and C is convex when the
// signed angle from A - B to C - B lies in [0, 180); it is an ear when no other remaining point
// lies in triangle ABC (edges included). The clipper walks the remaining points with a cursor and
// counts consecutive failures; a full round without an ear ends it with the triangles found so far,
// so a polygon given the other way round yields nothing instead of looping.
#include "game/geometry/mathlib/MyLib.h"

using engine::Vector2;

bool MyLib::IsInTriangle(const Vector2& P, const Vector2& A, const Vector2& B, const Vector2& C) {
    // Vector2::SignedAngle counts a zero cross product as positive, as this test needs.
    return Vector2::SignedAngle(P - A, B - A) >= 0.0f && Vector2::SignedAngle(P - B, C - B) >= 0.0f &&
           Vector2::SignedAngle(P - C, A - C) >= 0.0f;
}

void MyLib::AddTriangle(std::vector<int>& triangles, int A, int B, int C, bool flip) {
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

std::vector<int> MyLib::TriangulatePolylon(const std::vector<Vector2>& shape, bool flip) {
    std::vector<int> triangles;
    std::vector<int> working;
    for (int i = 0; i < static_cast<int>(shape.size()); ++i)
        working.push_back(i);

    int c = 0;
    int k = 0;
    while (k < static_cast<int>(working.size())) {
        const int size = static_cast<int>(working.size());
        const int i = LoopIndex(c + 1, size);
        const int prev = working[LoopIndex(i - 1, size)];
        const int cur = working[i];
        const int next = working[LoopIndex(i + 1, size)];
        if (size == 3) {
            AddTriangle(triangles, prev, cur, next, flip);
            return triangles;
        }

        const Vector2& A = shape[prev];
        const Vector2& B = shape[cur];
        const Vector2& C = shape[next];
        const float corner = Vector2::SignedAngle(A - B, C - B);
        if (corner >= 0.0f && corner < 180.0f) {
            bool ear = true;
            for (int entry : working) {
                if (entry == prev || entry == cur || entry == next) continue;
                if (IsInTriangle(shape[entry], A, B, C)) {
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
    }
    return triangles;
}
