/*
 * Checks how MyLib::CombineMesh joins meshes: vertices are appended in list order, and the
 * triangles of sub-mesh k go into sub-mesh k of the result, shifted by the number of vertices
 * before them. The test meshes lie along x from different bases, so a vertex's x tells which input
 * it came from.
 */
#include "GeometryTestUtil.h"

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <vector>

using engine::LogCapture;
using engine::Mesh;
using engine::Vector3;
using geometrytest::Near;

namespace {

// A mesh of `count` vertices placed at (base + i, 0, 0) with the given sub-meshes.
Mesh MakeMesh(float base, int count, const std::vector<std::vector<int>>& subMeshes) {
    Mesh m;
    std::vector<Vector3> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back({base + static_cast<float>(i), 0, 0});
    m.vertices(vertices);
    // Set before the triangles, so that each k below is within the count.
    m.subMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t k = 0; k < subMeshes.size(); ++k)
        m.SetTriangles(subMeshes[k], static_cast<int>(k));
    return m;
}

TEST(MyLibMesh, CombineMeshOffsetsEachMeshsTrianglesBySubMesh) {
    Mesh a = MakeMesh(0, 3, {{0, 1, 2}});
    Mesh b = MakeMesh(10, 4, {{0, 1, 2}, {0, 2, 3}});
    Mesh c = MakeMesh(20, 3, {{2, 1, 0}});
    // Extra channels on the inputs are not carried.
    a.normals({Vector3::up, Vector3::up, Vector3::up});
    a.uv({{0, 0}, {1, 0}, {0, 1}});

    const Mesh combined = MyLib::CombineMesh({&a, &b, &c});
    ASSERT_EQ(combined.vertexCount(), 10);
    const std::vector<float> xs = {0, 1, 2, 10, 11, 12, 13, 20, 21, 22};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(combined.vertices()[static_cast<size_t>(i)].x, xs[static_cast<size_t>(i)])
            << "vertex " << i;
    ASSERT_EQ(combined.subMeshCount(), 2);
    // The vertex offsets are 0, 3 and 7: c's {2, 1, 0} becomes {9, 8, 7} with its winding kept,
    // and b's second sub-mesh {0, 2, 3} becomes {3, 5, 6}.
    EXPECT_EQ(combined.GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 9, 8, 7}));
    EXPECT_EQ(combined.GetTriangles(1), (std::vector<int>{3, 5, 6}));
    EXPECT_TRUE(combined.normals().empty());
    EXPECT_TRUE(combined.uv().empty());
    EXPECT_TRUE(combined.colors().empty());
    EXPECT_EQ(combined.Validate(), "");
    EXPECT_TRUE(Near(combined.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(Near(combined.bounds().max(), {22, 0, 0}));
}

TEST(MyLibMesh, CombineMeshTakesTheLargestSubMeshCountWhereverItComes) {
    struct Case {
        std::vector<int> subMeshCounts;
        int expected;
    };
    // An empty list still yields a mesh with one sub-mesh.
    const Case cases[] = {
        {{}, 1}, {{1}, 1}, {{1, 3}, 3}, {{3, 1}, 3}, {{2, 4, 1}, 4},
    };
    for (const Case& c : cases) {
        std::vector<Mesh> meshes;
        for (int n : c.subMeshCounts)
            meshes.push_back(
                MakeMesh(0, 3, std::vector<std::vector<int>>(static_cast<size_t>(n), {0, 1, 2})));
        // The pointers are taken only once `meshes` is complete, because a push_back that
        // reallocates would leave earlier ones dangling.
        std::vector<const Mesh*> input;
        for (const Mesh& m : meshes)
            input.push_back(&m);
        const Mesh combined = MyLib::CombineMesh(input);
        EXPECT_EQ(combined.subMeshCount(), c.expected) << c.subMeshCounts.size() << " meshes";
        // Sub-mesh k gets one triangle from every mesh that has a k-th sub-mesh.
        for (int k = 0; k < combined.subMeshCount(); ++k) {
            size_t having = 0;
            for (int n : c.subMeshCounts)
                if (n > k) ++having;
            // For counts {2, 4, 1}, sub-mesh 0 gets 9 indices, sub-mesh 1 gets 6, and sub-meshes 2
            // and 3 get 3 each.
            EXPECT_EQ(combined.GetTriangles(k).size(), 3 * having) << "sub-mesh " << k;
        }
    }
}

TEST(MyLibMesh, CombineMeshSkipsMissingMeshes) {
    const Mesh a = MakeMesh(0, 3, {{0, 1, 2}});
    LogCapture cap;
    // A null entry adds no offset, and a mesh listed twice is copied twice, the second time
    // shifted by 3.
    const Mesh combined = MyLib::CombineMesh({nullptr, &a, nullptr, &a});
    EXPECT_EQ(combined.vertexCount(), 6);
    EXPECT_EQ(combined.GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(cap.Contains("MyLib.CombineMesh: a missing mesh in the list was skipped")) << cap.Text();
}

}  // namespace
