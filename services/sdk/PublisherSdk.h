#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/SystemOrder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace sdk {

/// Kind of advertising request the game made.
enum class AdKind { Interstitial, RewardedVideo, CrossPromoShow, CrossPromoHide, BannerShow, BannerHide };

/// One call the game made to the SDK, kept for tests, bots and run reports.
struct SdkCall {
    AdKind kind;
    std::string placement;
    float time = 0;          // game time of the call, seconds
    float unscaledTime = 0;  // unscaled time of the call, seconds
    bool ignoreConditions = false;
};

/// How a request ends once the presenter is done with it.
struct AdResult {
    bool shown = false;    // an ad was actually displayed
    bool watched = false;  // rewarded videos: watched to the end (the reward is earned)
};

/// A request waiting for its presenter; `Finish` ends it (the SDK makes sure only once).
struct AdRequest {
    AdKind kind;
    std::string placement;
};

/// Shows ads on screen. The SDK itself only decides and records; a presenter (the in-game
/// overlay) may take a request and call `finish` when the player closes it. Without a
/// presenter, requests complete on the SDK's own schedule.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// Returns true when it takes the request (and will call `finish` exactly once).
    virtual bool Present(const AdRequest& request, std::function<void(AdResult)> finish) = 0;
    virtual void SetCrossPromoVisible(bool visible) {}
    virtual void SetBannerVisible(bool visible) {}
};

/// How the stand-in behaves.
struct SdkScript {
    /// Whether a rewarded video is available when asked.
    bool rewardedAvailable = true;
    /// Whether the interstitial is "shown" (only changes the result, never whether the callback runs).
    bool interstitialFill = true;
    enum class Completion { AtOnce, AfterDelay, Never };
    /// When completion callbacks run: during the call, after `delaySeconds` of unscaled time, or never
    /// (tests of a half-done change only).
    Completion completion = Completion::AtOnce;
    float delaySeconds = 0.0f;
    /// Rewarded videos: whether the player watches to the end.
    bool rewardedWatched = true;
};

/// The publisher SDK as the game sees it: advertising with placement names and completion
/// callbacks, rewarded-video availability, cross-promotion and banner. Every show request
/// with a completion callback gets it called exactly once, also when nothing is shown
/// (unless a test scripts `Completion::Never`). Callbacks run on the main thread, inside
/// the engine's frame (never re-entrantly after the call returned, except `AtOnce`). Every engine
/// has its own SDK, so no request, script or record of calls outlives the engine it was made in.
class PublisherSdk : public engine::EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::PublisherSdk;

    /// The SDK of the running engine. Calling it with no engine running asserts; builds without
    /// assertions get a detached SDK, emptied on every such call, that no frame drives.
    static PublisherSdk& Instance();
    /// The SDK of `engine`.
    static PublisherSdk* Of(engine::Engine& engine);

    PublisherSdk() = default;
    /// Requests still pending go unanswered (what their callbacks captured is going too).
    ~PublisherSdk() override;

    /// Instant behaviour for headless runs and a clean slate for tests: the default script,
    /// no presenter, an empty call record and no pending requests.
    void Reset();
    void SetScript(const SdkScript& script) { script_ = script; }
    const SdkScript& script() const { return script_; }
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

    // Advertising.
    void ShowInterstitial(const std::string& placement, bool ignoreConditions,
                          std::function<void()> onComplete);
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool watched)> onComplete);
    bool IsRewardedVideoAvailable();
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

    // Record of calls.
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
    };

    void Record(AdKind kind, const std::string& placement, bool ignoreConditions = false);
    void Request(AdKind kind, const std::string& placement, bool fill, std::function<void(AdResult)> done);
    void Finish(uint64_t id, AdResult result);

    SdkScript script_;
    AdPresenter* presenter_ = nullptr;
    std::vector<SdkCall> calls_;
    std::vector<Pending> pending_;
    uint64_t nextId_ = 0;
    bool crossPromoVisible_ = false;
    bool bannerVisible_ = false;
};

}  // namespace sdk
