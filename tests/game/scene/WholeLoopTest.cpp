// One level of the game end to end on the shipped scenes, headless, played by the bot through the
// finger and the buttons, with the publisher SDK's "complete" script (every ad completes a second
// after it is asked for and a video is always there): loading, the start screen, the printer's
// launch, the flight, a loss in the water, the revive, a win in the tower, the coins paid with the
// tower's multiplier, the multiplied reward declined and the next level at its start screen. Then
// the program starts again on the same data folder and finds the level, the score, the best score
// and the coins as they were. The random draws (the gates, the heights, the shop) differ by seed,
// so the loop is played over several.

#include "LevelPlayer.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameStartup.h"
#include "game/bot/BotGameTest.h"
#include "game/bot/BotPlayer.h"
#include "game/common/Menu.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/strip/Paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using Keys = MyConstants::PlayerPrefNames;
using testsupport::LevelPlayer;

class WholeLoopTest : public testsupport::BotGameTest, public ::testing::WithParamInterface<int32_t> {
protected:
    engine::LogCapture log_;
};

bool Flying() {
    Paper* paper = Paper::main.get();
    return LevelPlayer::CurrentMenu() == Menu::Game && paper && paper->flightController &&
           paper->flightController->isPlaying && LevelPlayer::Head();
}

TEST_P(WholeLoopTest, OneLevelFromLoadingToTheNextStartAndARestartKeepsTheProgress) {
    StartGame(GetParam());
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "loading");
    BotOptions options;
    options.lastLevel = 0;
    options.tries = 1;
    options.sinkInWater = true;
    const BotPlayer& bot = BotPlayer::Install(engine, options);

    // Loading: a second at least, then the game scene at the start screen of the first level.
    int loadingFrames = 0;
    ASSERT_TRUE(RunUntil(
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
    ASSERT_TRUE(RunUntil(Flying, 5.0f)) << "the printer never launched the strip";
    EXPECT_EQ(Printer::main.get(), nullptr) << "the printer stays after the launch";

    // A loss in the water, with the revive offer since a video is there.
    float lastHeadZ = 0.0f, waterZ = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (LevelPlayer::Head()) lastHeadZ = LevelPlayer::HeadZ();
            waterZ = LevelPlayer::SectionStartZ("SECTION_Water");
            return LevelPlayer::CurrentMenu() == Menu::GameOver;
        },
        60.0f))
        << "the strip never fell: head at z " << lastHeadZ << ", water at z " << waterZ;
    EXPECT_EQ(LevelPlayer::CurrentType(), MenuType::GAME_OVER_REVIVE);
    EXPECT_GT(waterZ, 0.0f) << "the first level has no water";
    EXPECT_GT(lastHeadZ, waterZ) << "the strip was lost before the water";
    ASSERT_NE(Paper::main.get(), nullptr);
    EXPECT_FALSE(Paper::main->paperSections.empty()) << "lost for want of paper, not in the water";

    // The revive: the video watched, the reviver rebuilds the strip where it was lost and lets it
    // go once the finger holds.
    ASSERT_TRUE(
        RunUntil([] { return LevelPlayer::CurrentMenu() == Menu::Game && LevelPlayer::Settled(); }, 5.0f))
        << "the revive did not resume the game";
    ASSERT_TRUE(RunUntil([] { return Flying() && LevelPlayer::HeadZ() > 0.0f; }, 5.0f))
        << "the reviver gave no strip back";
    EXPECT_EQ(LevelManager::instance->levelNumber(), 0);
    EXPECT_FALSE(Paper::main->paperSections.empty()) << "the reviver gave the strip no sections";
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_EQ(bot.results()[0].revivesUsed, 1);

    // A win in the tower, with the multiplied reward offered since a video is there.
    ASSERT_TRUE(RunUntil([] { return LevelPlayer::CurrentMenu() == Menu::GameWon && LevelPlayer::Settled(); },
                         120.0f))
        << "did not win: head at z " << LevelPlayer::HeadZ() << ", bot: " << bot.results()[0].cause;
    EXPECT_EQ(LevelPlayer::CurrentType(), MenuType::GAME_WON_MULTIPLIER);
    EXPECT_EQ(LevelManager::instance->levelNumber(), 1) << "the win moves on to the next level";

    // The coins: the level's score, and what the tower's multiplier adds to it once the win screen
    // is up; the bot declines the multiplied reward there.
    ASSERT_NE(EndingMultiplicatorManager::instance.get(), nullptr);
    const float multiplier = EndingMultiplicatorManager::instance->multiplicatorValue();
    const int levelScore = ScoreManager::instance->score();
    int coins = 0, best = 0, score = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (LevelPlayer::CurrentMenu() != Menu::GameWon) return true;
            coins = MoneyManager::instance->money();
            best = ScoreManager::instance->bestScore();
            score = ScoreManager::instance->score();
            return false;
        },
        5.0f))
        << "the bot never left the win screen";
    const int extra = static_cast<int>(std::ceil((multiplier - 1.0f) * static_cast<float>(levelScore)));
    std::printf("seed %d: multiplier x%.2f, level score %d, coins %d -> %d\n", GetParam(), multiplier,
                levelScore, coinsBefore, coins);
    EXPECT_GT(levelScore, 0) << "the level scored nothing";
    EXPECT_GT(multiplier, 1.0f) << "no valued box was cut";
    EXPECT_EQ(coins, coinsBefore + levelScore + std::max(extra, 0));
    EXPECT_EQ(best, score);
    EXPECT_GE(best, levelScore + extra);

    // The multiplied reward declined: the next level at its start screen, nothing more paid, and
    // the bot done with its one level, won in one try.
    ASSERT_TRUE(RunUntil(LevelPlayer::AtStartScreen, 3.0f));
    EXPECT_EQ(LevelManager::instance->levelNumber(), 1);
    EXPECT_EQ(MoneyManager::instance->money(), coins);
    EXPECT_EQ(ScoreManager::instance->score(), 0);
    EXPECT_EQ(ScoreManager::instance->bestScore(), best);
    RunUntil([] { return false; }, 0.5f);
    ASSERT_TRUE(bot.done());
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].won);
    EXPECT_EQ(bot.results()[0].tries, 1);
    EXPECT_EQ(bot.results()[0].coinsPaid, coins - coinsBefore);

    // The program again: a new engine and the store reopened on the same data folder.
    scene.Restart();
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(data_.path() + "/prefs.sqlite"));
    SetupFirstScene(engine);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "loading");
    ASSERT_TRUE(RunUntil(LevelPlayer::AtStartScreen, 5.0f));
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

// The fixed seed the loop was first played with and a few others.
INSTANTIATE_TEST_SUITE_P(Seeds, WholeLoopTest, ::testing::Values(20270101, 1, 7, 424242));

}  // namespace
