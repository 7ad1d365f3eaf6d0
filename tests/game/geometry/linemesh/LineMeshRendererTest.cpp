// The renderer's mesh: faces and caps, incremental updates, regeneration, sampling the line,
// the per-frame callback and the late phase.
#include "LineMeshTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace linemeshtest {
namespace {

// Builds lines of points through the renderer's own calls, runs frames with Tick, and checks the
// resulting mesh buffers against the points' cross-sections. Point edits are queued, so a test
// that moves or reshapes a point ticks before it reads vertices, while Refresh and ClearLine show
// their effect without a frame. The expected counts share one arithmetic: a four-corner shape
// reserves eight cap vertices, start cap first, and a segment with unshared edges takes sixteen
// more. Triangles given up by an edit stay in the buffer as degenerate ones until a regeneration,
// so vertex and degenerate counts together tell an in-place edit from a rebuild.
class LineMeshRendererTest : public LineMeshTest {};

TEST_F(LineMeshRendererTest, ConsecutivePointsAreJoinedByFacesAndTheEndsAreCapped) {
    LineMeshRenderer* line = MakeLine(Straight(3, 2.0f));
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.name, "LineMesh");
    // Three points make two segments. Each segment has four quads of four vertices, so 8 + 16 * 2
    // = 40.
    EXPECT_EQ(mesh.vertexCount(), 8 + 16 * 2);
    ASSERT_EQ(mesh.subMeshCount(), 1);
    // Each cap of a four-corner shape is two triangles, six indices, so both take 12. A segment
    // adds four quads of six indices, 24, giving 60 in all.
    EXPECT_EQ(mesh.GetTriangles(0).size(), 12u + 24u * 2);
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
    EXPECT_EQ(mesh.Validate(), "");
    // Vertices 0 to 3 are the start cap and 4 to 7 the end cap, in the order of the shape's
    // corners. Other tests index the caps directly and depend on this layout.
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(MaxDiff(mesh.vertices()[static_cast<size_t>(i)],
                          line->positions[0]->shape3D[static_cast<size_t>(i)]),
                  1e-6f);
        EXPECT_LT(MaxDiff(mesh.vertices()[static_cast<size_t>(4 + i)],
                          line->positions[2]->shape3D[static_cast<size_t>(i)]),
                  1e-6f);
        EXPECT_LT(MaxDiff(mesh.normals()[static_cast<size_t>(i)], Vector3::back), 1e-5f)
            << "start cap faces back";
        EXPECT_LT(MaxDiff(mesh.normals()[static_cast<size_t>(4 + i)], Vector3::forward), 1e-5f);
    }
    // Side faces point away from the line; v runs along it.
    const auto& left = line->positions[1]->facesVerticesIDs[0];
    EXPECT_LT(MaxDiff(mesh.normals()[static_cast<size_t>(left.indexA)], Vector3::left), 1e-5f);
    // Points stand at z 0, 2 and 4, and point 1 owns the faces of the second segment. Corner A is
    // on its own cross-section, so v is 2, and corner C on the next point's, so v is 4.
    EXPECT_FLOAT_EQ(mesh.uv()[static_cast<size_t>(left.indexA)].y, 2.0f);
    EXPECT_FLOAT_EQ(mesh.uv()[static_cast<size_t>(left.indexC)].y, 4.0f);
    EXPECT_FLOAT_EQ(line->lenght(), 4.0f);
    EXPECT_TRUE(line->mesh->isDynamic());
}

// A single point has no segment, yet the frame update still draws both caps back to back. Refresh
// on the same line collapses them: the eight vertices stay reserved, but all four cap triangles
// become degenerate.
TEST_F(LineMeshRendererTest, OnePointGetsBothCapsInTheUpdateButNoneFromRefresh) {
    LineMeshRenderer* line = MakeLine({Vector3{1, 2, 3}});
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.vertexCount(), 8) << "no faces";
    EXPECT_EQ(mesh.GetTriangles(0).size(), 12u);
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(MaxDiff(mesh.vertices()[i], mesh.vertices()[4 + i]), 1e-6f)
            << "both caps on one cross-section";

    line->Refresh();
    EXPECT_EQ(line->mesh->vertexCount(), 8);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 4);
}

TEST_F(LineMeshRendererTest, MovingOnePointRefreshesItAndTheFollowingPointsOnly) {
    LineMeshRenderer* line = MakeLine(Straight(10));
    // Identity is the direction a line along z already has, so nothing visibly turns. What matters
    // is that point 7 now counts as set by hand, which is where the refresh of later points stops.
    line->SetRotation(7, Quaternion::identity);
    Tick();
    // A copy, not a reference, because the edit below rewrites the same buffer.
    const std::vector<Vector3> before = line->mesh->vertices();
    std::vector<float> distances;
    for (const auto& p : line->positions)
        distances.push_back(p->distanceOnLine);
    const uint64_t version = line->mesh->version();

    line->SetPosition(4, {1, 0, 4});
    Tick();
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.vertexCount(), static_cast<int>(before.size())) << "moving rewrites in place";
    EXPECT_GT(mesh.version(), version);
    // Point 4 moves one unit sideways, so the segments on both sides of it grow from 1 to the
    // square root of 2.
    const float s = std::sqrt(2.0f);
    // Point 4 lands at 3 + s, about 4.41, point 5 at about 5.83 and point 6 at about 6.83. Point 7
    // keeps its old 7, so the distances on either side of it no longer differ by the true segment
    // length.
    const float expected[] = {0, 1, 2, 3, 3 + s, 3 + 2 * s, 4 + 2 * s, 7, 8, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(line->positions[static_cast<size_t>(i)]->distanceOnLine, expected[i], 1e-4f)
            << "point " << i << (i >= 7 ? " (beyond the hand-set rotation: not refreshed)" : "");
    // Points 0 and 1 kept their faces. Point 3 bends now, so the faces of point 2 end on its new
    // cross-section, and point 3's end on point 4's: the faces still meet everywhere.
    for (int i = 0; i < 2; ++i)
        for (const auto& f : line->positions[static_cast<size_t>(i)]->facesVerticesIDs)
            for (int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                EXPECT_EQ(mesh.vertices()[static_cast<size_t>(index)], before[static_cast<size_t>(index)]);
    // Checks both ends of each segment: corner A must lie on the owner's cross-section and corner
    // C on the next point's. A refresh that skipped the faces leading into a changed point would
    // leave a gap here.
    for (int i = 0; i < 9; ++i) {
        const LineMeshPosition& p = *line->positions[static_cast<size_t>(i)];
        const LineMeshPosition& next = *line->positions[static_cast<size_t>(i + 1)];
        for (size_t k = 0; k < 4; ++k) {
            const auto& f = p.facesVerticesIDs[k];
            EXPECT_LT(MaxDiff(mesh.vertices()[static_cast<size_t>(f.indexA)], p.shape3D[k]), 1e-6f) << i;
            EXPECT_LT(MaxDiff(mesh.vertices()[static_cast<size_t>(f.indexC)], next.shape3D[k]), 1e-6f) << i;
        }
    }
}

TEST_F(LineMeshRendererTest, RemovingWithRegenerationCompactsTheBuffers) {
    struct Case {
        // Passed to both RemoveAt calls. It decides whether freed slots are kept or the buffers
        // are rebuilt on the next frame.
        bool regenerate;
        int vertices;
        int degenerate;
    };
    // Removing the last two of six points: without regeneration the old slots stay and the new
    // last point's triangles turn degenerate; with it the buffers hold exactly four points.
    const Case cases[] = {{false, 8 + 16 * 5, 8 * 2}, {true, 8 + 16 * 3, 0}};
    // Six points start with five segments, 8 + 80 = 88 vertices. In place that count stays, and
    // the two lost segments leave 8 degenerate triangles each. Rebuilt for four points it is 8 +
    // 48 = 56.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regenerate ? "regenerate" : "in place");
        LineMeshRenderer* line = MakeLine(Straight(6));
        // The higher index goes first, so that the second removal again takes the last point.
        line->RemoveAt(5, c.regenerate);
        line->RemoveAt(4, c.regenerate);
        Tick();
        EXPECT_EQ(line->mesh->vertexCount(), c.vertices);
        EXPECT_EQ(DegenerateTriangles(*line->mesh), c.degenerate);
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(MaxDiff(line->mesh->vertices()[static_cast<size_t>(4 + i)],
                              line->positions[3]->shape3D[static_cast<size_t>(i)]),
                      1e-6f)
                << "the end cap moved to the new last point";
    }
}

// The old points had distances 0, 1 and 2. The new first point lies 2 before them, so each old
// distance must grow by 2. A refresh limited to the new point and its neighbour would leave the
// far end wrong.
TEST_F(LineMeshRendererTest, InsertingAtTheFrontCarriesTheDistancesDownTheLine) {
    LineMeshRenderer* line = MakeLine({{0, 0, 2}, {0, 0, 3}, {0, 0, 4}});
    line->Insert(0);  // at the origin
    Tick();
    const float expected[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(line->positions[static_cast<size_t>(i)]->distanceOnLine, expected[i])
            << "point " << i;
    // The flag has to leave the former first point, since first marks the point that starts the
    // line.
    EXPECT_FALSE(line->positions[1]->first);
    EXPECT_FLOAT_EQ(line->lenght(), 4.0f);
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16 * 3);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
}

// After the removal the line runs from z 1 to z 3, so its length is 2 and distances restart at 0.
// The cap vertices keep their slots 0 to 3 and are moved onto the new first point's cross-section.
TEST_F(LineMeshRendererTest, RemovingTheFirstPointMovesTheStartCap) {
    LineMeshRenderer* line = MakeLine({{0, 0, 0}, {0, 0, 1}, {0, 0, 3}});
    line->RemoveAt(0);
    Tick();
    EXPECT_TRUE(line->positions[0]->first);
    EXPECT_FLOAT_EQ(line->positions[0]->distanceOnLine, 0.0f);
    EXPECT_FLOAT_EQ(line->lenght(), 2.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(MaxDiff(line->mesh->vertices()[i], line->positions[0]->shape3D[i]), 1e-6f);
}

// There is no Tick here: the removal itself has to collapse the caps, as no point is left to carry
// a request. The cap slots remain reserved, so eight vertices stay with four degenerate triangles.
TEST_F(LineMeshRendererTest, RemovingTheLastPointEmptiesTheMesh) {
    LineMeshRenderer* line = MakeLine({Vector3{0, 0, 0}});
    line->RemoveAt(0);
    EXPECT_EQ(line->count(), 0);
    EXPECT_EQ(line->mesh->vertexCount(), 8);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 4);
}

// With one point, SetShape also replaces the line's own shape, because the caps are sized by it.
// On a line of several points the line's shape stays as it was.
TEST_F(LineMeshRendererTest, NewShapeLengthOnAOnePointLineResizesTheCapReservations) {
    LineMeshRenderer* line = MakeLine({Vector3{0, 0, 0}});
    const std::vector<Vector2> hexagon = {{-1, 0}, {-0.5f, 0.8f}, {0.5f, 0.8f},
                                          {1, 0},  {0.5f, -0.8f}, {-0.5f, -0.8f}};
    line->SetShape(0, hexagon);
    EXPECT_EQ(line->shape.size(), 6u);
    Tick();
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.vertexCount(), 12);
    // Each cap of an n-corner shape takes n - 2 triangles, so both need 6n - 12 indices. For six
    // corners that is 24.
    EXPECT_EQ(mesh.GetTriangles(0).size(), static_cast<size_t>(6 * 6 - 12));
    EXPECT_EQ(DegenerateTriangles(mesh), 0);

    // Points appended afterwards take the new shape and fit the caps.
    line->Add();
    line->SetPosition(1, {0, 0, 1});
    Tick();
    // Twelve cap vertices plus one segment of six quads with four vertices each give 36.
    EXPECT_EQ(line->mesh->vertexCount(), 12 + 4 * 6);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
}

TEST_F(LineMeshRendererTest, RegenerateReclaimsWhatStructuralChangesLeftBehind) {
    LineMeshRenderer* line = MakeLine(Straight(5));
    const int compact = line->mesh->vertexCount();
    // Point 4 is left out, because the last point of an open line owns no segment. With all four
    // edges in group 1 a segment shares its corners around the ring and needs two rings of four, 8
    // vertices instead of 16.
    for (int i = 0; i < 4; ++i)
        line->SetSmoothGroup(i, {1, 1, 1, 1});
    Tick();
    // The line starts with 8 + 16 * 4 = 72 vertices. Changing the sharing cannot reuse the old
    // slots, so 32 are appended for 104, and the 8 triangles of each old segment are left
    // degenerate.
    EXPECT_EQ(line->mesh->vertexCount(), compact + 4 * 8) << "new slots appended";
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 4 * 8) << "old triangles zeroed";
    // Regeneration is also a queued request, so the buffers shrink only in the next Tick, to 8 +
    // 32 = 40.
    line->Regenerate();
    Tick();
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 4 * 8);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
}

TEST_F(LineMeshRendererTest, ARegenerationFlagFromDataRebuildsTheWholeLine) {
    // The flag is serialised; a copy or a loaded scene may carry it without its request.
    LineMeshRenderer* line = MakeLine(Straight(5));
    // This leaves dead slots behind, so that the counts below can tell a full rebuild from an
    // ordinary update.
    line->SetSmoothGroup(1, {1, 1, 1, 1});
    Tick();
    // Written straight to the field, which queues nothing. The move below then requests only
    // points near 3, yet the update must see the flag and rebuild every segment.
    line->regenerateAllVertices = true;
    line->SetPosition(3, {0, 1, 3});
    Tick();
    // Three segments keep 16 vertices and the smoothed one takes 8, so a compact buffer holds 64.
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16 * 3 + 8);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
    // The last point is not checked, as it has no segment of its own in an open line.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(line->positions[static_cast<size_t>(i)]->isGenerated(line->verticesMain))
            << "point " << i;
}

TEST_F(LineMeshRendererTest, SmoothingAlongTheLineSharesRingsExceptAtBreaks) {
    struct Case {
        const char* name;
        bool breakAll;
        std::vector<int> breaks;
        int vertices;
    };
    // The first segment always needs 16 vertices. A later segment that shares the ring at its
    // start adds only its far ring, 8. Smooth gives 8 + 16 + 8 + 8 = 40, and a break at point 2
    // makes the last segment start a new ring, giving 48.
    const Case cases[] = {
        {"broken everywhere", true, {}, 8 + 16 * 3},
        {"smooth", false, {}, 8 + 16 + 8 * 2},
        {"broken at point 2", false, {2}, 8 + 16 + 8 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineMeshRenderer* line = MakeRenderer();
        // Set before any point is added, since Add copies the smoothing defaults into each new
        // point.
        line->breakAll = c.breakAll;
        line->lineSmoothBreak = c.breaks;
        const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {1, 0, 3}};
        for (size_t i = 0; i < points.size(); ++i) {
            line->Add();
            line->SetPosition(static_cast<int>(i), points[i]);
        }
        Tick();
        EXPECT_EQ(line->mesh->vertexCount(), c.vertices);
        // Normals must come out at unit length even where several faces share a vertex. Zero
        // normals are passed over, so this check says nothing about vertices without one.
        for (const Vector3& n : line->mesh->normals())
            if (n.sqrMagnitude() > 0) {
                EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
            }
    }
}

TEST_F(LineMeshRendererTest, SharedRingsGetAveragedNormalsAtABend) {
    LineMeshRenderer* line = MakeRenderer();
    // Without breaks, the second segment reuses the ring where the first one ends, which is what
    // makes one vertex belong to two directions.
    line->breakAll = false;
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    for (size_t i = 0; i < points.size(); ++i) {
        line->Add();
        line->SetPosition(static_cast<int>(i), points[i]);
    }
    Tick();
    // The left side of the first segment (normal -x) meets the left side of the second (+z).
    const auto& shared = line->positions[1]->facesVerticesIDs[0];
    // Equal indices prove the ring is really shared, and not merely two vertices at the same
    // place.
    EXPECT_EQ(shared.indexA, line->positions[0]->facesVerticesIDs[0].indexC);
    const Vector3 n = line->mesh->normals()[static_cast<size_t>(shared.indexA)];
    // The mean of (-1, 0, 0) and (0, 0, 1), scaled to unit length, is (-0.707, 0, 0.707).
    const float r = std::sqrt(0.5f);
    EXPECT_LT(MaxDiff(n, Vector3{-r, 0, r}), 1e-3f) << n;
}

// The sub-mesh count follows the list of materials, not the IDs in use, so the unused third
// material still gets an empty triangle list.
TEST_F(LineMeshRendererTest, EachMaterialGetsASubMesh) {
    LineMeshRenderer* line = MakeLine(Straight(3));
    line->materials = {engine::Asset<engine::Material>("a", std::make_shared<engine::Material>()),
                       engine::Asset<engine::Material>("b", std::make_shared<engine::Material>()),
                       engine::Asset<engine::Material>("c", std::make_shared<engine::Material>())};
    // Point 1 owns the second segment. Two of its four quads go to material 1, which makes 12
    // indices there.
    line->SetMaterialIDs(1, {0, 0, 1, 1});
    Tick();
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.subMeshCount(), 3);
    EXPECT_EQ(mesh.GetTriangles(1).size(), 12u);
    EXPECT_TRUE(mesh.GetTriangles(2).empty());
    EXPECT_EQ(mesh.Validate(), "");
}

TEST_F(LineMeshRendererTest, CapsCanGoToTheirOwnSubMeshes) {
    LineMeshRenderer* line = MakeRenderer();
    line->startExtremityID = 1;
    line->endExtremityID = 2;
    // ClearLine makes a new mesh with its cap slots reserved, so the sub-mesh IDs are set before
    // it and the points are added after it.
    line->ClearLine();
    for (int i = 0; i < 3; ++i) {
        line->Add();
        line->SetPosition(i, {0, 0, static_cast<float>(i)});
    }
    Tick();
    const engine::Mesh& mesh = *line->mesh;
    ASSERT_EQ(mesh.subMeshCount(), 3);
    // Each cap list holds both halves of the reservation; only its own half is used.
    EXPECT_EQ(mesh.GetTriangles(1).size(), 12u);
    EXPECT_EQ(mesh.GetTriangles(2).size(), 12u);
    const std::vector<int>& start = mesh.GetTriangles(1);
    const std::vector<int>& end = mesh.GetTriangles(2);
    // The first six indices are the start cap's two triangles on vertices 0 to 3. The other six
    // belong to the end cap and are zero in this list. The end cap's list is the mirror image, on
    // vertices 4 to 7.
    EXPECT_TRUE(std::all_of(start.begin(), start.begin() + 6, [](int i) { return i >= 0 && i < 4; }));
    EXPECT_TRUE(std::all_of(start.begin() + 6, start.end(), [](int i) { return i == 0; }));
    EXPECT_TRUE(std::all_of(end.begin(), end.begin() + 6, [](int i) { return i == 0; }));
    EXPECT_TRUE(std::all_of(end.begin() + 6, end.end(), [](int i) { return i >= 4 && i < 8; }));
}

TEST_F(LineMeshRendererTest, RefreshAppliesWidthAndTwistCurvesAlongTheLine) {
    LineMeshRenderer* line = MakeLine(Straight(5));
    // The curves are read at t = i / 4, the point's place along the line. At point 1 t is 0.25, so
    // the width is 1.25 and the twist 10 + 90 * 0.25 = 32.5 degrees.
    line->widthX = engine::AnimationCurve::Linear(0, 1, 1, 2);
    line->twist = engine::AnimationCurve::Linear(0, 0, 1, 1);
    line->twistRange = 90;
    line->twistOffset = 10;
    line->SetScale(2, {3, 3});  // set by hand: kept
    line->Refresh();
    for (int i = 0; i < 5; ++i) {
        const LineMeshPosition& p = *line->positions[static_cast<size_t>(i)];
        const float t = static_cast<float>(i) / 4.0f;
        if (i != 2) {
            EXPECT_NEAR(p.scale.x, 1 + t, 1e-4f);
        }
        EXPECT_NEAR(p.scale.y, i == 2 ? 3.0f : 1.0f, 1e-4f);
        // The hand-set scale of point 2 protects only its scale. Its twist still follows the
        // curve, 10 + 45 = 55.
        EXPECT_NEAR(p.twist, 10 + 90 * t, 1e-3f);
        // Reads the twist back from the rotation itself, as the angle its right axis has turned
        // about the line, so a twist stored but never applied would show here.
        const float roll =
            Vector3::SignedAngle(Vector3::right, p.rotation * Vector3::right, Vector3::forward);
        EXPECT_NEAR(roll, 10 + 90 * t, 1e-2f) << "point " << i;
    }
    EXPECT_FLOAT_EQ(line->positions[2]->scale.x, 3.0f);
    EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
}

TEST_F(LineMeshRendererTest, HandSetTwistTurnsItsOwnFrameOnly) {
    LineMeshRenderer* line = MakeLine(Straight(5));
    line->SetTwist(2, 90);
    Tick();
    // The roll about the line in degrees. It takes forward as the axis, which holds because this
    // line runs straight along z.
    auto roll = [&](int i) {
        const Quaternion r = line->positions[static_cast<size_t>(i)]->rotation;
        return Vector3::SignedAngle(Vector3::right, r * Vector3::right, Vector3::forward);
    };
    EXPECT_NEAR(roll(1), 0, 1e-2f);
    EXPECT_NEAR(roll(2), 90, 1e-2f);
    EXPECT_NEAR(roll(3), 0, 1e-2f) << "the next point measures its twist from the hand-set one";
    // The faces into point 2 end on its turned cross-section.
    const auto& f = line->positions[1]->facesVerticesIDs[0];
    EXPECT_LT(MaxDiff(line->mesh->vertices()[static_cast<size_t>(f.indexC)], line->positions[2]->shape3D[0]),
              1e-6f);
}

// One distance to sample and the pose expected in the object's own space. Distances below 0 or
// beyond the length are valid and continue the end segments in a straight line.
struct SampleCase {
    const char* name;
    float distance;
    Vector3 local;
    float roll;  // expected roll about the line, degrees (before the object's rotation)
};

TEST_F(LineMeshRendererTest, GetPositionAndDirectionSamplesAndExtrapolates) {
    LineMeshRenderer* line = MakeLine(Straight(3, 2.0f));
    // The points lie at 0, 2 and 4 with rolls of 0, 40 and 80. Distance 3 is halfway through the
    // second segment, so its roll is 60. Outside the line the roll stays that of the nearer end.
    line->SetTwist(1, 40);
    line->SetTwist(2, 80);
    Tick();
    engine::Transform* t = line->transform();
    // The object is moved after the mesh is built, without another frame. Sampling must therefore
    // apply the current transform to the points, which are kept in local space.
    t->position(Vector3{10, 0, 0});
    t->rotation(Quaternion::Euler(0, 90, 0));

    const SampleCase cases[] = {
        {"before the start", -1.5f, {0, 0, -1.5f}, 0},
        {"at the start", 0, {0, 0, 0}, 0},
        {"inside", 3, {0, 0, 3}, 60},
        {"at a point", 2, {0, 0, 2}, 40},
        {"beyond the end", 6.5f, {0, 0, 6.5f}, 80},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool ignoreTwist : {false, true}) {
            Vector3 position;
            Quaternion rotation;
            line->GetPositionAndDirection(c.distance, position, rotation, ignoreTwist);
            EXPECT_LT(MaxDiff(position, t->TransformPoint(c.local)), 1e-4f) << position;
            // Takes the object's rotation out again, so the roll can be measured against the
            // line's own axes.
            const Quaternion local = Quaternion::Inverse(t->rotation()) * rotation;
            EXPECT_LT(MaxDiff(local * Vector3::forward, Vector3::forward), 1e-4f);
            const float roll = Vector3::SignedAngle(Vector3::right, local * Vector3::right, Vector3::forward);
            EXPECT_NEAR(roll, ignoreTwist ? 0.0f : c.roll, 0.5f) << (ignoreTwist ? "untwisted" : "twisted");
        }
    }
}

TEST_F(LineMeshRendererTest, SamplingAnEmptyLineLogsAndGivesTheObjectsPose) {
    LineMeshRenderer* line = MakeRenderer();
    line->transform()->position(Vector3{1, 2, 3});
    // Opened just before the call, so that the count covers only what sampling logs.
    engine::LogCapture cap;
    Vector3 position;
    Quaternion rotation;
    line->GetPositionAndDirection(1, position, rotation);
    EXPECT_EQ(position, (Vector3{1, 2, 3}));
    EXPECT_EQ(cap.Count("GetPositionAndDirection()"), 1);
}

TEST_F(LineMeshRendererTest, OnRefreshIsRaisedEveryFrameAndIdleFramesUploadNothing) {
    LineMeshRenderer* line = MakeLine(Straight(3));
    int raised = 0;
    line->OnRefresh.Add(line, [&]() { ++raised; });
    const uint64_t version = line->mesh->version();
    // With no request pending, the event is raised in all three frames while the mesh version
    // stays put, which shows that nothing was written.
    Tick(3);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(line->mesh->version(), version);
    // Two moves before one frame share a single request. The event is raised once more, and the
    // later position wins.
    line->SetPosition(1, {0, 1, 1});
    line->SetPosition(1, {0, 2, 1});
    Tick();
    EXPECT_EQ(raised, 4);
    EXPECT_GT(line->mesh->version(), version);
    EXPECT_LT(MaxDiff(line->positions[1]->position, Vector3{0, 2, 1}), 1e-6f);
}

/// Moves a point of the line in LateUpdate, as the strip's drawer does during the frame.
class LateMover : public engine::GameBehaviour {
public:
    LineMeshRenderer* line = nullptr;
    float z = 5;
    // Needs line to be set before the first frame, since it is used without a check. Point 1 must
    // exist.
    void LateUpdate() override { line->SetPosition(1, {0, 0, z}); }
};

/// Reads the mesh in the late phase after the line, as the camera rig does.
class LateReader : public engine::GameBehaviour {
public:
    LineMeshRenderer* line = nullptr;
    float seenZ = 0;
    void LatePhase() override {
        // Vertex 4 is the first corner of the end cap, so its z follows the last point.
        if (line) seenZ = line->mesh->vertices()[4].z;
    }
    // The high order puts this reader behind the renderer's own late work, whatever the order in
    // which the objects were created.
    int LatePhaseOrder() const override { return 1000; }
};

TEST_F(LineMeshRendererTest, TheLateUpdateOfAFrameIsInThatFramesMesh) {
    // The reader sits on an object made before the line's, so only the order puts it after.
    LateReader* reader = engine::GameObject::Create("Reader")->AddComponent<LateReader>();
    LineMeshRenderer* line = MakeLine(Straight(2));
    reader->line = line;
    // The mover writes z 5 in LateUpdate. Seeing it from the reader proves that the mesh is
    // updated between that call and the reader's late phase, not one frame later.
    LateMover* mover = engine::GameObject::Create("Mover")->AddComponent<LateMover>();
    mover->line = line;
    Tick();
    EXPECT_NEAR(reader->seenZ, 5.0f, 1e-5f) << "the end cap moved in the same frame";
    mover->z = 7;
    Tick();
    EXPECT_NEAR(reader->seenZ, 7.0f, 1e-5f);
}

TEST_F(LineMeshRendererTest, ClearLineStartsAFreshMesh) {
    LineMeshRenderer* line = MakeLine(Straight(4));
    // Held weakly, so the test does not keep the old mesh alive and hide a reference left in the
    // renderer.
    const std::weak_ptr<engine::Mesh> old = line->mesh.shared();
    line->ClearLine();
    EXPECT_EQ(line->count(), 0);
    EXPECT_FLOAT_EQ(line->lenght(), 0.0f);
    EXPECT_EQ(line->firstPosition(), nullptr);
    ASSERT_TRUE(line->mesh);
    EXPECT_TRUE(old.expired()) << "the old mesh is destroyed at once";
    EXPECT_EQ(line->mesh->name, "LineMesh");
    EXPECT_EQ(line->mesh->vertexCount(), 8);
    // The cap slots are reserved even with no points, twelve indices all at 0, so the first points
    // can fill them without shifting later faces.
    EXPECT_EQ(line->mesh->GetTriangles(0), std::vector<int>(12, 0));
    // And it builds again from scratch.
    line->Add();
    line->Add();
    line->SetPosition(1, {0, 0, 1});
    Tick();
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16);
}

TEST_F(LineMeshRendererTest, ALoopJoinsTheLastPointToTheFirst) {
    LineMeshRenderer* line = MakeLine({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    line->SetLoop(true);
    Tick();
    // Closing the line adds a fourth segment, owned by the last point. The cap vertices stay
    // reserved, which gives 8 + 64 = 72.
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16 * 4);
    const auto& closing = line->positions[3]->facesVerticesIDs[0];
    EXPECT_LT(
        MaxDiff(line->mesh->vertices()[static_cast<size_t>(closing.indexC)], line->positions[0]->shape3D[0]),
        1e-6f);
    // Every corner of the square is a right-angle mitre.
    for (const auto& p : line->positions)
        EXPECT_NEAR(p->stretch, std::sqrt(2.0f), 1e-4f);
}

TEST_F(LineMeshRendererTest, ACopyEditsItsOwnMesh) {
    LineMeshRenderer* line = MakeLine(Straight(3));
    LineMeshRenderer* copy = engine::Instantiate(line);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count(), 3);
    ASSERT_TRUE(copy->mesh);
    // Sharing one mesh would let an edit of the copy redraw the original, so the copy needs its
    // own from the start.
    EXPECT_NE(copy->mesh.get(), line->mesh.get());
    EXPECT_EQ(copy->mesh->vertexCount(), line->mesh->vertexCount());
    const std::vector<Vector3> original = line->mesh->vertices();
    copy->SetPosition(2, {0, 3, 2});
    Tick();
    EXPECT_EQ(line->mesh->vertices(), original);
    // An unchanged count shows that the copied points still know their vertex slots. If those were
    // lost, the move would append new faces.
    EXPECT_EQ(copy->mesh->vertexCount(), static_cast<int>(original.size())) << "the copy carried its buffers";
    EXPECT_LT(MaxDiff(copy->mesh->vertices()[4], copy->positions[2]->shape3D[0]), 1e-6f);
}

TEST_F(LineMeshRendererTest, DataCanNameTheComponent) {
    const engine::ComponentType* type = engine::TypeRegistry::FindComponent("LineMeshRenderer");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->create, nullptr);
    // The created component belongs to no object here, so this also requires that the constructor
    // works without one.
    std::unique_ptr<engine::Component> made = type->create();
    EXPECT_NE(dynamic_cast<LineMeshRenderer*>(made.get()), nullptr);
    EXPECT_NE(type->reflect, nullptr);
}

TEST_F(LineMeshRendererTest, DestroyingTheComponentReleasesItsMesh) {
    LineMeshRenderer* line = MakeLine(Straight(2));
    std::weak_ptr<engine::Mesh> watch = line->mesh.shared();
    engine::Object::Destroy(line->gameObject());
    // The frame lets the destruction finish. The weak pointer then shows whether the component
    // held the last reference.
    Tick();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace linemeshtest
