/*
 * Builds ready-made sets of SDK behaviour: each function starts from the header's defaults,
 * changes only the fields its mode needs and returns the set by value.
 */
#include "services/sdk/SdkScript.h"

namespace sdk {

SdkScript SdkScript::Live() {
    SdkScript s;
    s.initDelaySeconds = 0.6f;
    s.rewardedLoadSeconds = 1.5f;
    // Without an overlay to show them, ads end after a phone-like moment.
    s.completion = Completion::AfterDelay;
    s.delaySeconds = 2.0f;
    return s;
}

std::optional<SdkScript> SdkScript::Named(std::string_view name) {
    // As set up here the script already is "complete"; the other modes only switch flags off. A
    // new name also belongs in kNames.
    SdkScript s;
    s.initDelaySeconds = 0.3f;
    s.completion = Completion::AfterDelay;
    s.delaySeconds = 1.0f;
    s.autoCloseSeconds = 1.0f;
    if (name == "complete") return s;
    if (name == "abort") {
        s.rewardedWatched = false;
        return s;
    }
    if (name == "unavailable") {
        s.rewardedAvailable = false;
        s.interstitialFill = false;
        return s;
    }
    if (name == "unloaded") {
        s.rewardedLoads = false;
        return s;
    }
    return std::nullopt;
}

}  // namespace sdk
