// The flight sandbox as the program starts it (--scene sandbox), run headless: the strip is
// launched over the streamed level, the camera rig follows it, the autopilot flies it until the
// player presses, and releasing R starts everything over.

#include "support/game/SandboxScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/GameStartup.h"
#include "game/flow/levels/LevelManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/GamePath.h"
#include "game/sandbox/SandboxLauncher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using engine::Vector3;

constexpr float kFrame = testsupport::SandboxScene::kFrame;

SandboxLauncher* FindLauncher() {
    return engine::FindObjectOfType<SandboxLauncher>();
}

/// The sandbox scene started headless as the program starts it, with input.
class SandboxSceneTest : public testsupport::SandboxScene {
protected:
    static engine::Rigidbody* Head() {
        Paper* paper = Paper::main.get();
        return paper && paper->flightController ? paper->flightController->rb() : nullptr;
    }
};

// Unattended, the autopilot flies the strip along the level: it covers ground, stays over the
// road, the level streams ahead of it and the camera keeps it in front of the lens.
TEST_F(SandboxSceneTest, TheAutopilotFliesTheStripOverTheStreamedLevel) {
    engine::LogCapture log;
    SandboxLauncher* launcher = FindLauncher();
    ASSERT_NE(launcher, nullptr);
    launcher->autopilotLow = 1.0f;
    launcher->autopilotHigh = 4.0f;
    Run(0.5f);
    Paper* paper = Paper::main.get();
    ASSERT_NE(paper, nullptr) << log.Text();
    EXPECT_EQ(paper->paperSections.size(), 30u);
    ASSERT_NE(Head(), nullptr);
    const Vector3 start = Head()->position();

    float lowest = 1e9f, highest = -1e9f, widest = 0;
    for (int second = 0; second < 20; ++second) {
        Run(1.0f);
        const Vector3 p = Head()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        widest = std::max(widest, std::abs(p.x));
    }
    const Vector3 end = Head()->position();
    std::printf("head from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f); y %.2f..%.2f, |x| up to %.2f\n", start.x,
                start.y, start.z, end.x, end.y, end.z, lowest, highest, widest);
    EXPECT_GT(end.z - start.z, 60.0f);
    EXPECT_LT(widest, 3.5f) << "the strip left the road";
    EXPECT_GT(lowest, 0.5f) << "the autopilot let it touch the road";
    EXPECT_LT(highest, 3.0f + 8.0f) << "the autopilot let it climb away";

    // The level was streamed around the head: sections behind and well ahead of it.
    GamePath* path = LevelManager::instance ? LevelManager::instance->mainPath() : nullptr;
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->path.empty());
    ASSERT_NE(path->currentSection(), nullptr);
    const engine::Transform* last = path->GetLastPathElement()->section->transform();
    EXPECT_GT(last->position().z, end.z + 30.0f);

    // The camera frames the strip: behind it, and the head is inside the view.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->transform()->position().z, end.z);
    const Vector3 onScreen = camera->WorldToViewportPoint(end);
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_TRUE(onScreen.x > 0.1f && onScreen.x < 0.9f && onScreen.y > 0.1f && onScreen.y < 0.9f)
        << "head at viewport (" << onScreen.x << ", " << onScreen.y << ")";
    EXPECT_EQ(engine::RunReport::GetCounter("strip.nonFinitePoses"), 0.0);
    EXPECT_FALSE(log.Contains("[error]")) << log.Text();
}

// Holding climbs and letting go falls, through the real input path; pressing takes the strip from
// the autopilot for good.
TEST_F(SandboxSceneTest, ThePlayerFliesItAndReleasingRStartsOver) {
    SandboxLauncher* launcher = FindLauncher();
    ASSERT_NE(launcher, nullptr);
    launcher->autopilotLow = 1.0f;
    launcher->autopilotHigh = 4.0f;
    Run(0.5f);
    ASSERT_NE(Head(), nullptr);

    engine::InputState::FeedMouseButton(0, true);
    Run(1.5f);
    EXPECT_GT(Head()->velocity().y, 0.0f) << "holding climbs";
    engine::InputState::FeedMouseButton(0, false);
    Run(1.5f);
    EXPECT_LT(Head()->velocity().y, 0.0f) << "releasing falls (the autopilot stays off)";
    const Vector3 flown = Head()->position();
    EXPECT_GT(flown.z, 5.0f);

    // The new strip may be allocated where the old one was: tell them apart by instance id.
    const int64_t first = Paper::main->GetInstanceID();
    engine::InputState::FeedKey(engine::KeyCode::R, true);
    Run(2 * kFrame);
    engine::InputState::FeedKey(engine::KeyCode::R, false);
    Run(0.5f);
    Paper* second = Paper::main.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), first);
    EXPECT_EQ(second->paperSections.size(), 30u);
    ASSERT_NE(Head(), nullptr);
    EXPECT_LT(Head()->position().z, flown.z - 3.0f) << "the new strip starts at the launcher";
    EXPECT_EQ(engine::RunReport::GetCounter("sandbox.launches"), 2.0);
}

// Left alone without the autopilot the strip lands on the floor; holding lifts it off again.
TEST_F(SandboxSceneTest, AStripOnTheFloorTakesOffAgain) {
    SandboxLauncher* launcher = FindLauncher();
    ASSERT_NE(launcher, nullptr);
    launcher->autopilotHigh = launcher->autopilotLow;  // off
    Run(5.0f);
    ASSERT_NE(Head(), nullptr);
    const Vector3 landed = Head()->position();
    EXPECT_LT(landed.y, 0.5f) << "on the floor";
    EXPECT_GT(landed.y, -0.1f) << "not through it";
    engine::InputState::FeedMouseButton(0, true);
    Run(2.0f);
    std::printf("landed at (%.2f, %.2f, %.2f), after a 2 s hold at (%.2f, %.2f, %.2f)\n", landed.x, landed.y,
                landed.z, Head()->position().x, Head()->position().y, Head()->position().z);
    EXPECT_GT(Head()->position().y, landed.y + 1.0f);
    EXPECT_GT(Head()->position().z, landed.z);
}

}  // namespace
