#include "GeometryTestUtil.h"

#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Vector2;

namespace {

// Twice the signed area: negative for clockwise outlines (y up).
float SignedArea2(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * a.y - a.x * c.y);
}

float PolygonArea(const std::vector<Vector2>& shape) {
    float twice = 0;
    for (size_t i = 0; i < shape.size(); ++i) {
        const Vector2& a = shape[i];
        const Vector2& b = shape[(i + 1) % shape.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

TEST(MyLibTriangles, IsInTriangleCountsEdgesAndVerticesAsInside) {
    // Clockwise with y up.
    const Vector2 A{0, 0}, B{0, 1}, C{1, 0};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f / 3, 1.0f / 3}, true},  // centroid
        {A, true},
        {B, true},
        {C, true},
        {{0, 0.5f}, true},
        {{0.5f, 0.5f}, true},
        {{0.5f, 0}, true},  // edge midpoints
        {{1, 1}, false},
        {{-0.1f, 0.5f}, false},
        {{0.6f, 0.6f}, false},
        {{0.5f, -0.01f}, false},
        {{0, 2}, false},
        {{0, -1}, false},
        {{2, 0}, false},  // on an edge's line, past a vertex
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyLib::IsInTriangle(c.p, A, B, C), c.inside) << c.p;
}

TEST(MyLibTriangles, IsInTriangleAcceptsOnlyClockwiseTriangles) {
    const Vector2 A{-2, -1}, B{0, 3}, C{3, -1};
    ASSERT_LT(SignedArea2(A, B, C), 0);
    const Vector2 centroid = (A + B + C) / 3.0f;
    EXPECT_TRUE(MyLib::IsInTriangle(centroid, A, B, C));
    EXPECT_TRUE(MyLib::IsInTriangle({-1, 1}, A, B, C));    // on AB
    EXPECT_TRUE(MyLib::IsInTriangle({1.5f, 1}, A, B, C));  // on BC
    EXPECT_FALSE(MyLib::IsInTriangle({2, 1}, A, B, C));
    EXPECT_FALSE(MyLib::IsInTriangle(centroid, A, C, B));  // the same triangle wound the other way
}

TEST(MyLibTriangles, AddTriangleAppendsInOrderOrFlipped) {
    std::vector<int> triangles{9};
    MyLib::AddTriangle(triangles, 1, 2, 3, false);
    MyLib::AddTriangle(triangles, 4, 5, 6, true);
    EXPECT_EQ(triangles, (std::vector<int>{9, 1, 2, 3, 6, 5, 4}));
}

TEST(MyLibTriangles, EarClipperTriangulatesAClockwiseSquare) {
    const std::vector<Vector2> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon(square), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon(square, true), (std::vector<int>{2, 1, 0, 0, 3, 2}));
}

TEST(MyLibTriangles, EarClipperFindsNothingInTheOtherWinding) {
    const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(MyLibTestAccess::TriangulatePolylon(square).empty());
}

TEST(MyLibTriangles, EarClipperTakesThreePointsAsTheyAre) {
    // With three points left the triangle is written without a corner test, in either winding.
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon({{0, 0}, {0, 1}, {1, 0}}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon({{0, 0}, {1, 0}, {0, 1}}), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(MyLibTestAccess::TriangulatePolylon({}).empty());
}

TEST(MyLibTriangles, EarClipperSkipsReflexCornersAndPointsOnTheCandidateEdge) {
    // A square with a notch cut into its top edge, clockwise, starting next to the notch.
    // Corner 1 is reflex and skipped; after the ear (1, 2, 3) the corner (3, 4, 0) is refused
    // because point 1 lies on its edge from 0 to 3, and the clipper moves on to (4, 0, 1).
    const std::vector<Vector2> notched{{0, 2}, {1, 1}, {2, 2}, {2, 0}, {0, 0}};
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon(notched), (std::vector<int>{1, 2, 3, 4, 0, 1, 1, 3, 4}));

    // The same outline started at the other corner never meets the notch as a candidate.
    const std::vector<Vector2> rotated{{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}};
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon(rotated), (std::vector<int>{0, 1, 2, 2, 3, 4, 4, 0, 2}));
}

TEST(MyLibTriangles, EarClipperTreatsAStraightCornerAsNotConvex) {
    // Point 1 sits in the middle of the left edge: its corner is 180 degrees and is never clipped
    // on its own, which would leave a zero-area triangle.
    const std::vector<Vector2> shape{{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}};
    EXPECT_EQ(MyLibTestAccess::TriangulatePolylon(shape), (std::vector<int>{1, 2, 3, 3, 4, 0, 0, 1, 3}));
}

TEST(MyLibTriangles, EarClipperCoversClockwisePolygonsExactly) {
    std::vector<std::vector<Vector2>> shapes;
    // A regular octagon, clockwise (revert), and a clockwise "U" outline.
    shapes.push_back(MyLib::GetCirclePoints(1, 8, 0, true, false));
    shapes.push_back({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}});
    for (const auto& shape : shapes) {
        const std::vector<int> tris = MyLibTestAccess::TriangulatePolylon(shape);
        ASSERT_EQ(tris.size(), 3 * (shape.size() - 2));
        float area = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const float twice = SignedArea2(shape[tris[t]], shape[tris[t + 1]], shape[tris[t + 2]]);
            EXPECT_LE(twice, 1e-6f) << "triangle " << t / 3 << " is not clockwise";
            area += std::fabs(twice) / 2;
        }
        EXPECT_NEAR(area, PolygonArea(shape), 1e-4f);
    }
}

}  // namespace
