/*
 * Drives the ad overlay through the SDK requests a game makes: a request puts an ad, a consent
 * screen or a strip on the overlay, clicks or fed mouse input act on it, and a callback carries
 * the outcome back. Game time stands still under a rewarded video and the consent screen, so waits
 * are measured in unscaled time while scaled time shows that the game was stopped. The fixture
 * installs the overlay before a test body runs, because the requests need it there to be shown.
 */
#include "support/game/GameSceneTest.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdOverlay.h"
#include "game/flow/managers/Controller.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// GoogleTest builds a new fixture object per test, so the click count starts at zero and the
// overlay is installed anew.
class AdOverlayTest : public testsupport::GameSceneTest {
protected:
    AdOverlayTest() : GameSceneTest({.input = true}) {
        // At 540 x 960 the point that TapMiddle feeds, (270, 480), is the exact centre.
        engine::Screen::SetSize(540, 960);
        overlay = AdOverlay::Install();
    }

    // Presses a control by its path in the hierarchy. The tests rely on false for a control that
    // is gone or not yet open to clicks, such as a close button in its countdown.
    bool Click(const char* path) { return engine::EventSystem::Of(engine)->Click(path); }
    // Waits in unscaled time, since a loop on scaled time would not end while an ad holds the time
    // scale at zero. It runs whole frames and may pass the end by part of one; the small tolerance
    // keeps rounding in the summed frame times from costing an extra frame.
    void RunFor(float seconds) {
        const float end = engine::Time::unscaledTime + seconds;
        while (engine::Time::unscaledTime < end - 1e-4f)
            Tick(1);
    }
    /// A game button over the whole screen, under the overlay, that counts its clicks.
    void MakeGameButton() {
        engine::GameObject* canvas = engine::GameObject::Create("Game");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("Everywhere");
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Anchors at the parent's opposite corners with no size offset stretch the button over the
        // canvas, so a tap at the centre hits it.
        rt->anchorMin({0, 0});
        rt->anchorMax({1, 1});
        rt->sizeDelta({0, 0});
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>()->onClickEvent.Add(static_cast<engine::Object*>(nullptr),
                                                             [this] { ++gameClicks; });
    }
    /// A press and release in the middle of the screen, as a finger would.
    void TapMiddle() {
        // The position goes in before the press, and press and release get a frame each so that
        // input handling sees two separate changes.
        engine::InputState::FeedMousePosition({270, 480});
        engine::InputState::FeedMouseButton(0, true);
        Tick(1);
        engine::InputState::FeedMouseButton(0, false);
        Tick(1);
    }

    // The engine owns the overlay, so the fixture doesn't delete it; once its object is destroyed
    // this pointer must not be used.
    AdOverlay* overlay = nullptr;
    int gameClicks = 0;
};

TEST_F(AdOverlayTest, ARewardedVideoStopsGameTimeAndPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        float closeAfter;
        bool watched;
    };
    // Closing after 1 second must report false; closing 0.2 seconds past the full length must
    // report true.
    for (const Case c : {Case{1.0f, false}, Case{AdOverlay::kRewardedSeconds + 0.2f, true}}) {
        std::vector<bool> results;
        Sdk().ShowRewardedVideo("revive", [&](bool w) { results.push_back(w); });
        ASSERT_TRUE(overlay->isShowingAd());
        // Taken once the video is up, so exact equality holds later: a time scale of zero adds
        // nothing to game time.
        const float gameTime = engine::Time::time;
        RunFor(c.closeAfter);
        EXPECT_EQ(engine::Time::time, gameTime) << "game time runs under the video";
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(Click("AdOverlay/Ad/Close"));
        EXPECT_FALSE(Click("AdOverlay/Ad/Close")) << "closed twice";
        // Comparing the whole list checks the value and also that the second click added no second
        // result.
        EXPECT_EQ(results, std::vector<bool>{c.watched}) << c.closeAfter;
        EXPECT_FALSE(overlay->isShowingAd());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        Tick(2);
        EXPECT_GT(engine::Time::time, gameTime);
    }
}

TEST_F(AdOverlayTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    int closed = 0;
    Sdk().ShowInterstitial("gameEnd", true, [&] { ++closed; });
    RunFor(1.0f);
    EXPECT_FALSE(Click("AdOverlay/Ad/Close"));
    EXPECT_EQ(closed, 0);
    // Together with the first second this waits one second longer than the countdown, so the close
    // button is open by now.
    RunFor(AdOverlay::kInterstitialSeconds);
    EXPECT_TRUE(Click("AdOverlay/Ad/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Click("AdOverlay/Ad/Close"));
    EXPECT_EQ(closed, 1);
}

TEST_F(AdOverlayTest, PressesUnderTheOverlayNeverReachTheGame) {
    MakeGameButton();
    Tick(1);
    TapMiddle();
    // Without this check the later count of 1 could also come from a button that no tap can reach.
    ASSERT_EQ(gameClicks, 1) << "the game button takes a press when no ad is up";
    int videos = 0;
    Sdk().ShowRewardedVideo("MultiplierRV", [&](bool) { ++videos; });
    // Three taps on the video must neither reach the button below nor end the video; that takes
    // the close button.
    for (int i = 0; i < 3; ++i)
        TapMiddle();
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(videos, 0);
    EXPECT_TRUE(Click("AdOverlay/Ad/Close"));
    EXPECT_EQ(videos, 1);
    TapMiddle();
    EXPECT_EQ(gameClicks, 2);
}

// The strip's input reader hears no press made on an ad; a hold begun before it still ends.
TEST_F(AdOverlayTest, TheGameHearsNoPressWhileAnAdIsUp) {
    auto* controller = engine::GameObject::Create("Controller")->AddComponent<Controller>();
    int taps = 0, holds = 0;
    controller->onTap.Add(controller, [&] { ++taps; });
    controller->onHold.Add(controller, [&] { ++holds; });
    Tick(1);
    // The button goes down before the ad and stays down into it, so the hold spans the moment the
    // ad appears.
    engine::InputState::FeedMouseButton(0, true);
    Tick(1);
    ASSERT_EQ(taps, 1);
    ASSERT_TRUE(controller->GetHold());
    Sdk().ShowRewardedVideo("revive", nullptr);
    // A hold may be reported on many frames, so the count is compared with this snapshot and not
    // with a fixed number.
    const int holdsBefore = holds;
    Tick(3);
    EXPECT_EQ(holds, holdsBefore);
    engine::InputState::FeedMouseButton(0, false);
    Tick(1);
    EXPECT_FALSE(controller->GetHold()) << "the release of a hold from before the ad still counts";
    TapMiddle();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(holds, holdsBefore);
    EXPECT_TRUE(Click("AdOverlay/Ad/Close"));
    TapMiddle();
    EXPECT_EQ(taps, 2);
}

TEST_F(AdOverlayTest, AnAdStillUpWhenTheOverlayGoesEndsOnceUnwatched) {
    std::vector<bool> results;
    Sdk().ShowRewardedVideo("revive", [&](bool w) { results.push_back(w); });
    engine::Object::Destroy(overlay->gameObject());
    // Lets the destruction run its course before the results are read.
    Tick(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(Sdk().presenter(), nullptr);
    // Answers whatever requests are still open. The count staying at 1 shows that the video was
    // settled when the overlay went and was not left pending.
    Sdk().CompleteAllPending();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdOverlayTest, TheConsentScreenKeepsThePlayersChoice) {
    int closed = 0;
    Sdk().ShowConsentSettings([&] { ++closed; });
    EXPECT_TRUE(overlay->isShowingConsent());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // This control flips the choice and leaves the screen open; closing is a separate click, and
    // the callback waits for it.
    EXPECT_TRUE(Click("AdOverlay/Consent/Card/Personalised"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Click("AdOverlay/Consent/Card/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Sdk().consent(), sdk::Consent::Granted);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The second visit starts from the stored choice: one more flip turns Granted into Denied.
    Sdk().ShowConsentSettings();
    EXPECT_TRUE(Click("AdOverlay/Consent/Card/Personalised"));
    EXPECT_TRUE(Click("AdOverlay/Consent/Card/Close"));
    EXPECT_EQ(Sdk().consent(), sdk::Consent::Denied);
}

TEST_F(AdOverlayTest, ScriptedAdsCloseThemselvesWithTheirResult) {
    for (const char* name : {"complete", "abort"}) {
        Sdk().SetScript(*sdk::SdkScript::Named(name));
        // The overlay is named as presenter again after the script is set, so the scripted ad is
        // on screen while the script decides its result.
        Sdk().SetPresenter(overlay);
        std::vector<bool> results;
        Sdk().ShowRewardedVideo("RVKatanasAtStart", [&](bool w) { results.push_back(w); });
        EXPECT_TRUE(overlay->isShowingAd());
        // Nothing is clicked here; the ad has to close itself within this time, "complete" giving
        // true and "abort" false.
        RunFor(1.2f);
        EXPECT_EQ(results, std::vector<bool>{std::string(name) == "complete"}) << name;
        EXPECT_FALSE(overlay->isShowingAd());
    }
}

TEST_F(AdOverlayTest, TheBannerAndCrossPromotionFollowTheSdk) {
    Sdk().ShowBanner();
    Sdk().ShowCrossPromo();
    engine::Transform* root = overlay->transform();
    EXPECT_TRUE(root->Find("Banner")->gameObject()->activeSelf());
    EXPECT_TRUE(root->Find("CrossPromo")->gameObject()->activeSelf());
    Sdk().HideCrossPromo();
    // Hiding switches the object off without removing it, so Find still returns it.
    EXPECT_FALSE(root->Find("CrossPromo")->gameObject()->activeSelf());
}

}  // namespace
