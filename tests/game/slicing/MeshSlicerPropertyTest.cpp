/*
 * Throws random planes at a set of closed shapes and checks each successful cut by properties that
 * need no expected mesh: finite numbers, no open edge, and volumes that add up. A ShapeCase pairs
 * a name with a function that builds the shape, and the instantiation at the end runs the one test
 * body once per shape. The halves of a cut are measured with the same helpers that first vouch for
 * the uncut shape.
 */
#include "SlicerTestSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshPrimitives.h"
#include "game/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

#include <random>

namespace slicertest {
namespace {

struct ShapeCase {
    const char* name;
    Mesh (*make)();
};

class MeshSlicerPropertyTest : public ::testing::TestWithParam<ShapeCase> {};

// Random planes through the shape's bounds: every cut that happens leaves two closed, consistently
// wound halves whose volumes add up to the whole, with nothing but finite numbers in them.
TEST_P(MeshSlicerPropertyTest, RandomPlanesGiveClosedHalvesThatKeepTheVolume) {
    // Planes near a corner of the bounds can pass a round shape by; muting keeps those misses from
    // filling the log.
    MeshSlicer::muteWarning(true);
    const Mesh mesh = GetParam().make();
    ASSERT_EQ(OpenEdge(mesh), "") << "the fixture itself must be closed";
    const double whole = Volume(mesh);
    ASSERT_GT(whole, 0.0);

    // The fixed seed repeats the same run on the same toolchain. The distribution's algorithm and
    // the order of the draws inside one argument list are left to the implementation, so cut
    // numbers need not match between compilers.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const engine::Bounds& bounds = mesh.bounds();
    int cuts = 0;
    for (int i = 0; i < 2000; ++i) {
        Vector3 normal(unit(random), unit(random), unit(random));
        // Normals shorter than 0.01 (squared length under 1e-4) have too little direction left to
        // trust.
        if (normal.sqrMagnitude() < 1e-4f) continue;
        const Vector3 point(bounds.center().x + bounds.extents().x * unit(random),
                            bounds.center().y + bounds.extents().y * unit(random),
                            bounds.center().z + bounds.extents().z * unit(random));
        const Plane plane(normal, point);
        const MeshSliceResult halves = MeshSlicer::SliceMesh(mesh, plane, 1);
        // A miss is a fair result for a random plane; an outcome that is neither a miss nor a cut
        // fails on the next line.
        if (halves.outcome == MeshSliceOutcome::Missed) continue;
        ASSERT_TRUE(halves.sliced()) << "cut " << i << " failed: outcome "
                                     << static_cast<int>(halves.outcome);
        ++cuts;
        for (const Mesh* half : {halves.positive.get(), halves.negative.get()}) {
            ASSERT_TRUE(AllFinite(*half)) << "cut " << i;
            ASSERT_EQ(OpenEdge(*half), "") << "cut " << i << " normal " << normal << " point " << point;
        }
        const double positive = Volume(*halves.positive);
        const double negative = Volume(*halves.negative);
        // The tolerance is relative, so large and small shapes are held to the same precision:
        // 0.0001 for a volume of 1.
        ASSERT_NEAR(positive + negative, whole, 1e-4 * whole) << "cut " << i;
        // A plane that grazes the shape leaves a sliver whose volume may round to just under zero,
        // hence the small negative bound.
        ASSERT_GT(positive, -1e-6) << "cut " << i;
        ASSERT_GT(negative, -1e-6) << "cut " << i;
    }
    // Guards against an empty pass: if nearly all planes missed, the loop would have checked
    // almost nothing.
    EXPECT_GT(cuts, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshSlicerPropertyTest,
    ::testing::Values(ShapeCase{"Cube", [] { return engine::MeshPrimitives::Cube(); }},
                      ShapeCase{"Cylinder", [] { return ClosedCylinder(); }},
                      ShapeCase{"Sphere", [] { return ClosedSphere(); }},
                      ShapeCase{"StarPrism", [] { return StarPrism(); }},
                      ShapeCase{"Torus", [] { return Torus(); }},
                      ShapeCase{"BumpySphere", [] { return ClosedSphere(16, 32, 0.5f, 0.3f); }}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slicertest
