/*
 * Checks the offer on the win screen that pays the level's score several times over for a watched
 * video. A win enables the selector, which sweeps over its values, and the manager keeps the
 * latest one and shows it with the reward it would pay. Pressing the button stops the sweep and
 * asks for the video. Once it has been watched, the product is paid and the score manager asks for
 * a level reset, which ResetCounter records.
 */
#include "../hud/HudTestSupport.h"

#include "game/ui/multiplier/GamifiedMultiplierManager.h"
#include "game/ui/multiplier/MultiplierButton.h"
#include "game/ui/multiplier/MultiplierSelector.h"
#include "game/ui/multiplier/RewardSetMultplier.h"

#include <vector>

using namespace hudtest;
using engine::PlayerPrefs;

namespace {

/// Stands in for the level manager: counts the resets the score manager asks for.
class ResetCounter : public engine::GameBehaviour {
public:
    std::vector<bool> resets;
    void Awake() override {
        // The hook is set in Awake, and each call's revive flag is kept, so a test can check both
        // how often a reset was asked for and of which kind.
        ScoreManager::resetLevelHook.Set(this, [this](bool revive) { resets.push_back(revive); });
    }
};

class MultiplierTest : public HudTest {
protected:
    void SetUp() override {
        StartMenu();
        money = Make<MoneyManager>("Money");
        score = Make<ScoreManager>("Score");
        resets = Make<ResetCounter>("Level");
        xLabel = MakeText("X");
        rewardLabel = MakeText("Reward");
        offer = engine::GameObject::Create("Offer");
        selector = Make<MultiplierSelector>("Selector", [&](MultiplierSelector& s) {
            s.gameObject()->AddComponent<RewardSetMultplier>();
            // Five cells in a one-second sweep give each cell 0.2 s. The values are symmetrical,
            // so the way back reads the same as the way out.
            s.values = {2, 3, 5, 3, 2};
            s.sweepSeconds = 1.0f;
            // The selector starts switched off, so finding it enabled later shows that the win did
            // it.
            s.enabled(false);
        });
        manager = Make<GamifiedMultiplierManager>("Multiplier", [&](GamifiedMultiplierManager& m) {
            m.animator = selector;
            m._multiplierText = xLabel;
            m._multiplierReardText = rewardLabel;
            m._multiplierUI = offer;
        });
        Tick();
    }

    /// Plays a level worth `points` from the start screen and wins it.
    void WinWith(int points) {
        menu->SetMenu(Menu::Game);
        score->AddScore(points);
        menu->SetMenu(Menu::GameWon);
    }

    MoneyManager* money = nullptr;
    ScoreManager* score = nullptr;
    ResetCounter* resets = nullptr;
    engine::Text *xLabel = nullptr, *rewardLabel = nullptr;
    engine::GameObject* offer = nullptr;
    MultiplierSelector* selector = nullptr;
    GamifiedMultiplierManager* manager = nullptr;
};

TEST_F(MultiplierTest, TheSelectedValueShowsWithTheRewardItWouldPay) {
    WinWith(120);
    // With the sweep stopped, the value set by hand is the one that stays: 120 points times 3
    // shows as +360.
    selector->enabled(false);
    selector->GetComponent<RewardSetMultplier>()->changeMultplier(3);
    EXPECT_EQ(manager->_multiplier, 3);
    EXPECT_EQ(xLabel->text(), "X3");
    EXPECT_EQ(rewardLabel->text(), "+360");
}

// The order false, true, false checks that the offer is hidden again as well as shown. The
// selector runs in each case, and going back to Start makes the next win a new one.
TEST_F(MultiplierTest, TheOfferShowsOnAWinOnlyWhileAVideoIsAvailable) {
    for (bool available : {false, true, false}) {
        Sdk().SetRewardedAvailable(available);
        WinWith(10);
        EXPECT_EQ(offer->activeSelf(), available);
        EXPECT_TRUE(selector->enabled());
        menu->SetMenu(Menu::Start);
    }
}

TEST_F(MultiplierTest, TheSelectorReportsEachValueItSweepsOver) {
    WinWith(100);
    std::vector<int> seen{manager->_multiplier};
    for (int frame = 0; frame < 40; ++frame) {
        // Steps of 0.05 s give about four frames per cell, so none is skipped. A quarter-second
        // step is longer than a cell and could jump over one.
        Tick(1, 0.05f);
        // Only changes are recorded, so the last cell appears once where the sweep turns round:
        // five values out and four back.
        if (manager->_multiplier != seen.back()) seen.push_back(manager->_multiplier);
    }
    // Two seconds: out along the five cells and back.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 5, 3, 2, 3, 5, 3, 2}));
}

TEST_F(MultiplierTest, AWatchedVideoPaysTheMultipliedScoreOnceAndStartsTheNextLevel) {
    PlayerPrefs::SetInt(Keys::money, 0);
    WinWith(120);
    const int paid = money->money();  // the plain score, paid on the win
    manager->UpdateMultiplier(3);
    sdk::SdkScript script;
    script.completion = sdk::SdkScript::Completion::AfterDelay;
    // The delay keeps the video pending during the second press, which must not ask for another.
    script.delaySeconds = 0.5f;
    Sdk().SetScript(script);
    manager->OnRVButtonClick();
    manager->OnRVButtonClick();
    EXPECT_FALSE(selector->enabled());
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo, "MultiplierRV"), 1);
    Tick(12);
    // The reward of 120 times 3 comes on top of the plain score, and just once despite the two
    // presses.
    EXPECT_EQ(money->money(), paid + 360);
    // One reset with the revive flag false: the next level starts fresh rather than resuming the
    // old one.
    EXPECT_EQ(resets->resets, (std::vector<bool>{false}));
}

// The request completes but reports that the video was not watched, so the money stays as the win
// left it and no reset is asked for.
TEST_F(MultiplierTest, AVideoClosedEarlyPaysNothing) {
    WinWith(120);
    const int paid = money->money();
    manager->UpdateMultiplier(5);
    sdk::SdkScript script;
    script.rewardedWatched = false;
    Sdk().SetScript(script);
    manager->OnRVButtonClick();
    Tick(12);
    EXPECT_EQ(money->money(), paid);
    EXPECT_TRUE(resets->resets.empty());
}

}  // namespace
