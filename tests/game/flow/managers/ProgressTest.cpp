/*
 * Follows the player's saved progress through PlayerPrefs, the store that the money and score
 * managers, the debug coin panel and MyLib's score history write to. The first tests use the store
 * as the fixture leaves it and check key names, zero defaults and rejected or capped money writes.
 * The last one opens a file, writes through the managers, restarts the scene, and reads the same
 * file back through new managers.
 */
#include "FlowTestSupport.h"

#include "game/flow/managers/DebugGiveMoney.h"
#include "game/flow/managers/MyConstants.h"
#include "game/geometry/mathlib/MyLib.h"

#include <filesystem>
#include <limits>
#include <string_view>
#include <unistd.h>

using namespace flowtest;
using engine::PlayerPrefs;
using Keys = MyConstants::PlayerPrefNames;

namespace {

class ProgressTest : public FlowTest {};

TEST_F(ProgressTest, KeysAreFixedAndAFreshInstallReadsZero) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {Keys::levelNumber, "levelNumber"},     {Keys::score, "score"},
        {Keys::bestScore, "bestScore"},         {Keys::money, "money"},
        {Keys::hapticDisable, "hapticDisable"}, {Keys::soundDisable, "soundDisable"},
        {Keys::hapticInit, "hapticInit"},       {Keys::backgroundNumber, "backgroundNumber"},
    };
    for (const auto& [key, text] : keys) {
        EXPECT_EQ(key, text);
        // Both checks are needed, as an absent key and a stored 0 read the same through GetInt.
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << text;
        EXPECT_EQ(PlayerPrefs::GetInt(key), 0) << text;
    }
    auto* money = Make<MoneyManager>("Money");
    auto* score = Make<ScoreManager>("Score");
    EXPECT_EQ(money->money(), 0);
    EXPECT_EQ(score->score(), 0);
    EXPECT_EQ(score->bestScore(), 0);
    EXPECT_EQ(score->levelScore(), 0);
}

TEST_F(ProgressTest, MoneyWritesBelowZeroAreDropped) {
    auto* labels = Make<LabelsStandIn>("Labels");
    auto* money = Make<MoneyManager>("Money");
    // Each row starts from the balance the previous one left: -1 leaves 250, 0 is accepted, and
    // the smallest int leaves 7. The label hears only the three accepted writes.
    const std::pair<int, int> writes[] = {
        {250, 250}, {-1, 250}, {0, 0}, {7, 7}, {std::numeric_limits<int>::min(), 7}};
    for (const auto& [write, stored] : writes) {
        money->money(write);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::money), stored) << write;
    }
    EXPECT_EQ(labels->moneys, (std::vector<int>{250, 0, 7}));
}

TEST_F(ProgressTest, DebugCoinPanelGivesAndTakesAMillion) {
    Make<MoneyManager>("Money");
    PlayerPrefs::SetInt(Keys::money, 1200);
    auto* panel = Make<DebugGiveMoney>("DebugCoins");
    EXPECT_EQ(panel->CoinText, "Coins 1200");

    panel->AddMoney();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::money), 1001200);
    EXPECT_EQ(panel->CoinText, "Coins 1001200");
    // The first removal brings 1001200 down to 1200. The second would give -998800, so the balance
    // and the text stay at 1200.
    panel->RemoveMoney();
    panel->RemoveMoney();  // below zero: dropped
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::money), 1200);
    EXPECT_EQ(panel->CoinText, "Coins 1200");

    // Only 5 below the largest int, so adding a million has to stop at the limit.
    PlayerPrefs::SetInt(Keys::money, std::numeric_limits<int>::max() - 5);
    panel->AddMoney();  // held at the top, never wrapped to a negative balance
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::money), std::numeric_limits<int>::max());

    PlayerPrefs::SetInt(Keys::money, 42);
    // Writing to the store directly does not go through the panel; switching it off and on makes
    // it read the balance again.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(panel->CoinText, "Coins 42");
}

TEST_F(ProgressTest, ProgressSurvivesARestart) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("papercut-flow-" + std::to_string(::getpid()));
    // A directory left behind by an earlier run with the same id would bring its old values into
    // this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.db").string();
    ASSERT_TRUE(PlayerPrefs::Open(file));

    {
        auto* money = Make<MoneyManager>("Money");
        auto* score = Make<ScoreManager>("Score");
        score->AddScore(30);
        score->AddScore(12);
        money->money(300);
        PlayerPrefs::SetInt(Keys::levelNumber, 3);
        MyLib::AddInScoreHistory(42, 5);
        MyLib::AddInScoreHistory(17, 5);
    }
    // The order mimics leaving the game: the scene goes first, then the file is closed, and only
    // then is it opened again.
    scene.Restart();
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 0);  // the in-memory store knows nothing

    ASSERT_TRUE(PlayerPrefs::Open(file));
    auto* money = Make<MoneyManager>("Money");
    auto* score = Make<ScoreManager>("Score");
    EXPECT_EQ(score->score(), 42);
    EXPECT_EQ(score->bestScore(), 42);
    EXPECT_EQ(score->initLevelScore, 42);  // a new attempt is measured from the stored score
    EXPECT_EQ(money->money(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::levelNumber), 3);
    // The list is stored as separate entries: a count under the name plus "count", and each
    // element under the name plus its index, so index 1 holds 17.
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("ScoreHistory"), (std::vector<int>{42, 17}));
    EXPECT_EQ(PlayerPrefs::GetInt("ScoreHistorycount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("ScoreHistory1"), 17);

    // The file is closed before its directory is deleted.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
