/*
 * Checks that PublisherSdk calls a callback once, whether the ad finishes, is missing or is ended
 * by a presenter. Each test takes the shared instance, sets a script or presenter where it needs
 * one, makes its calls and moves time with engine.Tick. Callbacks only count or store into locals,
 * which are then compared with what the script should give. The call record and the loaded
 * notification are checked too.
 */
#include "support/game/GameSceneTest.h"

#include "engine/core/Engine.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <functional>

using sdk::AdKind;
using sdk::PublisherSdk;
using sdk::SdkScript;

namespace {

class PublisherSdkTest : public testsupport::GameSceneTest {};

struct CompletionCase {
    const char* name;
    SdkScript::Completion completion;
    float delay;
    int framesOf100ms;
    int expectedCalls;
};

TEST_F(PublisherSdkTest, CompletionCallbacksRunOnceOnTheirSchedule) {
    // At 0.1 s a frame, three frames reach 0.3 s, short of the 0.35 s delay, and the fourth
    // reaches 0.4 s, so the callback is due there.
    const CompletionCase cases[] = {
        {"AtOnce", SdkScript::Completion::AtOnce, 0.0f, 0, 1},
        {"AfterDelayNotYet", SdkScript::Completion::AfterDelay, 0.35f, 3, 0},
        {"AfterDelayDue", SdkScript::Completion::AfterDelay, 0.35f, 4, 1},
        {"AfterDelayLongAfter", SdkScript::Completion::AfterDelay, 0.35f, 20, 1},
        {"Never", SdkScript::Completion::Never, 0.0f, 20, 0},
    };
    for (const CompletionCase& c : cases) {
        PublisherSdk& s = PublisherSdk::Instance();
        // The instance is shared by all rows, so each one starts by clearing what the last one
        // left.
        s.Reset();
        SdkScript script;
        script.completion = c.completion;
        script.delaySeconds = c.delay;
        s.SetScript(script);
        int called = 0;
        s.ShowInterstitial("gameEnd", true, [&called] { ++called; });
        for (int i = 0; i < c.framesOf100ms; ++i)
            engine.Tick(0.1f);
        EXPECT_EQ(called, c.expectedCalls) << c.name;
        // Flushes a callback that is still waiting, as in the AfterDelayNotYet and Never rows.
        // Where it has already run, the flush must add nothing, so the count is 1 in each row.
        s.CompleteAllPending();
        EXPECT_EQ(called, 1) << c.name << ": exactly once in all";
    }
}

TEST_F(PublisherSdkTest, CallbackRunsEvenWithoutAnAdToShow) {
    PublisherSdk& s = PublisherSdk::Instance();
    SdkScript script;
    script.rewardedAvailable = false;
    script.interstitialFill = false;
    s.SetScript(script);
    int interstitials = 0;
    // Starts true so that the false expected below can only come from the callback.
    bool watched = true;
    s.ShowInterstitial("retry", false, [&] { ++interstitials; });
    s.ShowRewardedVideo("revive", [&](bool w) { watched = w; });
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(watched);
    EXPECT_FALSE(s.IsRewardedVideoAvailable());
}

TEST_F(PublisherSdkTest, RecordsCallsWithPlacementAndTime) {
    PublisherSdk& s = PublisherSdk::Instance();
    // Moves the clock off zero, so that the recorded time can be told apart from a default.
    engine.Tick(0.25f);
    s.ShowCrossPromo();
    s.ShowInterstitial("gameEnd", true, nullptr);
    s.HideCrossPromo();
    ASSERT_EQ(s.calls().size(), 3u);
    EXPECT_EQ(s.calls()[1].kind, AdKind::Interstitial);
    EXPECT_EQ(s.calls()[1].placement, "gameEnd");
    EXPECT_TRUE(s.calls()[1].ignoreConditions);
    EXPECT_FLOAT_EQ(s.calls()[1].time, 0.25f);
    EXPECT_EQ(s.CountCalls(AdKind::Interstitial, "gameEnd"), 1);
    EXPECT_EQ(s.CountCalls(AdKind::Interstitial, "retry"), 0);
    EXPECT_FALSE(s.crossPromoVisible());
}

// A presenter that holds each request until the test closes it.
class HoldingPresenter : public sdk::AdPresenter {
public:
    std::function<void(sdk::AdResult)> finish;
    bool Present(const sdk::AdRequest&, std::function<void(sdk::AdResult)> f) override {
        finish = std::move(f);
        return true;
    }
};

TEST_F(PublisherSdkTest, APresenterDecidesWhenTheAdEndsAndCannotEndItTwice) {
    PublisherSdk& s = PublisherSdk::Instance();
    HoldingPresenter presenter;
    s.SetPresenter(&presenter);
    int watchedCount = 0, calls = 0;
    s.ShowRewardedVideo("MultiplierRV", [&](bool w) {
        ++calls;
        watchedCount += w ? 1 : 0;
    });
    engine.Tick(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.pendingCount(), 1);
    presenter.finish({true, true});
    // Unlike the first result, this one is unwatched; if it got through, calls would be 2 while
    // watchedCount stayed 1.
    presenter.finish({true, false});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(watchedCount, 1);
}

TEST_F(PublisherSdkTest, LoadedNotificationFiresOnChange) {
    PublisherSdk& s = PublisherSdk::Instance();
    std::vector<bool> seen;
    s.onRewardedVideoLoaded.Add(static_cast<engine::Object*>(nullptr), [&](bool v) { seen.push_back(v); });
    // The flag starts true here, so the three calls make two changes: true to false, no change,
    // then false to true.
    s.SetRewardedAvailable(false);
    s.SetRewardedAvailable(false);
    s.SetRewardedAvailable(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
