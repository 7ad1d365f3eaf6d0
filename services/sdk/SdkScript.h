#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

/// How the SDK stand-in behaves: what it has to show, when requests end and how.
struct SdkScript {
    /// Whether the ad network has a rewarded video for the game (the availability query and the
    /// loaded notification follow it once a video is loaded).
    bool rewardedAvailable = true;
    /// Whether the interstitial is "shown" (only changes the result, never whether the callback runs).
    bool interstitialFill = true;
    enum class Completion { AtOnce, AfterDelay, Never };
    /// When completion callbacks run without a presenter: during the call, after `delaySeconds` of
    /// unscaled time, or never (tests of a half-done change only).
    Completion completion = Completion::AtOnce;
    float delaySeconds = 0.0f;
    /// Rewarded videos: whether the player watches to the end.
    bool rewardedWatched = true;
    /// Seconds of unscaled time from the SDK's start to the end of its initialisation; negative
    /// for an initialisation that never ends.
    float initDelaySeconds = 0.0f;
    /// Seconds a rewarded video takes to load, after the initialisation and again after each
    /// video shown; 0 keeps one loaded all the time.
    float rewardedLoadSeconds = 0.0f;
    /// False: a video is reported available but never finishes loading; a request to show it
    /// waits `loadTimeoutSeconds` and then ends unwatched.
    bool rewardedLoads = true;
    float loadTimeoutSeconds = 3.0f;
    /// Least unscaled seconds between two interstitials shown under their display conditions
    /// (the frequency cap); a request that ignores the conditions is never held back, but an
    /// interstitial it shows starts the interval again.
    float interstitialIntervalSeconds = 30.0f;
    /// Presenter runs: seconds after which the overlay closes itself with the scripted result;
    /// negative when the player closes it.
    float autoCloseSeconds = -1.0f;
    /// Whether in-app purchases are enabled on this install.
    bool inAppPurchases = true;

    /// The behaviour of a player's run: a short initialisation, videos that take a moment to
    /// load, ads shown as overlays that the player closes.
    static SdkScript Live();
    /// A scripted mode by name, for tests and the bot: "complete" (every ad shown and watched to
    /// the end), "abort" (every ad closed early, no reward), "unavailable" (no rewarded video and
    /// no interstitial to show, ever), "unloaded" (a video is reported available but never
    /// loads). None for any other name.
    static std::optional<SdkScript> Named(std::string_view name);
    /// The names Named() knows, separated by '|'.
    static constexpr const char* kNames = "complete|abort|unavailable|unloaded";
};

}  // namespace sdk
