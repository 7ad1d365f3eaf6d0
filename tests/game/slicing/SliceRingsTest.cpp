#include "SlicerTestSupport.h"

#include "game/geometry/mathlib/MyLib.h"
#include "game/slicing/MeshSlicer.h"
#include "game/slicing/SliceRings.h"

#include <gtest/gtest.h>

#include <random>

struct MyLibTestAccess {
    static std::vector<int> TriangulatePolylon(const std::vector<engine::Vector2>& shape) {
        return MyLib::TriangulatePolylon(shape);
    }
};

struct MeshSlicerTestAccess {
    static std::vector<int> TriangulatePolylon(const std::vector<engine::Vector2>& shape) {
        return MeshSlicer::TriangulatePolylon(shape);
    }
};

namespace slicertest {
namespace {

using Segment = SliceRings::Segment;

/// The links of the plain algorithm: every new segment tried against every earlier one in order
/// (other's A end while free, then its B end) until both of its ends are linked.
std::vector<std::pair<int, int>> ScanLinks(const std::vector<Segment>& input) {
    std::vector<Segment> list;
    auto equal = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (Segment s : input) {
        if (equal(s.A, s.B)) continue;
        const int self = static_cast<int>(list.size());
        list.push_back(s);
        for (int other = 0; other < self; ++other) {
            Segment& me = list[static_cast<size_t>(self)];
            if (me.segmentA >= 0 && me.segmentB >= 0) break;
            Segment& o = list[static_cast<size_t>(other)];
            if (o.segmentA < 0 && equal(o.A, me.A)) {
                me.segmentA = other;
                o.segmentA = self;
            } else if (o.segmentA < 0 && equal(o.A, me.B)) {
                me.segmentB = other;
                o.segmentA = self;
            } else if (o.segmentB < 0 && equal(o.B, me.B)) {
                me.segmentB = other;
                o.segmentB = self;
            } else if (o.segmentB < 0 && equal(o.B, me.A)) {
                me.segmentA = other;
                o.segmentB = self;
            }
        }
    }
    std::vector<std::pair<int, int>> links;
    for (const Segment& s : list)
        links.push_back({s.segmentA, s.segmentB});
    return links;
}

// Segment soups on a small grid of points, so that endpoints are shared by two, three or more
// segments and some segments are points: the hashed linking must give the links of the scan.
TEST(SliceRingsTest, HashedLinkingGivesTheLinksOfAFullScan) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 3);
    auto point = [&] {
        return Vector3(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)), 0.5f);
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Segment> input;
        const int count = 1 + round % 40;
        for (int i = 0; i < count; ++i)
            input.emplace_back(point(), point(), Vector3::up, Vector3::forward);
        SliceRings rings;
        for (const Segment& s : input)
            rings.AddSegmentToRings(s);
        const std::vector<std::pair<int, int>> expected = ScanLinks(input);
        ASSERT_EQ(rings.segments().size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(rings.segments()[i].segmentA, expected[i].first)
                << "round " << round << " segment " << i;
            EXPECT_EQ(rings.segments()[i].segmentB, expected[i].second)
                << "round " << round << " segment " << i;
        }
    }
}

// A square cut outline with one corner that a seam leaves 1e-7 apart still closes; ends further
// apart than 1e-5 leave it open.
TEST(SliceRingsTest, EndsARoundingErrorApartAreJoined) {
    for (const auto& [gap, closes] :
         std::vector<std::pair<float, bool>>{{0.0f, true}, {1e-7f, true}, {1e-4f, false}}) {
        const Vector3 c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const Vector3 outward[4] = {Vector3::down, Vector3::right, Vector3::up, Vector3::left};
        SliceRings rings;
        for (int i = 0; i < 4; ++i)
            rings.AddSegmentToRings(Segment(c[i], c[(i + 1) % 4] + Vector3(i == 0 ? gap : 0.0f, 0, 0),
                                            outward[i], Vector3::forward));
        std::vector<std::vector<Vector3>> found;
        EXPECT_EQ(rings.GetRings(found), closes) << "gap " << gap;
        if (closes) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].size(), 4u);
        }
    }
}

// A fine closed mesh cut by planes that pass within a hair of its vertices: crossings closer to
// each other than 1e-5 stay distinct points of the ring, so both halves still close.
TEST(SliceRingsTest, PlanesGrazingTheVerticesOfAFineMeshStillClose) {
    MeshSlicer::muteWarning(true);
    const Mesh sphere = ClosedSphere(60, 120, 0.5f);
    const double whole = Volume(sphere);
    int index = 0;
    for (float offset : {1e-6f, -1e-6f, 3e-6f, 2e-7f}) {
        for (const Vector3& normal :
             {Vector3(0.3f, 1, 0.2f), Vector3(1, 0.1f, -0.4f), Vector3(-0.2f, 0.5f, 1)}) {
            // Through a vertex of the mesh, nudged along the normal.
            const Vector3& vertex = sphere.vertices()[static_cast<size_t>(1000 + 97 * index++)];
            const Plane plane(normal.normalized(), vertex + normal.normalized() * offset);
            const MeshSliceResult halves = MeshSlicer::SliceMesh(sphere, plane);
            ASSERT_TRUE(halves.sliced()) << "offset " << offset << " normal " << normal;
            EXPECT_EQ(OpenEdge(*halves.positive), "") << "offset " << offset << " normal " << normal;
            EXPECT_EQ(OpenEdge(*halves.negative), "") << "offset " << offset << " normal " << normal;
            EXPECT_NEAR(Volume(*halves.positive) + Volume(*halves.negative), whole, 1e-4 * whole);
        }
    }
}

// On polygons the plain ear clipper finishes, ours clips the same ears in the same order.
TEST(EarClipperTest, MatchesTheSharedEarClipperWhereThatOneFinishes) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> radius(0.3f, 1.0f);
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        // A star-shaped polygon, clockwise (y up): angles decreasing.
        std::vector<Vector2> shape;
        const int n = 3 + round % 30;
        for (int i = 0; i < n; ++i) {
            const float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const float r = radius(random);
            shape.push_back({r * std::cos(a), r * std::sin(a)});
        }
        const std::vector<int> plain = MyLibTestAccess::TriangulatePolylon(shape);
        if (plain.size() != static_cast<size_t>(3 * (n - 2))) continue;
        ++compared;
        EXPECT_EQ(MeshSlicerTestAccess::TriangulatePolylon(shape), plain) << "round " << round;
    }
    EXPECT_GT(compared, 150);
}

TEST(EarClipperTest, FinishesAStraightRunThatRoundingBent) {
    // A rectangle whose long bottom side holds points pushed a hair off the line, alternately in and
    // out: corners that should be straight read as slightly reflex.
    std::vector<Vector2> shape = {{0, 0}, {0, 1}, {4, 1}, {4, 0}};
    for (int i = 7; i >= 1; --i)
        shape.push_back({0.5f * static_cast<float>(i), i % 2 == 0 ? 1e-7f : -1e-7f});
    const std::vector<int> tris = MeshSlicerTestAccess::TriangulatePolylon(shape);
    EXPECT_EQ(tris.size(), 3 * (shape.size() - 2));
    double area = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector2 a = shape[static_cast<size_t>(tris[t])], b = shape[static_cast<size_t>(tris[t + 1])],
                      c = shape[static_cast<size_t>(tris[t + 2])];
        area += 0.5 * -((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_NEAR(area, 4.0, 1e-5) << "clockwise triangles covering the rectangle once";
}

TEST(EarClipperTest, AnOutlineWoundTheOtherWayGivesNothing) {
    const std::vector<Vector2> counterClockwise = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(MeshSlicerTestAccess::TriangulatePolylon(counterClockwise).empty());
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(MeshSlicerTestAccess::TriangulatePolylon(clockwise), (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

}  // namespace
}  // namespace slicertest
