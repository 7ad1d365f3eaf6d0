// Trails driven through the engine's frames: points recorded as the object moves, aged out by
// game time.

#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TrailRendererTest : public testsupport::SceneTest {
protected:
    /// Moves the object by `step` then runs a frame of `dt`.
    void MoveAndTick(const Vector3& step, float dt = 0.1f) {
        trail->transform()->position(trail->transform()->position() + step);
        engine.Tick(dt);
    }

    TrailRenderer* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
};

TEST_F(TrailRendererTest, RecordsAPointOnlyAfterMinVertexDistance) {
    trail->minVertexDistance(0.5f);
    trail->time(100.0f);
    engine.Tick(0.1f);
    ASSERT_EQ(trail->positionCount(), 1);
    for (int i = 0; i < 10; ++i)
        MoveAndTick({0.2f, 0, 0});
    // 2 units in steps of 0.2: a point at 0.6, 1.2 and 1.8 (each 0.6 past the last).
    ASSERT_EQ(trail->positionCount(), 4);
    for (int i = 1; i < trail->positionCount(); ++i)
        EXPECT_GE(Vector3::Distance(trail->GetPosition(i), trail->GetPosition(i - 1)), 0.5f - 1e-4f);
    EXPECT_NEAR(trail->GetPosition(3).x, 1.8f, 1e-4f);
}

TEST_F(TrailRendererTest, PointsDropAfterTheirTime) {
    trail->minVertexDistance(0.0f);
    trail->time(0.45f);
    for (int i = 0; i < 20; ++i)
        MoveAndTick({1, 0, 0});
    // Frames 0.1 s apart: only points younger than 0.45 s remain (the last 5 frames).
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_NEAR(trail->GetPosition(0).x, 16.0f, 1e-4f);

    // Not emitting: no new points, the old ones still expire.
    trail->emitting(false);
    for (int i = 0; i < 3; ++i)
        MoveAndTick({1, 0, 0});
    EXPECT_EQ(trail->positionCount(), 2);
    for (int i = 0; i < 3; ++i)
        MoveAndTick({1, 0, 0});
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, RibbonIsWidestAtTheObjectWithAWidthCurve) {
    trail->minVertexDistance(0.0f);
    trail->widthCurve(AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    for (int i = 0; i < 4; ++i)
        MoveAndTick({1, 0, 0});
    RenderQueue queue;
    trail->Render(queue);
    ASSERT_EQ(queue.size(), 1u);
    const Mesh& mesh = trail->mesh();
    ASSERT_EQ(mesh.vertexCount(), 8);
    const auto width = [&](int ring) {
        return Vector3::Distance(mesh.vertices()[2 * ring], mesh.vertices()[2 * ring + 1]);
    };
    EXPECT_NEAR(width(0), 0.0f, 1e-4f);  // the oldest point
    EXPECT_NEAR(width(3), 1.0f, 1e-4f);  // at the object
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace engine
