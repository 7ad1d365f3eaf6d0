// One level of the game end to end on the shipped scenes, headless, with a scripted finger and the
// publisher SDK's "complete" script (every ad completes a second after it is asked for and a video
// is always there): loading, the start screen, the printer's launch, the flight, a loss in the
// water, the revive, a win in the tower, the coins paid with the tower's multiplier, the multiplied
// reward declined and the next level at its start screen. Then the program starts again on the
// same data folder and finds the level, the score, the best score and the coins as they were.

#include "LevelPlayer.h"
#include "support/TempDir.h"
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameStartup.h"
#include "game/common/Menu.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/strip/Paper.h"
#include "game/ui/multiplier/NoThanksButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using Keys = MyConstants::PlayerPrefNames;
using testsupport::LevelPlayer;

constexpr int32_t kSeed = 20270101;

class WholeLoopTest : public testsupport::SceneTest {
protected:
    WholeLoopTest() : SceneTest({.input = true}, LevelPlayer::kFrame), data_("whole_loop") {}

    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(data_.path() + "/prefs.sqlite"));
        engine::LaunchOptions options;
        options.headless = true;
        options.sdkScript = "complete";
        engine::Application::Configure(options);
        // The gates' values and the random heights are drawn from the global generator.
        engine::Random::InitState(kSeed);
        std::string error;
        ASSERT_EQ(StartSceneIndex(error), 0) << error;
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    testsupport::TempDir data_;
    engine::LogCapture log_;
    LevelPlayer player{[this] { Tick(1); }};
};

TEST_F(WholeLoopTest, OneLevelFromLoadingToTheNextStartAndARestartKeepsTheProgress) {
    SetupFirstScene(engine);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "loading");

    // Loading: a second at least, then the game scene at the start screen of the first level.
    int loadingFrames = 0;
    ASSERT_TRUE(player.RunUntil(
        [&] {
            if (engine::SceneManager::GetActiveScene().name == "loading") ++loadingFrames;
            return LevelPlayer::AtStartScreen();
        },
        5.0f))
        << log_.Text();
    EXPECT_GE(loadingFrames, 60) << "the loading screen shows for a second at least";
    ASSERT_EQ(LevelManager::instance->levelNumber(), 0);
    EXPECT_EQ(LevelManager::instance->currentLevel(),
              engine::Assets::Load<Level>("levels/components_printer.json").get());
    const int coinsBefore = MoneyManager::instance->money();

    // The printer feeds the strip out while the finger is held and launches it: the game starts.
    ASSERT_TRUE(player.Launch()) << "the printer never launched the strip";
    EXPECT_EQ(Printer::main.get(), nullptr) << "the printer stays after the launch";

    // A loss in the water, with the revive offer since a video is there.
    const std::string lost = player.LoseInTheWater();
    ASSERT_TRUE(lost.empty()) << lost;
    EXPECT_EQ(LevelPlayer::CurrentType(), MenuType::GAME_OVER_REVIVE);

    // The revive: the video watched, the reviver rebuilds the strip where it was lost.
    const std::string revived = player.Revive();
    ASSERT_TRUE(revived.empty()) << revived;
    EXPECT_EQ(LevelManager::instance->levelNumber(), 0);
    EXPECT_FALSE(Paper::main->paperSections.empty()) << "the reviver gave the strip no sections";

    // A win in the tower, with the multiplied reward offered since a video is there.
    const std::string won = player.WinInTheTower();
    ASSERT_TRUE(won.empty()) << won;
    EXPECT_EQ(LevelPlayer::CurrentType(), MenuType::GAME_WON_MULTIPLIER);
    EXPECT_EQ(LevelManager::instance->levelNumber(), 1) << "the win moves on to the next level";

    // The coins: the level's score, and what the tower's multiplier adds to it once the win screen
    // is up.
    ASSERT_NE(EndingMultiplicatorManager::instance.get(), nullptr);
    const float multiplier = EndingMultiplicatorManager::instance->multiplicatorValue();
    const int levelScore = ScoreManager::instance->score();
    player.Run(2.0f);
    const int extra = static_cast<int>(std::ceil((multiplier - 1.0f) * static_cast<float>(levelScore)));
    std::printf("multiplier x%.2f, level score %d, coins %d -> %d\n", multiplier, levelScore, coinsBefore,
                MoneyManager::instance->money());
    EXPECT_GT(levelScore, 0) << "the level scored nothing";
    EXPECT_GT(multiplier, 1.0f) << "no valued box was cut";
    EXPECT_EQ(MoneyManager::instance->money(), coinsBefore + levelScore + std::max(extra, 0));
    const int coins = MoneyManager::instance->money();
    const int best = ScoreManager::instance->bestScore();
    EXPECT_EQ(best, ScoreManager::instance->score());
    EXPECT_GE(best, levelScore + extra);

    // The multiplied reward declined: the next level at its start screen, nothing more paid.
    NoThanksButton* noThanks = engine::FindObjectOfType<NoThanksButton>();
    ASSERT_NE(noThanks, nullptr) << "the win screen has no refusal";
    noThanks->OnClick();
    ASSERT_TRUE(player.RunUntil(LevelPlayer::AtStartScreen, 3.0f));
    EXPECT_EQ(LevelManager::instance->levelNumber(), 1);
    EXPECT_EQ(MoneyManager::instance->money(), coins);
    EXPECT_EQ(ScoreManager::instance->score(), 0);
    EXPECT_EQ(ScoreManager::instance->bestScore(), best);
    player.Run(0.5f);

    // The program again: a new engine and the store reopened on the same data folder.
    scene.Restart();
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(data_.path() + "/prefs.sqlite"));
    SetupFirstScene(engine);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "loading");
    ASSERT_TRUE(player.RunUntil(LevelPlayer::AtStartScreen, 5.0f));
    EXPECT_EQ(LevelManager::instance->levelNumber(), 1);
    EXPECT_EQ(LevelManager::instance->currentLevel(),
              engine::Assets::Load<Level>("levels/play_00.json").get());
    EXPECT_EQ(MoneyManager::instance->money(), coins);
    EXPECT_EQ(ScoreManager::instance->bestScore(), best);
    EXPECT_EQ(ScoreManager::instance->score(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::levelNumber), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::money), coins);
    EXPECT_FALSE(log_.Contains("[error]")) << log_.Text();
}

}  // namespace
