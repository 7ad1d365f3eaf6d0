/*
 * Runs the revive countdown frame by frame and checks its timer, seconds text, ring and video
 * request. Entering GAME_OVER_REVIVE starts the timer at five seconds, running out moves the menu
 * to GAME_OVER, and leaving for another menu sooner sets the timer to zero.
 */
#include "HudTestSupport.h"

#include "game/ui/hud/ReviveButton.h"

#include <string>
#include <vector>

using namespace hudtest;

namespace {

class ReviveButtonTest : public HudTest {
protected:
    void SetUp() override {
        StartMenu();
        ring = MakeImage("Ring");
        seconds = MakeText("Seconds");
        button = Make<ReviveButton>("Revive", [&](ReviveButton& b) {
            b.timerImage = ring;
            b.timerText = seconds;
        });
        Tick();
    }

    engine::Image* ring = nullptr;
    engine::Text* seconds = nullptr;
    ReviveButton* button = nullptr;
};

TEST_F(ReviveButtonTest, CountsDownFromFiveAndSwitchesToGameOverOnTheFrameItReachesZero) {
    // With no show delay the timer already holds 5 when the call returns, before a frame has run.
    menu->SetMenuType(MenuType::GAME_OVER_REVIVE, 0.0f, 0.0f);
    ASSERT_EQ(button->timer, 5.0f);
    std::vector<std::string> shown;
    int frames = 0;
    // The limit of 100 frames makes a countdown that never ends fail the checks below instead of
    // looping forever.
    while (menu->currentMenuType() == MenuType::GAME_OVER_REVIVE && frames < 100) {
        Tick();
        ++frames;
        // Only a changed text is recorded, so the several frames that show the same second leave
        // one entry.
        if (shown.empty() || shown.back() != seconds->text()) shown.push_back(seconds->text());
        // Ten frames are 2.5 s, half of the five seconds, so the ring is half full.
        if (frames == 10) {
            EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);
        }
        if (menu->currentMenuType() == MenuType::GAME_OVER_REVIVE) {
            EXPECT_GT(button->timer, 0.0f);
        }
    }
    // 20 frames of a quarter second: the twentieth shows 0 and makes the switch.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(menu->currentMenuType(), MenuType::GAME_OVER);
    EXPECT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_EQ(button->timer, 0.0f);
}

// The timer drops to zero on the menu change itself. The 40 frames that follow last 10 s, twice
// the countdown, so a late switch to GAME_OVER would show up here.
TEST_F(ReviveButtonTest, AnotherMenuTypeEndsTheCountdown) {
    menu->SetMenuType(MenuType::GAME_OVER_REVIVE, 0.0f, 0.0f);
    Tick(4);
    menu->SetMenu(Menu::Game);
    EXPECT_EQ(button->timer, 0.0f);
    Tick(40);
    EXPECT_EQ(menu->currentMenuType(), MenuType::GAME);
}

// The two delays add up: 1.0 s of the button's own and 0.5 s for the show make 1.5 s, or six
// frames. Until then the timer stays at zero.
TEST_F(ReviveButtonTest, TheCountdownStartsAfterItsDelayAndTheShowDelay) {
    button->delay = 1.0f;
    menu->SetMenuType(MenuType::GAME_OVER_REVIVE, 0.5f, 0.0f);
    Tick(5);  // 1.25 s
    EXPECT_EQ(button->timer, 0.0f);
    Tick(1);  // 1.5 s: the countdown starts
    EXPECT_EQ(button->timer, 5.0f);
    Tick(1);
    EXPECT_EQ(button->timer, 4.75f);
}

TEST_F(ReviveButtonTest, TheVideoIsAskedForOnceAndOnlyWhileTheCountdownRuns) {
    // No countdown is running yet, so this press must not reach the SDK.
    button->WatchVideo();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo), 0);
    menu->SetMenuType(MenuType::GAME_OVER_REVIVE, 0.0f, 0.0f);
    // The video stays up: a second press must not ask for another.
    sdk::SdkScript script;
    script.completion = sdk::SdkScript::Completion::Never;
    Sdk().SetScript(script);
    Sdk().ClearCalls();
    button->WatchVideo();
    button->WatchVideo();
    // The count for "revive" and the count over all placements are both one, so no request went
    // out under another name.
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo, "revive"), 1);
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo), 1);
}

}  // namespace
