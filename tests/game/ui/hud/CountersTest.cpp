/*
 * Checks how numbers become label text and when the score, money, best score and ending labels
 * change. Values reach the labels by three ways: through the managers, from stored preferences
 * when a counter wakes, and from menu changes. The label checks follow without a frame between, so
 * the text must be written at once; frames are run for the set-up and the scale animation.
 */
#include "HudTestSupport.h"

#include "engine/core/Transform.h"
#include "game/ui/hud/BestScoreText.h"
#include "game/ui/hud/EndingText.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/MoneyText.h"
#include "game/ui/hud/ScoreText.h"

#include <set>

using namespace hudtest;
using engine::PlayerPrefs;

namespace {

// Groups are counted from the right: 12345 splits into 12 and 345, and 1234567 needs two spaces.
// 999 and 1000 sit on either side of the first split.
TEST(HudNumbers, CountsAreGroupedByThreeWithOneSpace) {
    const struct {
        int value;
        const char* text;
    } rows[] = {{0, "0"}, {7, "7"}, {999, "999"}, {1000, "1 000"}, {12345, "12 345"}, {1234567, "1 234 567"}};
    for (const auto& row : rows)
        EXPECT_EQ(hud::FormatCount(row.value), row.text) << row.value;
}

class CountersTest : public HudTest {
protected:
    void SetUp() override {
        StartMenu();
        money = Make<MoneyManager>("Money");
        score = Make<ScoreManager>("Score");
        scoreLabel = MakeText("ScoreLabel");
        moneyLabel = MakeText("MoneyLabel");
        bestLabel = MakeText("BestLabel");
        // The label is assigned in the set-up step because the counter may write to it as soon as
        // it wakes.
        scoreText = Make<ScoreText>("Score", [&](ScoreText& t) { t.text = scoreLabel; });
        moneyText = Make<MoneyText>("Money", [&](MoneyText& t) { t.text = moneyLabel; });
        bestText = Make<BestScoreText>("Best", [&](BestScoreText& t) { t.text = bestLabel; });
        Tick();
    }

    MoneyManager* money = nullptr;
    ScoreManager* score = nullptr;
    engine::Text *scoreLabel = nullptr, *moneyLabel = nullptr, *bestLabel = nullptr;
    ScoreText* scoreText = nullptr;
    MoneyText* moneyText = nullptr;
    BestScoreText* bestText = nullptr;
};

TEST_F(CountersTest, TheManagersShowTheirValuesThroughTheCounters) {
    EXPECT_EQ(ScoreText::instance.get(), scoreText);
    EXPECT_EQ(MoneyText::instance.get(), moneyText);
    score->score(1234567);
    EXPECT_EQ(scoreLabel->text(), "<sprite=0> 1 234 567");
    money->money(999);
    EXPECT_EQ(moneyLabel->text(), "999");
    money->money(25000);
    EXPECT_EQ(moneyLabel->text(), "25 000");
}

TEST_F(CountersTest, ACounterPopsAndSettlesBackAtScaleOne) {
    engine::Transform* label = scoreLabel->transform();
    score->score(10);
    // A short frame lands on the peak of the pop; the fixture's usual quarter second would step
    // past it, since 0.05 + 0.2 = 0.25 s already brings the scale back to 1.
    Tick(1, 0.05f);
    EXPECT_NEAR(label->localScale().x, 1.3f, 1e-3f);
    Tick(1, 0.2f);
    EXPECT_NEAR(label->localScale().x, 1.0f, 1e-3f);
    money->money(10);
    Tick(1, 0.05f);
    EXPECT_NEAR(moneyLabel->transform()->localScale().x, 1.15f, 1e-3f);
}

TEST_F(CountersTest, CountersShowTheStoredValuesWhenTheyWake) {
    // The values must be stored before the counters are made, because making one wakes it and the
    // text is checked right after.
    PlayerPrefs::SetInt(Keys::score, 4321);
    PlayerPrefs::SetInt(Keys::money, 1500);
    PlayerPrefs::SetInt(Keys::bestScore, 98765);
    engine::Text* s = MakeText("S2");
    engine::Text* m = MakeText("M2");
    engine::Text* b = MakeText("B2");
    Make<ScoreText>("Score2", [&](ScoreText& t) { t.text = s; });
    Make<MoneyText>("Money2", [&](MoneyText& t) { t.text = m; });
    Make<BestScoreText>("Best2", [&](BestScoreText& t) { t.text = b; });
    EXPECT_EQ(s->text(), "<sprite=0> 4 321");
    EXPECT_EQ(m->text(), "1 500");
    EXPECT_EQ(b->text(), "Best : 98 765");
}

TEST_F(CountersTest, ABestScoreAboveTheStoredOneReadsNewBest) {
    PlayerPrefs::SetInt(Keys::bestScore, 100);
    bestText->bestScore(120);
    EXPECT_EQ(bestLabel->text(), "New Best!");
    // 100 is not above the stored score, so matching the best does not count as a new one.
    bestText->bestScore(100);
    EXPECT_EQ(bestLabel->text(), "Best : 100");
}

TEST_F(CountersTest, BeatingTheBestWhilePlayingShowsNewBestUntilTheNextGame) {
    PlayerPrefs::SetInt(Keys::bestScore, 100);
    menu->SetMenu(Menu::Game);
    score->AddScore(90);
    EXPECT_EQ(bestLabel->text(), "Best : 100");
    // 90 stayed below the stored 100; 90 + 30 = 120 passes it, which changes the label and is
    // stored during the game.
    score->AddScore(30);
    EXPECT_EQ(bestLabel->text(), "New Best!");
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::bestScore), 120);
    menu->SetMenu(Menu::Start);
    menu->SetMenu(Menu::Game);
    EXPECT_EQ(bestLabel->text(), "Best : 120");
}

TEST_F(CountersTest, TheEndTextPicksFromTheListOfTheOutcome) {
    engine::Text* label = MakeText("End");
    Make<EndingText>("EndText", [&](EndingText& t) {
        t.text = label;
        t.gameOverMsg = {"So close!", "Try again!"};
        t.gameWonMsg = {"Great!", "Amazing!", "Perfect!"};
    });
    std::set<std::string> won, lost;
    // One ending may repeat a message, so the rounds collect the texts in sets. With even,
    // independent picks, 40 rounds miss one of three messages about 3 times in ten million.
    // Comparing whole sets also proves that neither list leaks into the other outcome.
    for (int i = 0; i < 40; ++i) {
        menu->SetMenu(Menu::GameWon);
        won.insert(label->text());
        menu->SetMenu(Menu::Start);
        menu->SetMenu(Menu::GameOver);
        lost.insert(label->text());
        menu->SetMenu(Menu::Start);
    }
    EXPECT_EQ(won, (std::set<std::string>{"Great!", "Amazing!", "Perfect!"}));
    EXPECT_EQ(lost, (std::set<std::string>{"So close!", "Try again!"}));
}

}  // namespace
