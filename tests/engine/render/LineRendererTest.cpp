// Line and trail ribbons built on the null back end: their points, their mesh and how they age.

#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class LineRendererTest : public testsupport::SceneTest {
protected:
    // Built as a member of the fixture, so each test gets a new line without points set by another
    // test.
    LineRenderer* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, PositionsGrowShrinkAndIgnoreBadIndices) {
    line->positionCount(3);
    line->SetPosition(1, {1, 2, 3});
    // Index 5 is outside the three points. The write is dropped and does not lengthen the line,
    // and reading a bad index below gives zero.
    line->SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(0), Vector3::zero);
    EXPECT_EQ(line->GetPosition(7), Vector3::zero);
    // Replaces the whole list, including its length: three points become two.
    line->SetPositions({{0, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 0, 0));
}

struct RibbonCase {
    const char* what;
    bool loop;
    // Each point gives a ring of two vertices and each segment two triangles. Four open points
    // make 8 vertices and 3 segments, so 6 triangles; a loop adds a fifth ring and a fourth
    // segment, giving 10 and 8.
    int vertices;
    int triangles;
};

TEST_F(LineRendererTest, OpenLinesAndLoopsMakeTheRightRibbon) {
    // A square in the xy plane seen from -z (no camera): width 0.5 across the line.
    const std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const RibbonCase cases[] = {
        {"open", false, 8, 6},
        {"loop", true, 10, 8},
    };
    line->widthMultiplier(0.5f);
    line->SetPositions(square);
    for (const RibbonCase& c : cases) {
        line->loop(c.loop);
        // A new queue for each case, so the size of 1 counts this render alone.
        RenderQueue queue;
        line->Render(queue);
        ASSERT_EQ(queue.size(), 1u) << c.what;
        const Mesh& mesh = *queue.items()[0].mesh;
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(static_cast<int>(mesh.triangles().size()) / 3, c.triangles) << c.what;
        EXPECT_TRUE(mesh.Validate().empty()) << c.what;
        // Every ring straddles its point with the full width, in the plane the camera sees.
        for (int i = 0; i < mesh.vertexCount() / 2; ++i) {
            // Ring i occupies vertices 2i and 2i + 1, one on each side of the line.
            const Vector3 a = mesh.vertices()[2 * i], b = mesh.vertices()[2 * i + 1];
            // The midpoint of a ring is its point on the line. The remainder maps the loop's fifth
            // ring, i = 4, back to the first corner.
            EXPECT_NEAR(Vector3::Distance((a + b) * 0.5f, square[i % 4]), 0.0f, 1e-4f) << c.what << i;
            EXPECT_NEAR(Vector3::Distance(a, b), 0.5f, 1e-4f) << c.what << i;
            EXPECT_NEAR(a.z, 0.0f, 1e-4f) << c.what << i;
        }
    }
    // The loop closes on its first point.
    const Mesh& closed = line->mesh();
    // The loop was the last case rendered, so this is its mesh. Vertices 8 and 9 form the extra
    // ring, and they must equal the first ring exactly or a seam would show.
    EXPECT_EQ(closed.vertices()[8], closed.vertices()[0]);
    EXPECT_EQ(closed.vertices()[9], closed.vertices()[1]);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndColoursRunStartToEnd) {
    line->useWorldSpace(false);
    line->transform()->position({10, 0, 0});
    line->SetPositions({{0, 0, 0}, {0, 1, 0}});
    line->startColor(Color::red);
    line->endColor(Color::blue);
    RenderQueue queue;
    line->Render(queue);
    const Mesh& mesh = line->mesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    // The two x values add up to 20, so their midpoint is 10: the local x of 0 has been moved by
    // the object's position.
    EXPECT_NEAR(mesh.vertices()[0].x + mesh.vertices()[1].x, 20.0f, 1e-4f);
    EXPECT_EQ(mesh.colors()[0], Color::red);
    // Vertices 2 and 3 belong to the second ring, so the last of the four carries the end colour.
    EXPECT_EQ(mesh.colors()[3], Color::blue);
    // The bounds are in world space too: y runs from 0 to 1 with its centre at 0.5, and x is
    // centred on the object at 10.
    EXPECT_NEAR(line->bounds().center().y, 0.5f, 1e-4f);
    EXPECT_NEAR(line->bounds().center().x, 10.0f, 1e-4f);
}

TEST_F(LineRendererTest, FewerThanTwoPointsDrawNothing) {
    line->SetPositions({{1, 1, 1}});
    RenderQueue queue;
    line->Render(queue);
    // One point has no segment, so nothing is queued at all, not even an empty mesh.
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace engine
