// The asset database: materials, meshes, records, sharing and failures.

#include "AssetsFixture.h"

#include "engine/render/MeshPrimitives.h"

#include <cmath>

namespace assets_test {
namespace {

TEST_F(AssetsFixture, MaterialsLoadEveryPropertyAndCopiesAreIndependent) {
    LogCapture cap;
    Asset<Material> red = Assets::Load<Material>("materials/red.json");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->shader(), "builtin:unlit");
    EXPECT_EQ(red->color(), Color::red);
    EXPECT_EQ(red->mainTexture(), "sprites/stripes.png");
    EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(red->GetColor("_EmissionColor"), (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(red->GetVector("_Tiling"), (Vector4{2, 2, 0, 0}));
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();

    // The cache returns the same object for the same path, so an edit to a loaded material would
    // reach everyone who holds it; Copy is the way to a private one.
    EXPECT_EQ(Assets::Load<Material>("materials/red.json").shared(), red.shared());
    std::shared_ptr<Material> copy = red->Copy();
    copy->color(Color::green);
    copy->SetFloat("_Glossiness", 1);
    EXPECT_EQ(red->color(), Color::red);
    EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(copy->shader(), "builtin:unlit");
}

// The three loads share one log line because the failure itself is remembered. The fourth shows
// that asking again adds no further cache entry.
TEST_F(AssetsFixture, FailedLoadsAreRememberedAndReportedOnce) {
    LogCapture cap;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Assets::Load<Material>("materials/none.json"));
    EXPECT_EQ(cap.Count(R"(ASSETS: no asset "materials/none.json")"), 1) << cap.Text();
    const size_t cached = Assets::cachedCount();
    EXPECT_FALSE(Assets::Load<Material>("materials/none.json"));
    EXPECT_EQ(Assets::cachedCount(), cached);
}

TEST_F(AssetsFixture, RecordsLoadThroughTheirReflect) {
    Asset<Tuning> t = Assets::Load<Tuning>("records/tuning.json");
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->speed, 7.5f);
    EXPECT_EQ(t->count, 12);
    const RecordType* record = TypeRegistry::FindRecord("Tuning");
    ASSERT_NE(record, nullptr);
    std::string error;
    // Goes through the registry's type and loader instead of the typed Load; getting the same
    // object shows that both routes share one cache entry.
    auto loaded = std::static_pointer_cast<Tuning>(
        Assets::Find(record->type, "records/tuning.json", record->load, error));
    EXPECT_EQ(loaded, t.shared());
}

TEST_F(AssetsFixture, MeshFilesLoadAndGetNormalsAndBounds) {
    Asset<Mesh> tri = Assets::Load<Mesh>("meshes/tri.json");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->vertexCount(), 3);
    ASSERT_EQ(tri->normals().size(), 3u);
    // Cross((0,1,0), (1,0,0)) = (0,0,-1).
    EXPECT_EQ(tri->normals()[0], (Vector3{0, 0, -1}));
    EXPECT_EQ(tri->bounds().size(), (Vector3{1, 1, 0}));
}

struct PrimitiveCase {
    const char* kind;
    Vector3 size;
    int vertexCount;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Checks what must hold for each kind: a valid mesh centred on the origin, one unit normal and one
// uv per vertex, and triangles wound to face outward.
TEST_P(Primitives, HaveTheirSizeAndOutwardFacingTriangles) {
    const PrimitiveCase& c = GetParam();
    Mesh mesh;
    ASSERT_TRUE(MeshPrimitives::Create(c.kind, mesh));
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_EQ(mesh.vertexCount(), c.vertexCount);
    EXPECT_EQ(mesh.bounds().size(), c.size);
    EXPECT_EQ(mesh.bounds().center(), Vector3::zero);
    ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());
    for (const Vector3& n : mesh.normals())
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    const std::vector<int> tris = mesh.GetTriangles(0);
    ASSERT_FALSE(tris.empty());
    int inward = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vector3 a = mesh.vertices()[tris[t]], b = mesh.vertices()[tris[t + 1]],
                      d = mesh.vertices()[tris[t + 2]];
        // The cross product of two edges gives the side a triangle faces by its winding. It must
        // agree with the sum of its vertex normals; a triangle without area gives a zero product
        // and counts as inward too. For closed shapes a + b + d points from the origin, which is
        // the centre, towards the triangle, so it serves as the outward direction.
        const Vector3 face = Vector3::Cross(b - a, d - a);
        const Vector3 normals =
            mesh.normals()[tris[t]] + mesh.normals()[tris[t + 1]] + mesh.normals()[tris[t + 2]];
        if (Vector3::Dot(face, normals) <= 0) ++inward;
        // Closed shapes: the face also points away from the centre.
        if (std::string_view(c.kind) != "plane" && std::string_view(c.kind) != "quad")
            if (Vector3::Dot(face, a + b + d) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

// Cube vertices are not shared between faces, hence 6 faces of 4 make 24. The cylinder and sphere
// products come to 102 and 425.
INSTANTIATE_TEST_SUITE_P(Builtin, Primitives,
                         ::testing::Values(PrimitiveCase{"cube", {1, 1, 1}, 24},
                                           PrimitiveCase{"plane", {10, 0, 10}, 121},
                                           PrimitiveCase{"quad", {1, 1, 0}, 4},
                                           PrimitiveCase{"cylinder", {1, 2, 1}, 2 * 25 + 2 * 26},
                                           PrimitiveCase{"sphere", {1, 1, 1}, 17 * 25},
                                           PrimitiveCase{"prism", {1, 1, 1}, 18}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(Primitives, FacingOfFlatShapes) {
    Mesh plane = MeshPrimitives::Plane(), quad = MeshPrimitives::Quad();
    for (const Vector3& n : plane.normals())
        EXPECT_EQ(n, Vector3::up);
    for (const Vector3& n : quad.normals())
        EXPECT_EQ(n, Vector3::back);
    Mesh none;
    EXPECT_FALSE(MeshPrimitives::Create("donut", none));
    EXPECT_EQ(none.vertexCount(), 0);
}

// Three vertices sit at the tested cube corner, one per face. Welded, their face normals combine
// to (1, 1, 1) normalised, about 0.577 on each axis; unwelded, each keeps the normal of its own
// face.
TEST(MeshData, RecalculateNormalsWeldsSharedPositionsOnlyWhenAsked) {
    Mesh cube = MeshPrimitives::Cube();
    const Vector3 corner{0.5f, 0.5f, 0.5f};
    cube.RecalculateNormals(true);
    const Vector3 diagonal = corner.normalized();
    int atCorner = 0;
    for (size_t i = 0; i < cube.vertices().size(); ++i) {
        if (cube.vertices()[i] != corner) continue;
        ++atCorner;
        EXPECT_EQ(cube.normals()[i], diagonal);
    }
    EXPECT_EQ(atCorner, 3);

    cube.RecalculateNormals(false);
    for (size_t i = 0; i < cube.vertices().size(); ++i) {
        if (cube.vertices()[i] != corner) continue;
        const Vector3 n = cube.normals()[i];
        // The absolute parts of a unit normal add up to 1 only when it lies along an axis; the
        // welded one would give about 1.73.
        EXPECT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << "a face normal";
    }
}

TEST(MeshData, ChangesBumpTheVersionAndDirtyFlag) {
    Mesh mesh;
    const uint64_t v0 = mesh.version();
    mesh.ClearDirty();
    mesh.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.dirty());
    EXPECT_GT(mesh.version(), v0);
    // Writing submesh 1 first creates an empty submesh 0 as well, so the combined triangle list
    // holds these three indices alone.
    mesh.SetTriangles({0, 2, 1}, 1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1}));
    // Index 5 is out of range for three vertices; SetTriangles takes it and Validate is what
    // reports it.
    mesh.SetTriangles({0, 1, 5}, 0);
    EXPECT_NE(mesh.Validate(), "");
    mesh.MarkDynamic();
    EXPECT_TRUE(mesh.isDynamic());
    // Clear goes back to a single submesh but keeps the dynamic mark.
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_TRUE(mesh.isDynamic());
}

}  // namespace
}  // namespace assets_test
