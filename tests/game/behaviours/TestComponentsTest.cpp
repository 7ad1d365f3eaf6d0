/*
 * Drives two small components frame by frame and compares the transforms and points they write
 * with values worked out here. TEST turns its object from the arrow keys, which are fed straight
 * into InputState. WaveTEST writes positions into the LineMeshRenderer on the same object, as a
 * function of the engine's time. Both tests rely on the fixed 0.1 s frame, so ten ticks make one
 * second.
 */
#include "game/behaviours/TEST.h"

#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "game/behaviours/WaveTEST.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::Vector3;

/// With input; frames of 0.1 s.
class TestComponentsTest : public testsupport::SceneTest {
protected:
    TestComponentsTest() : SceneTest({.input = true}, 0.1f) {}
};

TEST_F(TestComponentsTest, ArrowKeysTurnTheObjectAboutItsOwnUpAxis) {
    struct Case {
        bool left, right;
        float degrees;  // after one second
    };
    // The turn rate is 45 degrees a second, right positive and left negative; both keys together
    // cancel out.
    for (const Case c :
         {Case{false, true, 45}, Case{true, false, -45}, Case{true, true, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "left " << c.left << " right " << c.right);
        engine::GameObject* go = engine::GameObject::Create("Turntable");
        // Tilted, so a turn about the world's up would differ from one about its own.
        go->transform()->localEulerAngles({30, 0, 0});
        go->AddComponent<TEST>();
        InputState::FeedKey(KeyCode::LeftArrow, c.left);
        InputState::FeedKey(KeyCode::RightArrow, c.right);
        Tick(10);
        InputState::FeedKey(KeyCode::LeftArrow, false);
        InputState::FeedKey(KeyCode::RightArrow, false);
        // One more frame with the keys up must add no turn. Lifting them also keeps this case's
        // input out of the next.
        Tick(1);
        // Multiplying the turn on the right applies it about the object's tilted up axis; on the
        // left it would be about its parent's.
        const engine::Quaternion expected =
            engine::Quaternion::Euler(30, 0, 0) * engine::Quaternion::AngleAxis(c.degrees, Vector3::up);
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows an error of about half a degree.
        EXPECT_GT(std::fabs(engine::Quaternion::Dot(go->transform()->localRotation(), expected)),
                  1.0f - 1e-5f)
            << go->transform()->localEulerAngles();
        engine::Object::Destroy(go);
    }
}

TEST_F(TestComponentsTest, WaveMovesTheFirstPointsOfTheLineMeshOntoATravellingHelix) {
    engine::GameObject* go = engine::GameObject::Create("Wave");
    auto* line = go->AddComponent<LineMeshRenderer>();
    for (int i = 0; i < 8; ++i)
        line->SetPosition(line->IndexOf(line->Add()), Vector3(0, -1, static_cast<float>(i)));
    auto* wave = go->AddComponent<WaveTEST>();
    wave->maxCount = 5;
    wave->amplitude = 2;
    wave->offsetFactor = 0.3f;
    wave->frequency = 0.25f;
    for (int frame = 0; frame < 4; ++frame) {
        Tick(1);
        // Time is read after the tick, so it is the same value the wave used in that frame.
        const float t = engine::Time::time;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << " point " << i);
            const Vector3 p = line->positions[static_cast<size_t>(i)]->position;
            if (i < 5) {
                // Each point lags the one before by 0.3 radians, and a frequency of 0.25 takes
                // four seconds per turn. Point 0 would be at (0, 2) after one second.
                const float theta = -0.3f * static_cast<float>(i) + 2.0f * 3.14159265f * 0.25f * t;
                EXPECT_VEC_NEAR(p, Vector3(2 * std::cos(theta), 2 * std::sin(theta), static_cast<float>(i)),
                                1e-4f);
            } else {
                // Points from index maxCount on must keep the place they were given.
                EXPECT_VEC_NEAR(p, Vector3(0, -1, static_cast<float>(i)), 1e-6f);
            }
        }
    }
    // More points asked for than the line has: all of them move.
    wave->maxCount = 100;
    // Point 7 was left alone until now. Its phase is -0.3 × 7 = -2.1, and the count of 100 must
    // stop at the eight points there are.
    Tick(1);
    EXPECT_NEAR(line->positions[7]->position.x,
                2 * std::cos(-2.1f + 2.0f * 3.14159265f * 0.25f * engine::Time::time), 1e-4f);
}

}  // namespace
