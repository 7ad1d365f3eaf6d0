#pragma once

// The game as the program runs it (loading, then the game scene, headless, with the publisher
// SDK's "complete" script), for the bot to play: a fresh data folder, a fixed seed, and frames
// of 1/60 s until the bot is done.

#include "support/TempDir.h"
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameStartup.h"
#include "game/bot/BotPlayer.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class BotGameTest : public SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BotGameTest() : SceneTest({.input = true}, kFrame), data_("bot_game") {}

    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(data_.path() + "/prefs.sqlite"));
        engine::LaunchOptions options;
        options.headless = true;
        options.sdkScript = "complete";
        engine::Application::Configure(options);
        std::string error;
        ASSERT_EQ(StartSceneIndex(error), 0) << error;
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    /// Starts the program at its loading scene with the global generator at `seed`.
    void StartGame(int32_t seed) {
        engine::Random::InitState(seed);
        SetupFirstScene(engine);
    }

    /// Plays frames until `done` holds or `seconds` of game time have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            Tick(1);
        }
        return done();
    }

    /// Once the game scene's level manager is up: plays `level` (built here from section files of
    /// the assets) instead of the level number's own, from a fresh start screen.
    bool UseLevel(const std::vector<std::string>& sections) {
        if (!RunUntil([] { return LevelManager::instance && LevelManager::instance->isLevelLoaded(); }, 5.0f))
            return false;
        auto level = std::make_shared<Level>();
        const auto section = [](const std::string& name) {
            return SectionObject(engine::Assets::Load<engine::Prefab>("sections/" + name + ".json"));
        };
        level->startSection = section("start_printer");
        level->endSection = section("end");
        for (const std::string& s : sections)
            level->sections.push_back(section(s));
        LevelManager::instance->forcedLevel = engine::Asset<Level>("levels/bot_fixture.json", level);
        LevelManager::instance->ResetLevel(false);
        return true;
    }

    /// Lets the bot play until it is done, for at most `seconds` of game time.
    BotPlayer& Play(const BotOptions& options, float seconds) {
        BotPlayer& bot = BotPlayer::Install(engine, options);
        RunUntil([&bot] { return bot.done(); }, seconds);
        return bot;
    }

    TempDir data_;
};

}  // namespace testsupport
