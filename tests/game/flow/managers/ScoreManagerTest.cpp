/*
 * Covers the life of a score from the first points to the payout in money. ScoreManager keeps
 * score and best score in PlayerPrefs, reacts to the menu changes of MenuManager, and pays through
 * MoneyManager when a level is won. The fixture builds all of them with recording label and level
 * objects, then runs one frame so that the first START change is over before a test begins. Time
 * moves only through Tick, a quarter of a second per frame, so delayed payouts can be checked
 * frame by frame.
 */
#include "FlowTestSupport.h"

#include "engine/input/KeyCode.h"
#include "game/flow/managers/MyConstants.h"

#include <limits>

using namespace flowtest;
using engine::PlayerPrefs;
using Keys = MyConstants::PlayerPrefNames;

namespace {

// Passed to SetMenu as a delay, it leaves the choice to the menu's own record; the win tests rely
// on this when they change showDelay.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// A game scene's progress side: menu manager (records as in MakeStartedMenuManager), score and
/// money managers and the label stand-ins, started.
class ScoreManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        std::vector<DelayRow> rows;
        for (int i = 0; i < kMenuTypeCount; ++i)
            rows.push_back({static_cast<MenuType>(i), ShowDelayOf(i), HideDelayOf(i)});
        menu = MakeMenuManager(rows);
        labels = Make<LabelsStandIn>("Labels");
        level = Make<LevelManagerStandIn>("Level");
        money = Make<MoneyManager>("Money");
        score = Make<ScoreManager>("Score");
        Tick();  // the first START change
        // Drops what the labels heard during start-up, so tests compare only the writes they cause
        // themselves.
        labels->scores.clear();
        labels->bestScores.clear();
    }

    /// Plays a level from the start screen up to a score of `points`, then wins it.
    void WinWith(int points) {
        // The game has to be entered from the start screen before points are added, since a change
        // to Start sets the score to zero.
        menu->SetMenu(Menu::Game, kNaN, kNaN);
        score->AddScore(points);
        // The manager does not stay on the won menu: right after this call its current type is
        // GAME_WON_MULTIPLIER.
        menu->SetMenu(Menu::GameWon, kNaN, kNaN);
    }

    MenuManager* menu = nullptr;
    LabelsStandIn* labels = nullptr;
    LevelManagerStandIn* level = nullptr;
    MoneyManager* money = nullptr;
    ScoreManager* score = nullptr;
};

TEST_F(ScoreManagerTest, ManagersSetTheirInstancesOnWake) {
    EXPECT_EQ(ScoreManager::instance.get(), score);
    EXPECT_EQ(MoneyManager::instance.get(), money);
}

TEST_F(ScoreManagerTest, ScoreWritesGoStraightToTheStoreAndRaiseTheBestScore) {
    struct Row {
        int write;
        int score, best;
        bool shown;
    };
    // The rows build on one another. After 5, the write of -1 is dropped; 3 lowers the score but
    // leaves the best at 5; 12 raises both.
    const Row rows[] = {
        {5, 5, 5, true}, {-1, 5, 5, false},  {3, 3, 5, true},
        {0, 0, 5, true}, {12, 12, 12, true}, {-100, 12, 12, false},
    };
    for (const Row& row : rows) {
        labels->scores.clear();
        score->score(row.write);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), row.score) << row.write;
        EXPECT_EQ(score->score(), row.score) << row.write;
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::bestScore), row.best) << row.write;
        EXPECT_EQ(labels->scores, row.shown ? std::vector<int>{row.write} : std::vector<int>{}) << row.write;
    }
    // The best score label is told only when the best really rises, so six writes produce two
    // calls.
    EXPECT_EQ(labels->bestScores, (std::vector<int>{5, 12}));

    // A write made behind the manager's back is what it reads: there is no copy in memory.
    PlayerPrefs::SetInt(Keys::score, 77);
    EXPECT_EQ(score->score(), 77);
}

TEST_F(ScoreManagerTest, BestScoreIsStoredWithoutARangeCheck) {
    score->bestScore(-4);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::bestScore), -4);
    EXPECT_EQ(labels->bestScores, (std::vector<int>{-4}));
    // The stored best is -4, so even a score of 1 is a new best.
    score->score(1);
    EXPECT_EQ(score->bestScore(), 1);
}

TEST_F(ScoreManagerTest, AddScoreKeepsThePreviousValueWhenTheSumIsNegative) {
    struct Row {
        int start, add, expected;
    };
    // The sum decides, not the sign of the addition: 5 - 5 gives 0 and is stored, while 5 - 10
    // gives -5 and leaves 5 in place.
    const Row rows[] = {
        {5, -10, 5},
        {5, -5, 0},
        {5, 3, 8},
        {0, -1, 0},
        {std::numeric_limits<int>::max() - 1, 10, std::numeric_limits<int>::max()},  // held, never wrapped
    };
    for (const Row& row : rows) {
        // Writing to the store sets the starting score without the setter, so each row is
        // independent of the one before.
        PlayerPrefs::SetInt(Keys::score, row.start);
        score->AddScore(row.add);
        EXPECT_EQ(score->score(), row.expected) << row.start << " + " << row.add;
    }
}

TEST_F(ScoreManagerTest, TheStartScreenZeroesTheScoreAndTheLevelShare) {
    menu->SetMenu(Menu::Game, 0, 0);
    score->AddScore(40);
    // The level share is the score minus the score at the start of the level: 40 - 15 = 25.
    score->initLevelScore = 15;
    EXPECT_EQ(score->levelScore(), 25);
    labels->scores.clear();

    menu->SetMenu(Menu::Start, 0, 0);
    EXPECT_EQ(score->score(), 0);
    EXPECT_EQ(score->initLevelScore, 0);
    EXPECT_EQ(score->bestScore(), 40);
    // The reset goes through the score setter once, so the label gets a single 0, while the best
    // score of 40 is kept.
    EXPECT_EQ(labels->scores, (std::vector<int>{0}));

    // A revive goes from GameOver back to Game: the attempt's score stays.
    menu->SetMenu(Menu::Game, 0, 0);
    score->AddScore(30);
    menu->SetMenu(Menu::GameOver, 0, 0);
    menu->SetMenu(Menu::Game, 0, 0);
    EXPECT_EQ(score->score(), 30);
}

TEST_F(ScoreManagerTest, AWinPaysTheScoreThenTheEndingMultipliersExtraOnce) {
    struct Row {
        const char* name;
        bool ending;
        float multiplicator;
        float showDelay;
        int moneyAtOnce, moneyLater, scoreLater;
    };
    // The win pays the 120 points at once. The extra is 120 times the multiplier less one, so x3
    // adds 240 for 360 and x2.5 adds 180 for 300. With a zero delay the extra is paid within the
    // same call, which is why the second row already starts at 360.
    const Row rows[] = {
        {"x3 after a delay", true, 3.0f, 0.5f, 120, 360, 360},
        {"x3 without delay", true, 3.0f, 0.0f, 360, 360, 360},
        {"no ending manager", false, 3.0f, 0.5f, 120, 120, 120},
        {"x1", true, 1.0f, 0.5f, 120, 120, 120},
        {"x2.5 rounds up", true, 2.5f, 0.5f, 120, 300, 300},
        {"below x1 pays no extra", true, 0.5f, 0.0f, 120, 120, 120},
    };
    for (const Row& row : rows) {
        // Going to Start comes before DeleteAll, because that change itself writes to the store.
        // Each row then begins with no score, best score or money.
        menu->SetMenu(Menu::Start, 0, 0);
        PlayerPrefs::DeleteAll();
        EndingMultiplierStandIn* ending = nullptr;
        if (row.ending) {
            ending = Make<EndingMultiplierStandIn>("Ending");
            ending->multiplicatorValue = row.multiplicator;
        }
        // The record's show delay is what the payout waits for, so it has to be set before the
        // win.
        menu->GetMenuDelay(MenuType::GAME_WON_MULTIPLIER)->showDelay = row.showDelay;

        WinWith(120);
        ASSERT_EQ(menu->currentMenuType(), MenuType::GAME_WON_MULTIPLIER) << row.name;
        EXPECT_EQ(money->money(), row.moneyAtOnce) << row.name;
        Tick(1);  // 0.25 s: still waiting
        EXPECT_EQ(money->money(), row.moneyAtOnce) << row.name;
        Tick(3);  // 1 s: past every delay
        EXPECT_EQ(money->money(), row.moneyLater) << row.name;
        EXPECT_EQ(score->score(), row.scoreLater) << row.name;
        EXPECT_GE(score->bestScore(), row.scoreLater) << row.name;
        Tick(8);
        EXPECT_EQ(money->money(), row.moneyLater) << row.name << ": paid once only";

        // The next row must not find this object; "no ending manager" in particular follows a row
        // that made one.
        if (ending) engine::Object::DestroyImmediate(ending->gameObject());
    }
}

TEST_F(ScoreManagerTest, RecoverRoutinePaysTheLevelShareWithAndWithoutDelay) {
    struct Row {
        float multiplicator, delay;
        int extra;
        int ticksBeforePaid;  // quarter-second frames until the extra arrives
    };
    // The extra is the level share of 30 times the multiplier less one, rounded up and never below
    // zero: x3 gives 60, x0.9 gives 0. A negative delay acts like none, and 0.5 s takes two frames
    // of 0.25 s.
    const Row rows[] = {
        {2.0f, 0.0f, 30, 0},
        {2.0f, -1.0f, 30, 0},
        {2.0f, 0.5f, 30, 2},
        {3.0f, 1.0f, 60, 4},
        // 1.1 - 1 is just above 0.1 in single precision, so 30 × it rounds up to 4.
        {1.1f, 0.0f, 4, 0},
        {0.9f, 0.0f, 0, 0},
    };
    for (const Row& row : rows) {
        PlayerPrefs::SetInt(Keys::score, 50);
        PlayerPrefs::SetInt(Keys::money, 1000);
        // Makes the current 50 the base of the level. Only the 30 added next is multiplied, so x2
        // ends at 80 + 30 = 110 and not at 160.
        score->ResetLevelScore();
        score->AddScore(30);
        ASSERT_EQ(score->levelScore(), 30);

        const engine::RoutineHandle handle = score->RecoverLevelScore(row.multiplicator, row.delay);
        for (int i = 0; i < row.ticksBeforePaid; ++i) {
            EXPECT_EQ(money->money(), 1000) << row.multiplicator << " " << row.delay << " frame " << i;
            Tick();
        }
        // For rows without delay no frame has run yet, so the routine must have finished inside
        // the call itself.
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(money->money(), 1000 + row.extra) << row.multiplicator << " " << row.delay;
        EXPECT_EQ(score->score(), 80 + row.extra) << row.multiplicator << " " << row.delay;
    }
}

TEST_F(ScoreManagerTest, RewardedMultiplierCountsUpThenPaysAndResetsTheLevel) {
    auto* ending = Make<EndingMultiplierStandIn>("Ending");
    ending->multiplicatorValue = 3.0f;
    menu->GetMenuDelay(MenuType::GAME_WON_MULTIPLIER)->showDelay = 0.5f;
    // The ordinary win comes first: 120 points times 3 give 360 for score, money and level share,
    // and this is the base for the rewarded multiplier.
    WinWith(120);
    Tick(2);
    ASSERT_EQ(score->score(), 360);
    ASSERT_EQ(money->money(), 360);
    ASSERT_EQ(score->levelScore(), 360);
    labels->scores.clear();

    // The multiplier is applied to the level share and added on top: 360 x 2 = 720, so the score
    // climbs from 360 to 1080. Money stays at 360 during the one-second count and the half-second
    // pause after it.
    score->RVMultiplier(2.0f);  // delta = 720
    Tick(2);                    // half of the count-up
    EXPECT_GT(score->score(), 360);
    EXPECT_LT(score->score(), 1080);
    Tick(2);  // one second: counted up
    EXPECT_EQ(score->score(), 1080);
    EXPECT_EQ(score->bestScore(), 1080);
    EXPECT_EQ(money->money(), 360);
    EXPECT_TRUE(level->resets.empty());
    Tick(1);  // 1.25 s: still in the pause
    EXPECT_EQ(money->money(), 360);
    EXPECT_TRUE(level->resets.empty());
    Tick(1);  // 1.5 s: paid and reset
    EXPECT_EQ(money->money(), 1080);
    // The level is reset exactly once, with false as its argument; the later frames must not add
    // another call.
    EXPECT_EQ(level->resets, (std::vector<bool>{false}));
    Tick(4);
    EXPECT_EQ(money->money(), 1080);
    EXPECT_EQ(level->resets.size(), 1u);

    // Every step went through the score setter: the label saw a rising count ending at 1080.
    ASSERT_GE(labels->scores.size(), 3u);
    EXPECT_TRUE(std::is_sorted(labels->scores.begin(), labels->scores.end()));
    EXPECT_EQ(labels->scores.back(), 1080);
}

TEST_F(ScoreManagerTest, RewardedMultiplierStopsWithItsManager) {
    PlayerPrefs::SetInt(Keys::score, 100);
    score->initLevelScore = 0;
    score->RVMultiplier(2.0f);
    // One frame is a quarter of the count-up, so the routine is destroyed while it is still
    // running.
    Tick(1);
    engine::Object::DestroyImmediate(score->gameObject());
    // Read after the destruction, so any later change could come only from a routine that outlived
    // its manager. The payout and the level reset at its end must not happen either.
    const int frozen = PlayerPrefs::GetInt(Keys::score);
    Tick(8);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), frozen);
    EXPECT_EQ(money->money(), 0);
    EXPECT_TRUE(level->resets.empty());
}

TEST_F(ScoreManagerTest, KeySAddsTenPerPress) {
    // The two released frames are needed to make the last press count as a new one: the score goes
    // to 10, stays there while held or released, then goes to 20.
    const bool presses[] = {true, false, false, true};
    int expected = 0;
    for (bool press : presses) {
        engine::InputState::FeedKey(engine::KeyCode::S, press);
        Tick();
        if (press) expected += 10;
        EXPECT_EQ(score->score(), expected);
        if (press) {
            Tick();  // held: no new press
            EXPECT_EQ(score->score(), expected);
        }
    }
}

TEST_F(ScoreManagerTest, TheManagerStopsListeningWhenDestroyed) {
    menu->SetMenu(Menu::Game, 0, 0);
    score->AddScore(50);
    engine::Object::DestroyImmediate(score->gameObject());
    // The score manager is the only listener in this fixture, so the count has to fall to zero.
    EXPECT_EQ(menu->onMenuChangeAdvanced.Count(), 0);
    // This change would set the score to zero if the destroyed manager still heard it; 50 shows
    // that it does not.
    menu->SetMenu(Menu::Start, 0, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 50);
}

}  // namespace
