#pragma once

#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/SystemOrder.h"
#include "services/sdk/SdkAnalytics.h"
#include "services/sdk/SdkScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Engine;
}

namespace sdk {

/// Kind of request the game made.
enum class AdKind {
    Interstitial,
    RewardedVideo,
    CrossPromoShow,
    CrossPromoHide,
    BannerShow,
    BannerHide,
    ConsentSettings,
    GameStartGate,
};

/// One call the game made to the SDK, kept for tests, bots and run reports.
struct SdkCall {
    AdKind kind;
    std::string placement;
    float time = 0;          // game time of the call, seconds
    float unscaledTime = 0;  // unscaled time of the call, seconds
    bool ignoreConditions = false;
    /// Interstitials: held back by the frequency cap (nothing shown, the callback ran at once).
    bool capped = false;
};

/// How a request ends once the presenter is done with it.
struct AdResult {
    bool shown = false;    // an ad was actually displayed
    bool watched = false;  // rewarded videos: watched to the end (the reward is earned)
};

/// A request handed to the presenter.
struct AdRequest {
    AdKind kind;
    std::string placement;
    /// Scripted runs: seconds of unscaled time after which the presenter closes the ad itself with
    /// `autoResult`; negative when the player closes it.
    float autoCloseSeconds = -1.0f;
    AdResult autoResult;
};

/// The player's answer on the consent screen.
enum class Consent { Unknown, Granted, Denied };

/// Shows ads on screen. The SDK itself only decides and records; a presenter (the in-game
/// overlay) may take a request and call `finish` when the player closes it. Without a
/// presenter, requests complete on the SDK's own schedule.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// Returns true when it takes the request (and will call `finish` exactly once).
    virtual bool Present(const AdRequest& request, std::function<void(AdResult)> finish) = 0;
    /// Shows the consent settings with the current choice; returns true when it takes the request
    /// (and will call `done` exactly once with the choice the player left it at).
    virtual bool PresentConsent(Consent current, std::function<void(Consent)> done) { return false; }
    virtual void SetCrossPromoVisible(bool visible) {}
    virtual void SetBannerVisible(bool visible) {}
};

/// What the SDK reports at the end of its initialisation (the game ignores it).
struct InitResult {
    bool success = true;
};

/// The publisher SDK as the game sees it: initialisation, advertising with placement names and
/// completion callbacks, rewarded-video availability and loaded notifications, cross-promotion
/// and banner, the game-start gate, the consent screen, remote records and analytics.
///
/// Every request with a completion callback gets it called exactly once, also when nothing is
/// shown (unless a test scripts `Completion::Never`): an interstitial held back by the frequency
/// cap, a video that never loads (after the load timeout), a second request while an ad is on
/// screen (answered at once as not shown). Callbacks run on the main thread, inside the engine's
/// frame. Every engine has its own SDK, so no request, script or record outlives its engine.
class PublisherSdk : public engine::EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::PublisherSdk;
    /// The shipped remote records, under the assets folder.
    static constexpr const char* kRemoteConfigFile = "sdk/remote_config.json";
    /// The analytics log in the data folder, one JSON object a line.
    static constexpr const char* kAnalyticsLogFile = "analytics.jsonl";
    /// What the SDK keeps between runs (consent, game count), in the data folder.
    static constexpr const char* kStateFile = "sdk_state.json";

    /// The SDK of the running engine. Calling it with no engine running asserts; builds without
    /// assertions get a detached SDK, emptied on every such call, that no frame drives.
    static PublisherSdk& Instance();
    /// The SDK of `engine`.
    static PublisherSdk* Of(engine::Engine& engine);

    PublisherSdk();
    /// Requests still pending go unanswered (what their callbacks captured is going too).
    ~PublisherSdk() override;

    /// Instant behaviour for headless runs and a clean slate for tests: the default script, no
    /// presenter, no data folder, an empty record of calls and events, no pending requests, and
    /// the initialisation starting over from now.
    void Reset();
    /// A player's run: the scripted mode --sdk-script names (else the live behaviour) and the
    /// run's data folder.
    void UseLaunchOptions();
    void SetScript(const SdkScript& script);
    const SdkScript& script() const { return script_; }
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    AdPresenter* presenter() const { return presenter_; }
    /// Folder of the analytics log and the kept state; empty keeps both in memory only. Reads the
    /// kept state from it.
    void SetDataFolder(const std::string& folder);
    const std::string& dataFolder() const { return dataFolder_; }

    // --- Initialisation ---

    /// Raised once, at the end of the frame in which the scripted initialisation delay has passed.
    engine::Event<InitResult> onInitializationFinished;
    bool isInitialized() const { return initialized_; }

    // --- Advertising ---

    void ShowInterstitial(const std::string& placement, bool ignoreConditions,
                          std::function<void()> onComplete);
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool watched)> onComplete);
    /// Whether a rewarded video can be shown now (answers at once).
    bool IsRewardedVideoAvailable() const;
    /// Whether an ad is on screen now (taken by the presenter and not closed yet).
    bool isShowingAd() const;
    void ShowCrossPromo();
    void HideCrossPromo();
    bool crossPromoVisible() const { return crossPromoVisible_; }
    void ShowBanner();
    void HideBanner();
    bool bannerVisible() const { return bannerVisible_; }

    /// Raised when a rewarded video becomes available (true) or unavailable (false).
    engine::Event<bool> onRewardedVideoLoaded;
    /// Changes availability and raises onRewardedVideoLoaded when it changed.
    void SetRewardedAvailable(bool available);

    // --- Game-start gate and consent ---

    /// Asks to start a game: `onStart` runs once the SDK is initialised and no ad is on screen
    /// (at once when both hold, else at the end of the frame in which they do).
    void StartGame(std::function<void()> onStart);
    /// Shows the consent settings screen; `onClosed` runs once when it closes (at once without a
    /// presenter that takes it).
    void ShowConsentSettings(std::function<void()> onClosed = nullptr);
    Consent consent() const { return consent_; }
    void SetConsent(Consent value);

    // --- Store ---

    /// Whether in-app purchases are enabled on this install.
    bool IsInAppPurchaseEnabled() const { return script_.inAppPurchases; }

    // --- Remote configuration ---

    /// The remote record of type T (a registered record), or a default-constructed one when none
    /// was received.
    template <engine::Reflectable T>
    T GetRemoteConfig() {
        T value{};
        const std::string name = engine::TypeRegistry::NameOf(std::type_index(typeid(T)));
        if (const engine::Json* record = FindRemoteRecord(name))
            engine::ReadRecord(*record, value, kRemoteConfigFile, name);
        return value;
    }
    /// The received records by type name (replaces what the shipped file holds).
    void SetRemoteRecords(engine::Json records);
    /// The received record named `typeName`, or null.
    const engine::Json* FindRemoteRecord(std::string_view typeName);

    // --- Analytics ---

    /// A game (level) started; `levelLabel` names the level ("3", "Bonus 10").
    void GameStarted(const std::string& levelLabel);
    /// A game ended, won (`levelComplete`) or lost, with its score.
    void GameFinished(bool levelComplete, int score, const std::string& levelLabel);
    /// Any other named event with its properties.
    void CustomEvent(const std::string& name, std::vector<AnalyticsProperty> properties = {});
    /// The label of the level last started ("" before the first).
    const std::string& currentLevel() const { return currentLevel_; }
    /// Games started on this install (kept between runs with a data folder).
    int gameCount() const { return gameCount_; }
    /// Every event sent since the last reset, in order.
    const std::vector<AnalyticsEvent>& analyticsEvents() const { return events_; }
    /// Path of the analytics log; empty without a data folder.
    std::string analyticsLogPath() const;

    // --- Record of calls ---

    const std::vector<SdkCall>& calls() const { return calls_; }
    int CountCalls(AdKind kind, const std::string& placement = "") const;
    void ClearCalls() { calls_.clear(); }
    /// Requests whose callbacks have not run yet.
    int pendingCount() const { return static_cast<int>(pending_.size()); }
    /// Runs every pending completion now (a test stepping past a "never" ad, or shutdown).
    void CompleteAllPending();

    void OnFrameEnd() override;

private:
    struct Pending {
        uint64_t id;
        AdKind kind;
        float dueAt;  // unscaled time; +inf when never
        std::function<void(AdResult)> finish;
        bool presented = false;
        AdResult scripted;  // what it ends with when it falls due
    };

    void Record(AdKind kind, const std::string& placement, bool ignoreConditions = false,
                bool capped = false);
    void Request(AdKind kind, const std::string& placement, bool fill, std::function<void(AdResult)> done);
    void Finish(uint64_t id, AdResult result);
    AdResult ScriptedResult(AdKind kind, bool fill) const;
    void SetLoaded(bool loaded);
    void UpdateAvailability(bool before);
    void RunOpenGates();
    void Send(AnalyticsEvent event);
    void LoadState();
    void SaveState() const;

    SdkScript script_;
    AdPresenter* presenter_ = nullptr;
    std::string dataFolder_;
    std::vector<SdkCall> calls_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> gates_;
    std::vector<AnalyticsEvent> events_;
    std::optional<engine::Json> remoteRecords_;
    uint64_t nextId_ = 0;
    float startedAt_ = 0;  // unscaled time the initialisation began
    bool initialized_ = false;
    bool loaded_ = true;                 // a rewarded video is loaded
    float loadDueAt_ = 0;                // unscaled time the next video finishes loading
    float lastInterstitialAt_ = -1e30f;  // unscaled time of the last interstitial shown
    bool crossPromoVisible_ = false;
    bool bannerVisible_ = false;
    Consent consent_ = Consent::Unknown;
    int gameCount_ = 0;
    std::string currentLevel_;
};

}  // namespace sdk
