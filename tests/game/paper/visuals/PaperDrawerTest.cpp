/*
 * Checks that a strip is drawn as one ribbon: a drawer walks the sections from firstSection and
 * gives its line renderer the points and the cross-section, and the line renderer builds a mesh
 * and hands it to the mesh filter beside it. The tests change the strip, run a step and compare
 * the line with the chain of sections. The step is needed because points are refreshed once per
 * frame. Cut pieces get a drawer of their own, and the last test covers the line renderer without
 * a strip.
 */
#include "PaperVisualsTestSupport.h"

#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace visualstest {
namespace {

class PaperDrawerTest : public PaperVisualsTest {};

TEST_F(PaperDrawerTest, ShippedStripCarriesADrawerOnItsOwnChild) {
    // Set up before the strip is loaded, so that messages logged while the prefab is read and
    // instantiated are caught.
    engine::LogCapture cap;
    Paper* paper = MakePaper();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(cap.Text(), "");  // every reference of the prefab resolves
    PaperDrawer* drawer = DrawerOf(*paper);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->gameObject()->name(), "Drawer");
    EXPECT_EQ(drawer->transform()->parent(), paper->transform());
    // The reference must lead to the component on the drawer's own object. Otherwise the line
    // would be built for a different mesh filter.
    EXPECT_EQ(drawer->lineMeshRenderer.get(), drawer->GetComponent<LineMeshRenderer>());
    auto* renderer = drawer->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(drawer->GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    ASSERT_TRUE(renderer->sharedMaterials()[0]);
    EXPECT_EQ(renderer->sharedMaterials()[0].path(), "materials/paper.json");
}

TEST_F(PaperDrawerTest, StripOfNSectionsIsDrawnWithNPlusOnePointsOnTheSections) {
    // Neighbouring sections share a joint, so n sections need n + 1 points: 2 for a single section
    // and 13 for twelve.
    for (int n : {1, 2, 5, 12}) {
        SCOPED_TRACE(engine::Fmt("{} sections", n));
        Paper* paper = MakePaper(n);
        PaperDrawer* drawer = DrawerOf(*paper);
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->firstSection.get(), paper->head.get());
        // The drawer's own frame is off the strip's, so local and world positions differ.
        drawer->transform()->localPosition({1.0f, -2.0f, 0.5f});
        drawer->transform()->localRotation(engine::Quaternion::Euler(0.0f, 30.0f, 10.0f));
        Step();
        ExpectDrawsChain(*drawer, Chain(paper->head.get()), StripShape());

        // The line mesh has been built and handed to the mesh filter the renderer draws from.
        LineMeshRenderer* line = drawer->lineMeshRenderer.get();
        ASSERT_TRUE(line->mesh);
        EXPECT_GT(line->mesh->vertexCount(), 0);
        // Compares the mesh objects themselves, not their contents: the filter has to share the
        // line's mesh, since a copy would not show later changes.
        EXPECT_EQ(drawer->GetComponent<engine::MeshFilter>()->sharedMesh().shared(), line->mesh.shared());
        engine::Object::Destroy(paper->gameObject());
        Step();
    }
}

TEST_F(PaperDrawerTest, PointsFollowTheSectionsEveryFrameButOnlyOncePerFrame) {
    Paper* paper = MakePaper(4);
    PaperDrawer* drawer = DrawerOf(*paper);
    Step();
    const std::vector<PaperSection*> chain = Chain(paper->head.get());
    ExpectDrawsChain(*drawer, chain, StripShape());
    const Vector3 before = drawer->lineMeshRenderer->positions[0]->position;

    // Moving the drawer changes every section's place in its local space.
    drawer->transform()->localPosition({0.0f, 3.0f, 0.0f});
    // The step above already set the points in this frame, so this call returns without touching
    // them, and the first point keeps its old value although the drawer has moved.
    drawer->SetPaperPositions();
    EXPECT_EQ(drawer->lastFramePositionsSetted, static_cast<int>(engine::Time::frameCount));
    EXPECT_VEC_NEAR(drawer->lineMeshRenderer->positions[0]->position, before, 1e-6f);

    Step();
    // The sections stayed in place while the drawer went up by 3, so in the drawer's space the
    // points lie 3 lower.
    EXPECT_VEC_NEAR(drawer->lineMeshRenderer->positions[0]->position, before - Vector3(0.0f, 3.0f, 0.0f),
                    1e-4f);
    ExpectDrawsChain(*drawer, chain, StripShape());
}

TEST_F(PaperDrawerTest, AddingAndRemovingSectionsReshapesTheRibbon) {
    struct Change {
        int count;     // sections added (negative: removed)
        bool atEnd;    // at the tail or at the head end
        int expected;  // sections after the change
    };
    // Starting from 2 sections, the counts run 5, 7, 3, 1 and 7. Changes at the head end replace
    // the head, so the drawer has to follow to a new first section, and the fourth step covers the
    // shortest strip.
    const Change changes[] = {{3, true, 5}, {2, false, 7}, {-4, true, 3}, {-2, false, 1}, {6, true, 7}};
    Paper* paper = MakePaper(2);
    PaperDrawer* drawer = DrawerOf(*paper);
    Step();
    for (const Change& c : changes) {
        SCOPED_TRACE(engine::Fmt("change {} at {}", c.count, c.atEnd ? "tail" : "head"));
        paper->AddSections(c.count, c.atEnd);
        ASSERT_EQ(static_cast<int>(paper->paperSections.size()), c.expected);
        Step();
        EXPECT_EQ(drawer->firstSection.get(), paper->head.get());
        ExpectDrawsChain(*drawer, Chain(paper->head.get()), StripShape());
    }
}

TEST_F(PaperDrawerTest, ShapeFollowsTheStripsSizeAndIsEmptyWithoutAStrip) {
    Paper* paper = MakePaper(3);
    PaperDrawer* drawer = DrawerOf(*paper);
    paper->paperSize.x = 2.0f;
    paper->paperSize.y = 0.5f;
    // The corners run from bottom left over top left and top right to bottom right, at half the
    // size from the centre: 2.0 by 0.5 gives 1.0 and 0.25.
    const std::vector<Vector2> want = {{-1.0f, -0.25f}, {-1.0f, 0.25f}, {1.0f, 0.25f}, {1.0f, -0.25f}};
    const std::vector<Vector2> got = drawer->GetShape();
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_FLOAT_EQ(got[k].x, want[k].x);
        EXPECT_FLOAT_EQ(got[k].y, want[k].y);
    }

    // A section released as a loose body no longer belongs to a strip.
    engine::Ref<PaperSection> tail = paper->paperSections.back();
    paper->RemoveSections(1, true, false);
    // The section has to outlive its removal and have lost its strip, or the check below would not
    // reach the case of a section without one.
    ASSERT_TRUE(tail);
    ASSERT_FALSE(tail->paper);
    // The shape comes from the strip of the first section, so it is empty both when that section
    // has no strip and when there is no first section.
    drawer->firstSection = tail;
    EXPECT_TRUE(drawer->GetShape().empty());
    drawer->firstSection = nullptr;
    EXPECT_TRUE(drawer->GetShape().empty());
}

TEST_F(PaperDrawerTest, EditorUpdateGivesEveryPointTheCurrentShape) {
    Paper* paper = MakePaper(3);
    PaperDrawer* drawer = DrawerOf(*paper);
    Step();
    paper->paperSize.x = 1.0f;
    // Called with no step in between, so the new width must reach the points even though they were
    // already set in this frame. The corners are half of 1.0 and half of the unchanged height
    // 0.02.
    drawer->EditorUpdate();
    const std::vector<Vector2> wide = {{-0.5f, -0.01f}, {-0.5f, 0.01f}, {0.5f, 0.01f}, {0.5f, -0.01f}};
    ExpectDrawsChain(*drawer, Chain(paper->head.get()), wide);
}

TEST_F(PaperDrawerTest, CutPieceIsDrawnByACopyUntilItsSectionsAreDestroyed) {
    Paper* paper = MakePaper(6);
    PaperDrawer* drawer = DrawerOf(*paper);
    Step();
    engine::Ref<PaperSection> s3 = paper->paperSections[3];

    // Cuts the section at index 3 at 0.05, the middle of its 0.1. The piece behind the cut leaves
    // the strip and is destroyed later, after the 1.0 s given last.
    ASSERT_TRUE(paper->Cut(3, 0.05f, false, 1.0f));
    std::vector<PaperDrawer*> copies;
    // Inactive children are searched too, so the count of one also rules out a spare drawer that
    // is switched off.
    for (PaperDrawer* d : paper->gameObject()->GetComponentsInChildren<PaperDrawer>(true))
        if (d != drawer) copies.push_back(d);
    ASSERT_EQ(copies.size(), 1u);
    PaperDrawer* copy = copies[0];
    ASSERT_NE(copy->firstSection.get(), nullptr);
    EXPECT_NE(copy->firstSection.get(), s3.get());  // the back half of the cut section
    // The link to the strip is gone, so walking the piece from its first section and the strip
    // from its head gives two separate chains.
    EXPECT_FALSE(copy->firstSection->prevSection);
    EXPECT_EQ(drawer->firstSection.get(), paper->head.get());
    ASSERT_EQ(copy->lineMeshRenderer.get(), copy->GetComponent<LineMeshRenderer>());

    Step();
    ExpectDrawsChain(*drawer, Chain(paper->head.get()), StripShape());
    const std::vector<PaperSection*> piece = Chain(copy->firstSection.get());
    ASSERT_EQ(piece.size(), 3u);  // back half of section 3, sections 4 and 5
    ExpectDrawsChain(*copy, piece, StripShape());
    // Each drawer has a mesh of its own, handed to its own filter.
    EXPECT_NE(copy->lineMeshRenderer->mesh.shared(), drawer->lineMeshRenderer->mesh.shared());
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->sharedMesh().shared(),
              copy->lineMeshRenderer->mesh.shared());

    // 1.5 s pass, more than the 1.0 s given to Cut. The copied drawer outlives the sections it
    // drew, its reference turns empty and its line is cleared, while the strip is still drawn in
    // full.
    Tick(6, 0.25f);
    EXPECT_FALSE(copy->firstSection);
    EXPECT_EQ(copy->lineMeshRenderer->count(), 0);
    ExpectDrawsChain(*drawer, Chain(paper->head.get()), StripShape());
}

TEST_F(PaperDrawerTest, DrawerWithoutAChainClearsItsLine) {
    Paper* paper = MakePaper(3);
    PaperDrawer* drawer = DrawerOf(*paper);
    Step();
    // Three sections give four points. The line has to be filled first, or the zero expected after
    // Clear would prove nothing.
    ASSERT_EQ(drawer->lineMeshRenderer->count(), 4);
    paper->Clear();
    Step();
    EXPECT_FALSE(drawer->firstSection);
    EXPECT_EQ(drawer->lineMeshRenderer->count(), 0);
    // A new head points the drawer at it again.
    paper->AddSections(2);
    Step();
    ExpectDrawsChain(*drawer, Chain(paper->head.get()), StripShape());
}

TEST(LineMeshMeshFilterTest, LineMeshHandsItsMeshToTheMeshFilterOnItsObject) {
    // This test does not use the strip fixture, so it brings up its own engine before making
    // objects.
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Line");
    auto* line = go->AddComponent<LineMeshRenderer>();
    // Added after the line renderer, so the hand-over cannot depend on the filter being there when
    // the line renderer is added.
    auto* filter = go->AddComponent<engine::MeshFilter>();
    line->Add();
    line->Add();
    // Two points with the second at z = 1 give the line a segment to build a mesh from, which the
    // tick below does.
    line->SetPosition(1, {0.0f, 0.0f, 1.0f});
    engine.Tick(0.02f);
    ASSERT_TRUE(line->mesh);
    EXPECT_GT(line->mesh->vertexCount(), 0);
    EXPECT_EQ(filter->sharedMesh().shared(), line->mesh.shared());

    // Clearing makes a new empty mesh, which the filter follows.
    line->ClearLine();
    // No tick runs after clearing, so the filter must get the new mesh within ClearLine itself and
    // not at the next frame.
    EXPECT_EQ(filter->sharedMesh().shared(), line->mesh.shared());
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), line->mesh->vertexCount());
}

}  // namespace
}  // namespace visualstest
