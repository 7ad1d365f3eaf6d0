/*
 * Runs the publisher SDK under scripted conditions and checks what the game would see: ad
 * callbacks, the frequency cap, start-up and loading, the start gate, analytics lines, saved state
 * and remote records. A test shapes the run with an SdkScript, and sets a presenter when it needs
 * to choose the moment an ad ends. Time moves through Tick, so delays are tested by counting
 * frames on either side of them. Where start-up itself is tested, Reset comes first, then the
 * script, then the frames.
 */
#include "support/TempDir.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using sdk::AdKind;
using sdk::AdResult;
using sdk::PublisherSdk;
using sdk::SdkScript;

namespace {

class SdkServicesTest : public testsupport::GameSceneTest {
public:
    void Advance(int frames, float seconds) { Tick(frames, seconds); }
};

// Holds each request until the test closes it, as a player would.
class HoldingPresenter : public sdk::AdPresenter {
public:
    std::function<void(AdResult)> finish;
    std::vector<sdk::AdRequest> requests;
    // Returning before the ad has ended leaves it open until finish is called. A later request
    // overwrites finish, so a test that needs the earlier one must copy or call it first.
    bool Present(const sdk::AdRequest& request, std::function<void(AdResult)> f) override {
        requests.push_back(request);
        finish = std::move(f);
        return true;
    }
};

// What the game saw of one rewarded video and one interstitial.
struct Seen {
    int rewardedCalls = 0;
    int watched = 0;
    int interstitialCalls = 0;
};

// Every way an ad can end calls each callback exactly once, with the reward only when watched.
TEST_F(SdkServicesTest, EveryCompletionOrderCallsEachCallbackOnce) {
    // script runs after Reset and before the first request. end runs twice, once for the rewarded
    // video and once for the interstitial, so it must work for both. watched is the total number
    // of rewards expected.
    struct Case {
        const char* name;
        std::function<void(PublisherSdk&)> script;
        // Ends the ad: closes it through the presenter, or lets time pass.
        std::function<void(SdkServicesTest&, HoldingPresenter&)> end;
        int watched;
    };
    // Builds an end step that holds its own copy of the result. finish is empty when no ad reached
    // the presenter, and calling an empty std::function throws, hence the check before the call.
    const auto close = [](AdResult r) {
        return [r](SdkServicesTest&, HoldingPresenter& p) {
            if (p.finish) p.finish(r);
        };
    };
    const Case cases[] = {
        {"complete", [](PublisherSdk&) {}, close({true, true}), 1},
        {"abort", [](PublisherSdk&) {}, close({true, false}), 0},
        {"closed twice", [](PublisherSdk&) {},
         [](SdkServicesTest&, HoldingPresenter& p) {
             // A copy keeps all three calls on the same request even if the member changes in
             // between. Only the first may count, so the reward total stays 1.
             auto f = p.finish;
             f({true, true});
             f({true, true});
             f({true, false});
         },
         1},
        {"never loaded",
         [](PublisherSdk& s) {
             SdkScript sc;
             sc.rewardedLoads = false;
             // The 30 frames of 0.1 s below let 3 s pass, which is beyond this timeout.
             sc.loadTimeoutSeconds = 2.0f;
             s.SetScript(sc);
         },
         [](SdkServicesTest& t, HoldingPresenter&) { t.Advance(30, 0.1f); }, 0},
        {"never available",
         [](PublisherSdk& s) {
             SdkScript sc;
             sc.rewardedAvailable = false;
             sc.interstitialFill = false;
             s.SetScript(sc);
         },
         [](SdkServicesTest& t, HoldingPresenter&) { t.Advance(3, 0.1f); }, 0},
        {"closed after the scene changed", [](PublisherSdk&) {},
         [](SdkServicesTest& t, HoldingPresenter& p) {
             engine::SceneManager::LoadScene("ui_gallery");
             t.Advance(2, 0.1f);
             if (p.finish) p.finish({true, true});
         },
         1},
    };
    for (const Case& c : cases) {
        PublisherSdk& s = Sdk();
        s.Reset();
        HoldingPresenter presenter;
        s.SetPresenter(&presenter);
        c.script(s);
        Seen seen;
        // The rewarded video first: one ad on screen at a time, so the interstitial follows it.
        s.ShowRewardedVideo("revive", [&](bool w) {
            ++seen.rewardedCalls;
            seen.watched += w ? 1 : 0;
        });
        c.end(*this, presenter);
        // Drops the video's finish, so that the second end step cannot close the first ad again if
        // the interstitial never reaches the presenter.
        presenter.finish = nullptr;
        s.ShowInterstitial("gameEnd", true, [&] { ++seen.interstitialCalls; });
        c.end(*this, presenter);
        // Tries to provoke extra callbacks with 4 s of frames, a flush and one more finish. This
        // also ends an interstitial that is still open because its end step only let time pass.
        // The counts must still be 1 afterwards.
        Tick(40, 0.1f);
        s.CompleteAllPending();
        if (presenter.finish) presenter.finish({true, true});
        EXPECT_EQ(seen.rewardedCalls, 1) << c.name;
        EXPECT_EQ(seen.watched, c.watched) << c.name;
        EXPECT_EQ(seen.interstitialCalls, 1) << c.name;
        EXPECT_EQ(s.pendingCount(), 0) << c.name;
        // The presenter is a local of this iteration and the SDK instance outlives it, so the
        // pointer is taken back before it dangles.
        s.SetPresenter(nullptr);
    }
}

TEST_F(SdkServicesTest, AVideoThatNeverLoadsEndsUnwatchedAfterTheTimeout) {
    SdkScript sc;
    sc.rewardedLoads = false;
    sc.loadTimeoutSeconds = 2.0f;
    Sdk().SetScript(sc);
    EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
    int calls = 0;
    bool watched = true;
    Sdk().ShowRewardedVideo("MultiplierRV", [&](bool w) {
        ++calls;
        watched = w;
    });
    // 19 frames make 1.9 s, inside the 2 s limit, and two more make 2.1 s, past it. Staying 0.1 s
    // away on either side keeps float rounding out of the result.
    Tick(19, 0.1f);
    EXPECT_EQ(calls, 0);
    Tick(2, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(watched);
}

TEST_F(SdkServicesTest, ASecondRequestWhileAnAdIsOnScreenShowsNothing) {
    HoldingPresenter presenter;
    Sdk().SetPresenter(&presenter);
    std::vector<bool> results;
    Sdk().ShowRewardedVideo("revive", [&](bool w) { results.push_back(w); });
    // The refusal calls back at once with false, so the first entry in results belongs to this
    // second request, and the true that follows belongs to the first.
    Sdk().ShowRewardedVideo("revive", [&](bool w) { results.push_back(w); });
    EXPECT_TRUE(Sdk().isShowingAd());
    EXPECT_EQ(presenter.requests.size(), 1u);
    EXPECT_EQ(results, std::vector<bool>{false});
    presenter.finish({true, true});
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Sdk().isShowingAd());
}

TEST_F(SdkServicesTest, TheFrequencyCapHoldsBackInterstitialsUnderTheirConditions) {
    SdkScript sc;
    sc.interstitialIntervalSeconds = 30.0f;
    Sdk().SetScript(sc);
    struct Step {
        float atSeconds;  // unscaled time of the request
        bool ignoreConditions;
        bool capped;
    };
    // Only ads that show restart the 30 s interval: the request at 31 s passes although one was
    // held back at 29 s. At 62 s, counting from 31 s would let it pass, but the forced ad at 35 s
    // leaves only 27 s, so it is held back.
    const Step steps[] = {
        {0.0f, false, false},   // the first one shows
        {10.0f, false, true},   // 10 s after it: held back
        {29.0f, false, true},   // still within the interval
        {31.0f, false, false},  // 31 s after the first: shows
        {35.0f, true, false},   // ignoring the conditions always shows, and restarts the interval
        {62.0f, false, true},   // 27 s after that one
        {66.0f, false, false},
    };
    int callbacks = 0;
    for (const Step& step : steps) {
        while (engine::Time::unscaledTime < step.atSeconds - 1e-3f)
            Tick(1, 0.25f);
        Sdk().ShowInterstitial("retry", step.ignoreConditions, [&] { ++callbacks; });
        ASSERT_FALSE(Sdk().calls().empty());
        EXPECT_EQ(Sdk().calls().back().capped, step.capped) << step.atSeconds;
    }
    // A capped request calls back too, so the seven steps give seven callbacks, three of them
    // without an ad.
    EXPECT_EQ(callbacks, static_cast<int>(std::size(steps)));
}

TEST_F(SdkServicesTest, InitialisationEndsOnceAfterItsDelay) {
    SdkScript sc;
    sc.initDelaySeconds = 0.5f;
    Sdk().Reset();
    Sdk().SetScript(sc);
    int finished = 0;
    Sdk().onInitializationFinished.Add(static_cast<engine::Object*>(nullptr),
                                       [&](sdk::InitResult) { ++finished; });
    // 0.4 s is short of the 0.5 s delay and 0.6 s is past it; the ten frames after that must not
    // announce the end again.
    Tick(4, 0.1f);
    EXPECT_FALSE(Sdk().isInitialized());
    EXPECT_EQ(finished, 0);
    Tick(2, 0.1f);
    EXPECT_TRUE(Sdk().isInitialized());
    Tick(10, 0.1f);
    EXPECT_EQ(finished, 1);
}

TEST_F(SdkServicesTest, VideosLoadAfterStartAndAgainAfterEachOneShown) {
    SdkScript sc;
    sc.initDelaySeconds = 0.2f;
    sc.rewardedLoadSeconds = 1.0f;
    Sdk().Reset();
    Sdk().SetScript(sc);
    std::vector<bool> loaded;
    Sdk().onRewardedVideoLoaded.Add(static_cast<engine::Object*>(nullptr),
                                    [&](bool v) { loaded.push_back(v); });
    EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
    Tick(10, 0.1f);  // 0.2 s to start, 1 s to load
    EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
    Tick(4, 0.1f);
    EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
    bool watched = false;
    Sdk().ShowRewardedVideo("revive", [&](bool w) { watched = w; });
    // The ad ends within the call here, and showing it uses up the loaded video. The next load
    // takes 1 s, which the 12 frames below cover.
    EXPECT_TRUE(watched);
    EXPECT_FALSE(Sdk().IsRewardedVideoAvailable());
    Tick(12, 0.1f);
    EXPECT_TRUE(Sdk().IsRewardedVideoAvailable());
    EXPECT_EQ(loaded, (std::vector<bool>{true, false, true}));
}

TEST_F(SdkServicesTest, TheGameStartGateOpensOnceTheSdkIsUpAndNoAdIsShowing) {
    SdkScript sc;
    sc.initDelaySeconds = 0.3f;
    Sdk().Reset();
    Sdk().SetScript(sc);
    int started = 0;
    // Asked for before start-up has ended, so the call is held; it runs between 0.2 s and 0.4 s,
    // once the 0.3 s delay is over.
    Sdk().StartGame([&] { ++started; });
    Tick(2, 0.1f);
    EXPECT_EQ(started, 0);
    Tick(2, 0.1f);
    EXPECT_EQ(started, 1);

    HoldingPresenter presenter;
    Sdk().SetPresenter(&presenter);
    Sdk().ShowInterstitial("gameEnd", true, nullptr);
    Sdk().StartGame([&] { ++started; });
    Tick(5, 0.1f);
    EXPECT_EQ(started, 1);
    presenter.finish({true, false});
    // Closing the ad opens the gate within the same call, with no frame in between, and the ad
    // need not have been watched.
    EXPECT_EQ(started, 2);
    Sdk().StartGame([&] { ++started; });
    EXPECT_EQ(started, 3);
    EXPECT_EQ(Sdk().CountCalls(AdKind::GameStartGate), 3);
}

TEST_F(SdkServicesTest, AnalyticsEventsAreOneJsonLineEachInTheDataFolder) {
    testsupport::TempDir dir("sdk");
    Sdk().SetDataFolder(dir.path());
    Tick(3, 0.5f);
    Sdk().GameStarted("3");
    Sdk().GameFinished(false, 120, "3");
    // The C++ type of a value sets its JSON form: the count passed as a string is quoted, while
    // int64_t and bool values are bare. Quotes inside a string are escaped, and fields keep the
    // order given here.
    Sdk().CustomEvent("shop_payment", {{"level_number", std::string("Bonus 10")},
                                       {"game_count", std::to_string(Sdk().gameCount())},
                                       {"payment_cost", int64_t{250}},
                                       {"page", std::string("Katanas \"gold\"")}});
    Sdk().CustomEvent("shop_give_reward", {{"rv_shown", true}, {"reward_quantity", int64_t{125}}});
    std::ifstream log(Sdk().analyticsLogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {
        R"({"event":"game_started","time":1.5,"level":"3","game_count":1})",
        R"({"event":"game_finished","time":1.5,"level":"3","level_complete":false,"score":120,"game_count":1})",
        R"({"event":"shop_payment","time":1.5,"level_number":"Bonus 10","game_count":"1","payment_cost":250,"page":"Katanas \"gold\""})",
        R"({"event":"shop_give_reward","time":1.5,"rv_shown":true,"reward_quantity":125})",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Sdk().analyticsEvents().size(), 4u);
    EXPECT_EQ(Sdk().currentLevel(), "3");
}

TEST_F(SdkServicesTest, ConsentAndTheGameCountAreKeptBetweenRuns) {
    testsupport::TempDir dir("sdk");
    Sdk().SetDataFolder(dir.path());
    Sdk().GameStarted("1");
    Sdk().GameStarted("2");
    Sdk().SetConsent(sdk::Consent::Denied);
    // Only the folder carries the count and consent across the restart: the new run counts 0 until
    // SetDataFolder points it there, and then reads back the two starts and the denial.
    scene.Restart();
    PublisherSdk& next = Sdk();
    EXPECT_EQ(next.gameCount(), 0);
    next.SetDataFolder(dir.path());
    EXPECT_EQ(next.gameCount(), 2);
    EXPECT_EQ(next.consent(), sdk::Consent::Denied);
}

// The shipped record file has an entry per record type; a type it does not name reads as default.
struct ProbeRecord {
    std::string DebugString = "none";
    int count = 0;
    template <typename V>
    void Reflect(V& v) {
        v.Field("DebugString", DebugString);
        v.Field("count", count);
    }
};

TEST_F(SdkServicesTest, RemoteRecordsAreLookedUpByTypeWithADefaultWhenNoneWasReceived) {
    EXPECT_EQ(Sdk().GetRemoteConfig<ProbeRecord>().DebugString, "none");
    // The record is keyed by the registry's name for the type, so the test asks for that name
    // instead of spelling it out.
    const std::string name = engine::TypeRegistry::NameOf(std::type_index(typeid(ProbeRecord)));
    Sdk().SetRemoteRecords(engine::Json{{name, {{"DebugString", "B"}, {"count", 4}}}});
    const ProbeRecord received = Sdk().GetRemoteConfig<ProbeRecord>();
    EXPECT_EQ(received.DebugString, "B");
    EXPECT_EQ(received.count, 4);
}

TEST_F(SdkServicesTest, NamedScriptsDescribeTheirRuns) {
    ASSERT_TRUE(SdkScript::Named("complete"));
    EXPECT_TRUE(SdkScript::Named("complete")->rewardedWatched);
    EXPECT_FALSE(SdkScript::Named("abort")->rewardedWatched);
    EXPECT_FALSE(SdkScript::Named("unavailable")->rewardedAvailable);
    EXPECT_FALSE(SdkScript::Named("unavailable")->interstitialFill);
    EXPECT_FALSE(SdkScript::Named("unloaded")->rewardedLoads);
    EXPECT_FALSE(SdkScript::Named("sometimes"));

    // Scripted overlays close themselves with the scripted result.
    HoldingPresenter presenter;
    Sdk().SetScript(*SdkScript::Named("abort"));
    Sdk().SetPresenter(&presenter);
    Tick(5, 0.1f);
    Sdk().ShowRewardedVideo("revive", nullptr);
    ASSERT_EQ(presenter.requests.size(), 1u);
    EXPECT_GT(presenter.requests[0].autoCloseSeconds, 0.0f);
    EXPECT_TRUE(presenter.requests[0].autoResult.shown);
    EXPECT_FALSE(presenter.requests[0].autoResult.watched);
    // This presenter never closes an ad by itself, so the test hands back the scripted result in
    // its place.
    presenter.finish(presenter.requests[0].autoResult);
}

}  // namespace
