#include "StreamingTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "game/paper/flight/FlightController.h"
#include "game/paths/GamePath.h"

namespace {
using engine::Vector3;
using streamingtest::StreamingTest;

// The flight controller's height limit reads the main path's current section: the limit is
// maxHeight above the section's higher joint.
TEST_F(StreamingTest, HeightLimitFollowsTheMainPathsCurrentSection) {
    GamePath* path = MakePath<GamePath>([](GamePath& p) { p.auto_(false); });
    // A climbing chunk: enters at y 0 and leaves 4 units higher, 10 units further along z.
    engine::GameObject* climb = MakeTemplate("Climb", 10.0f);
    climb->transform()->Find("End")->localPosition(Vector3(0, 4, 10));
    path->Add(climb);
    Settle();

    engine::GameObject* head = engine::GameObject::Create("Head");
    auto* body = head->AddComponent<engine::Rigidbody>();
    body->useGravity(false);
    body->isKinematic(true);
    auto* flight = head->AddComponent<FlightController>();
    flight->maxHeight = 15.0f;

    HeadAt(5.0f);
    Tick();
    ASSERT_NE(path->currentSection(), nullptr);
    struct Case {
        float headY;
        float excess;
    };
    for (const Case& c : {Case{20.0f, 1.0f}, Case{19.0f, 0.0f}, Case{10.0f, -9.0f}}) {
        body->position(Vector3(0, c.headY, 5));
        EXPECT_NEAR(flight->HeightExcess(), c.excess, 1e-3f) << "head at y " << c.headY;
    }

    // Without a current section the limit does not act.
    path->RemoveAll();
    Settle();
    HeadAt(500.0f);
    Tick();
    EXPECT_EQ(path->currentSection(), nullptr);
    EXPECT_FLOAT_EQ(flight->HeightExcess(), 0.0f);
}

}  // namespace
