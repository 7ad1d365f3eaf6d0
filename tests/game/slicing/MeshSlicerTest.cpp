/*
 * Pins down what MeshSlicer does with chosen inputs, from bare meshes up to scene objects. The box
 * cases check the layout of the halves in detail, and the single tests after them cover a vertex
 * on the plane, a ring-shaped cut, open or broken input, warnings, names and the change from world
 * to local plane. SliceObjectTest then builds an object with renderer and collider under a turned
 * parent and follows it through the replacement by its two pieces. Log texts and a stored
 * preference are part of the checked behaviour, so several tests capture the log or read
 * PlayerPrefs.
 */
#include "SlicerTestSupport.h"
#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/slicing/MeshSlicer.h"

#include <gtest/gtest.h>

namespace slicertest {
namespace {

// Compared with what the slicer logs. Rewording a message there breaks the tests that expect a
// count of 1, while a test that expects 0 would go on passing unnoticed, so keep both sides in
// step.
constexpr const char* kMissed = "The cutting plane doesn't intersect with the Mesh. There is nothing to cut.";
constexpr const char* kImpossible = "This cut is impossible :/ (BUG)";

// Index lists hold three entries per triangle. The sum runs over all sub-meshes, so cap triangles
// are counted along with the surface.
int TriangleCount(const Mesh& mesh) {
    int count = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        count += static_cast<int>(mesh.GetTriangles(s).size()) / 3;
    return count;
}

// One cut of the unit box, which spans -0.5 to 0.5 on each axis. The positive side is the one the
// normal points to, and the negative half is expected to hold the rest, 1 - positiveVolume.
struct BoxCut {
    const char* name;
    Vector3 normal;
    Vector3 point;
    double positiveVolume;
};

class MeshSlicerBoxTest : public ::testing::TestWithParam<BoxCut> {};

// A unit box, caps in sub-mesh 2 (one past the box's own sub-mesh, so sub-mesh 1 stays empty).
TEST_P(MeshSlicerBoxTest, HalvesHaveOwnVerticesAndFlatCapsInTheCapSubMesh) {
    const BoxCut c = GetParam();
    const Mesh box = engine::MeshPrimitives::Cube();
    const Plane plane(c.normal, c.point);
    const MeshSliceResult halves = MeshSlicer::SliceMesh(box, plane, 2);
    ASSERT_TRUE(halves.sliced());
    // Six faces with four corners each make 24; faces don't share vertices because their normals
    // differ.
    EXPECT_EQ(box.vertexCount(), 24) << "the input is left as it was";

    for (bool positive : {true, false}) {
        SCOPED_TRACE(positive ? "positive half" : "negative half");
        const Mesh& half = positive ? *halves.positive : *halves.negative;
        // Halves share no vertices between triangles: each triangle brings its own three. Code
        // that reads a half can't count on shared indices to find neighbouring triangles.
        EXPECT_EQ(half.vertexCount(), 3 * TriangleCount(half));
        EXPECT_EQ(half.normals().size(), half.vertices().size());
        EXPECT_EQ(half.uv().size(), half.vertices().size());
        // Asking for caps in sub-mesh 2 makes the half grow to three sub-meshes, including the
        // empty one between.
        ASSERT_EQ(half.subMeshCount(), 3);
        EXPECT_TRUE(half.GetTriangles(1).empty());
        const std::vector<int>& cap = half.GetTriangles(2);
        ASSERT_FALSE(cap.empty());
        // The cut face looks away from the material behind it. For a plane facing up, the upper
        // (positive) half has its cap at the bottom, facing down, against the plane's normal; the
        // lower half's cap faces up, along it.
        const Vector3 capNormal = positive ? -plane.normal() : plane.normal();
        for (int index : cap) {
            const size_t i = static_cast<size_t>(index);
            // Caps carry no texture layout: the coordinates exist, to keep the array as long as
            // the vertices, but are all zero.
            EXPECT_EQ(half.uv()[i], Vector2::zero);
            EXPECT_VEC_NEAR(half.normals()[i], capNormal, 1e-6f);
            EXPECT_NEAR(plane.GetDistanceToPoint(half.vertices()[i]), 0.0f, 1e-5f);
        }
        // Cap triangles face out of the half: their winding gives the cap normal.
        for (size_t t = 0; t + 2 < cap.size(); t += 3) {
            const Vector3 a = half.vertices()[static_cast<size_t>(cap[t])];
            const Vector3 b = half.vertices()[static_cast<size_t>(cap[t + 1])];
            const Vector3 d = half.vertices()[static_cast<size_t>(cap[t + 2])];
            // The cross product points along the triangle's facing, so a flipped triangle gives a
            // clearly negative dot product. Slivers give about zero, which the tolerance lets
            // through.
            EXPECT_GE(Vector3::Dot(Vector3::Cross(b - a, d - a), capNormal), -1e-6f);
        }
        // No vertex may stay behind on the wrong side. Cap vertices and the new edge points lie on
        // the plane itself, so both directions need a little slack.
        for (const Vector3& v : half.vertices()) {
            const float side = plane.GetDistanceToPoint(v);
            if (positive)
                EXPECT_GE(side, -1e-5f);
            else
                EXPECT_LE(side, 1e-5f);
        }
        EXPECT_EQ(OpenEdge(half), "");
    }
    EXPECT_NEAR(Volume(*halves.positive), c.positiveVolume, 1e-5);
    EXPECT_NEAR(Volume(*halves.negative), 1.0 - c.positiveVolume, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MeshSlicerBoxTest,
    ::testing::Values(BoxCut{"ThroughTheMiddle", Vector3::up, Vector3::zero, 0.5},
                      BoxCut{"NearTheTop", Vector3::up, {0, 0.3f, 0}, 0.2},
                      BoxCut{"FacingDown", Vector3::down, {0, 0.3f, 0}, 0.8},
                      BoxCut{"Diagonal", Vector3(1, 1, 0).normalized(), Vector3::zero, 0.5}),
    [](const ::testing::TestParamInfo<BoxCut>& info) { return std::string(info.param.name); });

// A tetrahedron whose apex (0, 1, 0) sits on the cutting plane y = 1.
Mesh Tetrahedron() {
    // The base is a triangle at y = 0 and the faces are wound to point outwards, which gives the
    // positive volume the test asserts first: base area 1.74 * 1.5 / 2 = 1.305, times height 1,
    // divided by 3, is 0.435.
    const Vector3 apex(0, 1, 0), a(0, 0, 1), b(0.87f, 0, -0.5f), d(-0.87f, 0, -0.5f);
    return FromFaces("Tetra", {{apex, a, b}, {apex, b, d}, {apex, d, a}, {a, d, b}});
}

TEST(MeshSlicerTest, APointOnThePlaneCountsAsNegative) {
    const Mesh tetra = Tetrahedron();
    ASSERT_EQ(OpenEdge(tetra), "");
    ASSERT_GT(Volume(tetra), 0.0);
    engine::LogCapture log;

    // Facing up, everything is below or on the plane: nothing to cut.
    MeshSliceResult missed = MeshSlicer::SliceMesh(tetra, Plane(Vector3::up, Vector3(0, 1, 0)));
    EXPECT_EQ(missed.outcome, MeshSliceOutcome::Missed);
    EXPECT_EQ(log.Count(kMissed), 1);

    // Facing down, the apex alone is negative: each side face splits with both crossings at the
    // apex, a degenerate triangle to the negative half and two to the positive one; the cut edges
    // are points and dropped, so there is no cap.
    MeshSliceResult halves = MeshSlicer::SliceMesh(tetra, Plane(Vector3::down, Vector3(0, 1, 0)));
    ASSERT_TRUE(halves.sliced());
    // Two triangles from each of the three side faces plus the untouched base, which lies wholly
    // on the positive side: 7.
    EXPECT_EQ(TriangleCount(*halves.positive), 3 * 2 + 1);
    EXPECT_EQ(TriangleCount(*halves.negative), 3);
    // The negative half is made of three triangles collapsed to the apex, so it has triangles but
    // no volume.
    for (const Vector3& v : halves.negative->vertices())
        EXPECT_VEC_NEAR(v, Vector3(0, 1, 0), 1e-6f);
    EXPECT_EQ(OpenEdge(*halves.positive), "");
    EXPECT_NEAR(Volume(*halves.positive), Volume(tetra), 1e-6);
    // A cut that yields no cap is not by itself an impossible one; compare the open quad further
    // down, which is reported.
    EXPECT_EQ(log.Count(kImpossible), 0);
}

// Cut flat through its middle, a torus shows a ring: the cap covers the ring and leaves the hole
// open, on both halves.
TEST(MeshSlicerTest, ACapLeavesTheHoleOfARingOpen) {
    const Mesh torus = Torus();
    ASSERT_GT(Volume(torus), 0.0);
    // The plane lies slightly above the middle. With a tube radius of about 0.2 the ring's half
    // width there is sqrt(0.04 - 0.0001), still about 0.2, so the rims stay near 0.3 and 0.7.
    const MeshSliceResult halves = MeshSlicer::SliceMesh(torus, Plane(Vector3::up, Vector3(0, 0.01f, 0)), 1);
    ASSERT_TRUE(halves.sliced());
    for (const Mesh* half : {halves.positive.get(), halves.negative.get()}) {
        EXPECT_EQ(OpenEdge(*half), "");
        const std::vector<int>& cap = half->GetTriangles(1);
        ASSERT_FALSE(cap.empty());
        double area = 0;
        for (size_t t = 0; t + 2 < cap.size(); t += 3) {
            const Vector3 a = half->vertices()[static_cast<size_t>(cap[t])];
            const Vector3 b = half->vertices()[static_cast<size_t>(cap[t + 1])];
            const Vector3 c = half->vertices()[static_cast<size_t>(cap[t + 2])];
            // Areas are added without a sign, so overlapping cap triangles would push the sum
            // above the expected ring instead of cancelling out.
            area += 0.5 * Vector3::Cross(b - a, c - a).magnitude();
            // No cap triangle reaches into the hole (inner radius about 0.3).
            EXPECT_GT(((a + b + c) / 3.0f).magnitude(), 0.28f);
        }
        // The ring between the tube's inner and outer rims, about pi (0.7^2 - 0.3^2).
        EXPECT_NEAR(area, 3.14159 * (0.7 * 0.7 - 0.3 * 0.3), 0.05);
    }
    EXPECT_NEAR(Volume(*halves.positive) + Volume(*halves.negative), Volume(torus), 1e-5);
}

TEST(MeshSlicerTest, AnOpenSurfaceCannotBeCut) {
    // A flat sheet meets the plane in a single line instead of a closed loop, so there is no
    // outline that a cap could fill.
    const Mesh quad = engine::MeshPrimitives::Quad();
    engine::LogCapture log;
    const MeshSliceResult halves = MeshSlicer::SliceMesh(quad, Plane(Vector3::right, Vector3::zero));
    EXPECT_EQ(halves.outcome, MeshSliceOutcome::Impossible);
    // A failed cut hands out neither half, so callers must look at the outcome before they follow
    // the pointers.
    EXPECT_FALSE(halves.positive);
    EXPECT_FALSE(halves.negative);
    EXPECT_EQ(log.Count(kImpossible), 1) << log.Text();
}

TEST(MeshSlicerTest, MutedWarningsAreStoredAndKeepTheLogQuiet) {
    // Needs the preference to be unset, or zero, when the test begins.
    EXPECT_FALSE(MeshSlicer::muteWarning()) << "absent reads as false";
    MeshSlicer::muteWarning(true);
    // The default of -1 tells a missing key apart from a stored 0 or 1. The key's name is part of
    // the contract, as the setting outlives the process that wrote it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MeshSlicer_muteWarnings", -1), 1);
    {
        engine::LogCapture log;
        const Mesh cube = engine::MeshPrimitives::Cube();
        EXPECT_FALSE(MeshSlicer::SliceMesh(cube, Plane(Vector3::up, Vector3(0, 5, 0))).sliced());
        // Tests the result itself as a bool, where the check above asks sliced(); both read false
        // for a failed cut. The pair covers both warnings, the miss and the impossible cut.
        EXPECT_FALSE(
            MeshSlicer::SliceMesh(engine::MeshPrimitives::Quad(), Plane(Vector3::right, Vector3::zero)));
        EXPECT_TRUE(log.entries().empty()) << log.Text();
    }
    MeshSlicer::muteWarning(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MeshSlicer_muteWarnings", -1), 0);
    // Written past the setter, which stores 0 or 1, to show how the getter reads other values.
    engine::PlayerPrefs::SetInt("MeshSlicer_muteWarnings", 7);
    EXPECT_TRUE(MeshSlicer::muteWarning()) << "any non-zero value mutes";
}

TEST(MeshSlicerTest, HalvesAreNamedOnceWithTheSlicedSuffix) {
    Mesh cube = engine::MeshPrimitives::Cube();
    const Plane plane(Vector3::up, Vector3::zero);
    // The suffix is looked for anywhere in the name, not only at its end: "a_sliced_b" stays as it
    // is. That way pieces cut again and again don't collect suffixes.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Crate", "Crate_sliced"}, {"Crate_sliced", "Crate_sliced"}, {"a_sliced_b", "a_sliced_b"}}) {
        cube.name = name;
        const MeshSliceResult halves = MeshSlicer::SliceMesh(cube, plane);
        ASSERT_TRUE(halves.sliced());
        EXPECT_EQ(halves.positive->name, expected);
        EXPECT_EQ(halves.negative->name, expected);
    }
}

TEST(MeshSlicerTest, UnreadableInputIsRefusedWithAnError) {
    Mesh broken = engine::MeshPrimitives::Cube();
    // The cube has vertices 0 to 23, so index 99 points past the end of the array. The slicer has
    // to notice this before it reads a vertex through it.
    broken.SetTriangles({0, 1, 99}, 0);
    engine::LogCapture log;
    EXPECT_EQ(MeshSlicer::SliceMesh(broken, Plane(Vector3::up, Vector3::zero)).outcome,
              MeshSliceOutcome::InvalidMesh);
    const Mesh cube = engine::MeshPrimitives::Cube();
    Plane nan(Vector3::up, Vector3::zero);
    // Each ordered comparison with NaN is false, so no vertex could be sorted to the positive side
    // by its distance and the cut would be meaningless.
    nan.distance(std::nanf(""));
    EXPECT_EQ(MeshSlicer::SliceMesh(cube, nan).outcome, MeshSliceOutcome::InvalidMesh);
    // One error for the broken mesh and one for the plane. Both carry the name Cube, because the
    // broken mesh is a changed copy of the same primitive.
    EXPECT_EQ(log.Count("SLICING: [Cube] cannot be cut"), 2) << log.Text();
}

// The cut of an object happens in its own space: a world plane through a point keeps that point
// on the local plane, and the sides agree, for any pose and scale without skew (a non-uniform
// scale only on the object itself or below unturned parents).
TEST(MeshSlicerTest, InverseTransformPlaneKeepsPointsAndSides) {
    testsupport::TestScene scene;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->position({1, -2, 3});
    parent->transform()->rotation(engine::Quaternion::Euler(10, 70, -30));
    // Uniform on purpose: the child is turned relative to its parent, and a non-uniform scale here
    // would skew it, which the test's premise rules out.
    parent->transform()->localScale({2, 2, 2});
    engine::GameObject* go = engine::GameObject::Create("Child");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition({0.5f, 1, -1});
    go->transform()->rotation(engine::Quaternion::Euler(-40, 15, 80));
    // The uneven scale is what makes this hard: a normal can't be carried over like a direction
    // when the axes stretch differently, or it would no longer stand at right angles to the plane.
    go->transform()->localScale({1, 3, 0.25f});
    engine::Transform* t = go->transform();

    const Plane world(Vector3(0.3f, 0.8f, -0.5f).normalized(), Vector3(2, 0, 1));
    const Plane local = MeshSlicer::InverseTransformPlane(world, t);
    // The length has to be brought back to 1 after the scaling, or GetDistanceToPoint would no
    // longer return distances.
    EXPECT_NEAR(local.normal().magnitude(), 1.0f, 1e-5f);
    for (const Vector3& p :
         {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-2, 0.5f, 1), Vector3(0.1f, -3, -2)}) {
        // Takes a local point to the world, drops it onto the world plane and brings it back,
        // where it must lie on the local plane.
        const Vector3 onWorld = world.ClosestPointOnPlane(t->TransformPoint(p));
        EXPECT_NEAR(local.GetDistanceToPoint(t->InverseTransformPoint(onWorld)), 0.0f, 1e-4f) << p;
        const float worldSide = world.GetDistanceToPoint(t->TransformPoint(p));
        const float localSide = local.GetDistanceToPoint(p);
        // Right beside the plane rounding alone can flip the sign, so points closer than 0.001 are
        // not compared. Only the signs are, since distances differ between the two spaces under
        // scale.
        if (std::fabs(worldSide) > 1e-3f) {
            EXPECT_EQ(worldSide > 0, localSide > 0) << p;
        }
    }
}

// Builds the object that the SliceObject tests cut. The parent's turn and the child's offset and
// scale make a piece that loses its place in the hierarchy, or mixes up local and world pose, show
// up in the checks.
class SliceObjectTest : public testsupport::SceneTest {
protected:
    /// A box object under a turned parent, with a renderer of one material and a mesh collider.
    engine::GameObject* MakeBox(const std::string& name) {
        parent = engine::GameObject::Create("Holder");
        parent->transform()->position({0, 2, 0});
        parent->transform()->rotation(engine::Quaternion::Euler(0, 30, 0));
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->localPosition({1, 0, 0});
        go->transform()->localScale({2, 1, 1});
        go->AddComponent<engine::MeshFilter>()->sharedMesh(
            std::make_shared<Mesh>(engine::MeshPrimitives::Cube()));
        body = std::make_shared<engine::Material>();
        // A single material for the cube's single sub-mesh, so an appended cap material lands in
        // slot 1.
        go->AddComponent<engine::MeshRenderer>()->sharedMaterials(
            {engine::Asset<engine::Material>("body", body)});
        go->AddComponent<engine::MeshCollider>()->convex(true);
        return go;
    }

    engine::GameObject* parent = nullptr;
    std::shared_ptr<engine::Material> body;
};

TEST_F(SliceObjectTest, CopiesReplaceTheObjectWithTheCapMaterialAppended) {
    engine::GameObject* box = MakeBox("Crate");
    // Read before the cut; the plane goes through this point, so it is sure to cross the box.
    const Vector3 centre = box->transform()->position();
    const engine::Asset<engine::Material> capMaterial("cap", std::make_shared<engine::Material>());
    const Plane plane(Vector3(0.2f, 1, 0.1f).normalized(), centre);

    const auto pieces = MeshSlicer::SliceObject(box, plane, capMaterial);
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->size(), 2u);
    const auto* renderer = box->GetComponent<engine::MeshRenderer>();
    // The cut object can still be inspected here, since it is only marked for destruction until
    // the next frame. Appending before the cut is what lets the pieces inherit both materials.
    ASSERT_EQ(renderer->materialCount(), 2) << "the cap material is appended before the cut";
    EXPECT_EQ(renderer->sharedMaterials()[1].get(), capMaterial.get());

    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* piece = (*pieces)[i];
        EXPECT_EQ(piece->name(), "Crate_sliced");
        EXPECT_EQ(piece->transform()->parent(), parent->transform());
        // The local pose is compared, not the world one: pieces hang under the same parent and
        // take over the original's local values unchanged.
        EXPECT_VEC_NEAR(piece->transform()->localPosition(), Vector3(1, 0, 0), 1e-6f);
        EXPECT_VEC_NEAR(piece->transform()->localScale(), Vector3(2, 1, 1), 1e-6f);
        const Mesh* mesh = piece->GetComponent<engine::MeshFilter>()->sharedMesh().get();
        ASSERT_NE(mesh, nullptr);
        // Collider and filter must refer to the same half, or the piece would collide with a shape
        // other than the one drawn. The cast brings both pointers to the base type for the
        // comparison.
        EXPECT_EQ(piece->GetComponent<engine::MeshCollider>()->sharedMesh().get(),
                  static_cast<const engine::MeshData*>(mesh));
        ASSERT_EQ(mesh->subMeshCount(), 2) << "caps in the appended material's slot";
        EXPECT_FALSE(mesh->GetTriangles(1).empty());
        EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->sharedMaterials()[1].get(), capMaterial.get());
        // Positive piece first: its vertices, in world space, are on the positive side.
        const bool positive = i == 0;
        for (const Vector3& v : mesh->vertices()) {
            const float side = plane.GetDistanceToPoint(piece->transform()->TransformPoint(v));
            EXPECT_TRUE(positive ? side > -1e-4f : side < 1e-4f) << side;
        }
    }
    EXPECT_TRUE(box->IsDestroyPending());
    Tick();
    // The frame carries out the pending destruction: the holder goes from three children, the box
    // and two pieces, to just the pieces.
    EXPECT_EQ(parent->transform()->childCount(), 2);
}

// With the cap material already in slot 0, nothing is appended and the caps join the cube's own
// triangles in sub-mesh 0. Hence one material and one sub-mesh. The name already has its suffix
// and is kept.
TEST_F(SliceObjectTest, AMaterialAlreadyOnTheRendererIsReused) {
    engine::GameObject* box = MakeBox("Crate_sliced");
    const engine::Asset<engine::Material> same("body", body);
    const auto pieces = MeshSlicer::SliceObject(box, Plane(Vector3::up, box->transform()->position()), same);
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->size(), 2u);
    EXPECT_EQ(box->GetComponent<engine::MeshRenderer>()->materialCount(), 1);
    for (engine::GameObject* piece : *pieces) {
        EXPECT_EQ(piece->name(), "Crate_sliced");
        EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh()->subMeshCount(), 1);
    }
}

// Separates two kinds of failure: no value when there is no mesh to cut, whether the filter is
// missing or empty, and an empty list when there is a mesh but the plane misses it. In the second
// case the object must survive untouched.
TEST_F(SliceObjectTest, NothingHappensWithoutAMeshOrACut) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    EXPECT_FALSE(MeshSlicer::SliceObject(bare, Plane(Vector3::up, Vector3::zero)).has_value());
    bare->AddComponent<engine::MeshFilter>();
    EXPECT_FALSE(MeshSlicer::SliceObject(bare, Plane(Vector3::up, Vector3::zero)).has_value());

    engine::GameObject* box = MakeBox("Crate");
    engine::LogCapture log;
    const auto pieces = MeshSlicer::SliceObject(box, Plane(Vector3::up, Vector3(0, 50, 0)));
    ASSERT_TRUE(pieces.has_value());
    EXPECT_TRUE(pieces->empty());
    EXPECT_FALSE(box->IsDestroyPending());
    EXPECT_EQ(log.Count(kMissed), 1);
}

}  // namespace
}  // namespace slicertest
