// The shipped game scene started headless the way the program starts it: what it holds, and what
// the player sees from its first frame; and the flight framing of the camera rig over the road.

#include "support/engine/TestScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "game/GameStartup.h"
#include "game/camera/CameraController.h"
#include "game/common/Menu.h"
#include "game/feedback/EffectsManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

/// A shipped scene started headless as the program starts it, with input, on fixed 1/60 s frames.
class ShippedScene : public testsupport::SceneTest {
protected:
    ShippedScene() : SceneTest({.input = true}, kFrame) {}

    void Start(const std::string& scene) {
        engine::LaunchOptions options;
        options.headless = true;
        options.scene = scene;
        engine::Application::Configure(options);
        std::string error;
        ASSERT_EQ(StartSceneIndex(error), engine::SceneManager::GetBuildIndexByName(scene)) << error;
        SetupFirstScene(engine);
        EXPECT_EQ(log.Count("ASSETS:"), 0) << log.Text();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, scene);
    }

    void Run(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }

    engine::LogCapture log;
};

template <typename T>
size_t CountOf() {
    return engine::FindObjectsOfType<T>(true).size();
}

TEST_F(ShippedScene, TheGameSceneHoldsOneOfEachManager) {
    Start("game");
    Tick(1);
    EXPECT_EQ(engine::SceneManager::GetBuildIndexByName("game"), 1);
    EXPECT_EQ(CountOf<MenuManager>(), 1u);
    EXPECT_EQ(CountOf<LevelManager>(), 1u);
    EXPECT_EQ(CountOf<ScoreManager>(), 1u);
    EXPECT_EQ(CountOf<MoneyManager>(), 1u);
    EXPECT_EQ(CountOf<Controller>(), 1u);
    EXPECT_EQ(CountOf<SoundManager>(), 1u);
    EXPECT_EQ(CountOf<HapticManager>(), 1u);
    EXPECT_EQ(CountOf<EffectsManager>(), 1u);
    EXPECT_EQ(CountOf<TextManager>(), 1u);
    EXPECT_EQ(CountOf<CameraController>(), 1u);
    EXPECT_TRUE(MenuManager::instance && LevelManager::instance && ScoreManager::instance &&
                MoneyManager::instance && Controller::instance && SoundManager::instance &&
                HapticManager::instance && EffectsManager::instance && TextManager::instance &&
                CameraController::main);
    ASSERT_TRUE(MenuManager::instance);
    EXPECT_TRUE(MenuManager::instance->isInit);
    EXPECT_EQ(MenuManager::instance->currentMenu(), Menu::Start);
    // Every menu type has its delays in the scene.
    for (int t = 0; t <= static_cast<int>(MenuType::SHOP); ++t)
        EXPECT_TRUE(MenuManager::instance->isThisMenuTypeSettingExist(static_cast<MenuType>(t))) << t;
    // The game scene is one main path, the camera's, and no sandbox leftovers.
    EXPECT_EQ(CountOf<GamePath>(), 1u);
    EXPECT_EQ(CameraController::main->profile.path(), "camera/flight.json");
    EXPECT_FALSE(log.Contains("[error]")) << log.Text();
}

// The first frame drawn already shows the level: the start section sits in its place at full
// size, in front of the camera.
TEST_F(ShippedScene, TheFirstFrameShowsTheStartSection) {
    Start("game");
    Tick(1);
    ASSERT_TRUE(LevelManager::instance);
    GamePath* path = LevelManager::instance->mainPath();
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->path.empty());
    EXPECT_TRUE(LevelManager::instance->isLevelLoaded());
    const Section* start = path->path.front()->section.get();
    ASSERT_NE(start, nullptr);
    const engine::Transform* t = start->transform();
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->localScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR((t->localPosition() - path->path.front()->position).magnitude(), 0.0f, 1e-3f);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The middle of the start section's road is on screen.
    const Vector3 middle = t->TransformPoint(Vector3(0, 0, 6));
    const Vector3 v = camera->WorldToViewportPoint(middle);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
        << "start section at viewport (" << v.x << ", " << v.y << ")";
}

// In flight the camera sits behind and a little above the head, with the road under the head on
// screen below it, so a climb shows as the head rising away from the road.
TEST_F(ShippedScene, TheFlightCameraFramesAClimbOverTheRoad) {
    Start("sandbox");
    Run(1.0f);
    Paper* paper = Paper::main.get();
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(paper->flightController, nullptr);
    engine::Rigidbody* head = paper->flightController->rb();
    ASSERT_NE(head, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    engine::InputState::FeedMouseButton(0, true);
    Run(0.3f);
    const Vector3 low = head->position();
    const float lowGap =
        camera->WorldToViewportPoint(low).y - camera->WorldToViewportPoint(Vector3(low.x, 0, low.z)).y;
    Run(0.9f);
    const Vector3 high = head->position();
    ASSERT_GT(high.y, low.y + 0.5f) << "holding did not climb";

    const Vector3 c = camera->transform()->position();
    EXPECT_LT(c.z, high.z - 3.0f) << "the camera is not behind the head";
    EXPECT_GT(c.y, high.y) << "the camera is below the head";
    EXPECT_LT(std::abs(c.x - high.x), 0.5f * (high.z - c.z)) << "the camera looks from the side";

    const Vector3 headOnScreen = camera->WorldToViewportPoint(high);
    const Vector3 roadOnScreen = camera->WorldToViewportPoint(Vector3(high.x, 0, high.z));
    EXPECT_TRUE(headOnScreen.z > 0 && headOnScreen.x > 0.1f && headOnScreen.x < 0.9f &&
                headOnScreen.y > 0.1f && headOnScreen.y < 0.9f)
        << "head at viewport (" << headOnScreen.x << ", " << headOnScreen.y << ")";
    EXPECT_TRUE(roadOnScreen.z > 0 && roadOnScreen.y > 0.0f && roadOnScreen.y < headOnScreen.y)
        << "the road under the head is at viewport y " << roadOnScreen.y;
    // Higher above the road, further above it on screen.
    EXPECT_GT(headOnScreen.y - roadOnScreen.y, lowGap + 0.02f);
    engine::InputState::FeedMouseButton(0, false);
}

}  // namespace
