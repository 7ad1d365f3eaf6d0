#pragma once

#include "support/engine/TestScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/GameStartup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace testsupport {

/// The shipped sandbox scene started headless the way the program starts it, with input, on
/// fixed 1/60 s frames; loading it must log no asset problem.
class SandboxScene : public SceneTest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    SandboxScene() : SceneTest({.input = true}, kFrame) {}

    void SetUp() override {
        engine::LaunchOptions options;
        options.headless = true;
        options.scene = "sandbox";
        engine::Application::Configure(options);
        std::string error;
        ASSERT_EQ(StartSceneIndex(error), engine::SceneManager::GetBuildIndexByName("sandbox")) << error;
        engine::LogCapture log;
        SetupFirstScene(engine);
        EXPECT_EQ(log.Count("ASSETS:"), 0) << log.Text();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "sandbox");
    }

    /// Plays `seconds` of game time.
    void Run(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }
};

}  // namespace testsupport
