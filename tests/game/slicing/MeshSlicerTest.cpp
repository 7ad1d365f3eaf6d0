#include "SlicerTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/render/MeshPrimitives.h"
#include "game/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

namespace slicertest {
namespace {

TEST(MeshSlicerTest, CubeCutThroughItsMiddleGivesTwoClosedHalves) {
    const Mesh cube = engine::MeshPrimitives::Cube();
    const MeshSliceResult halves = MeshSlicer::SliceMesh(cube, Plane(Vector3::up, Vector3::zero), 1);
    ASSERT_TRUE(halves.sliced());
    EXPECT_EQ(OpenEdge(*halves.positive), "");
    EXPECT_EQ(OpenEdge(*halves.negative), "");
    EXPECT_NEAR(Volume(*halves.positive), 0.5, 1e-5);
    EXPECT_NEAR(Volume(*halves.negative), 0.5, 1e-5);
}

}  // namespace
}  // namespace slicertest
