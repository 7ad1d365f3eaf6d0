#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/sdk/PublisherSdk.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Engine;
class GameObject;
class Text;
}  // namespace engine

/// The in-game stand-in of the publisher's ads: interstitials and rewarded videos as a clearly
/// labelled placeholder over the whole screen with a countdown and a close or skip control, the
/// consent settings screen, the cross-promotion tile and the banner. It is the SDK's presenter
/// for the whole run (kept across scene loads). While an ad or the consent screen is up, game
/// time stops (the time scale is 0) and the full-screen panel takes every press, so nothing
/// under it can be pressed a second time.
class AdOverlay : public engine::GameBehaviour, public sdk::AdPresenter {
    PC_COMPONENT(AdOverlay)
public:
    /// Length of an interstitial before it can be closed, seconds of real time.
    static constexpr float kInterstitialSeconds = 3.0f;
    /// Length of a rewarded video, seconds of real time; skipping earlier earns nothing.
    static constexpr float kRewardedSeconds = 5.0f;
    /// Drawing order of its canvas, above every interface of the game.
    static constexpr int kSortingOrder = 1000;

    /// The overlay of the running engine, made (kept across scene loads) when there is none.
    static AdOverlay* Install();
    /// The overlay of the run; none before Install.
    static inline engine::Ref<AdOverlay> instance;

    bool Present(const sdk::AdRequest& request, std::function<void(sdk::AdResult)> finish) override;
    bool PresentConsent(sdk::Consent current, std::function<void(sdk::Consent)> done) override;
    void SetCrossPromoVisible(bool visible) override;
    void SetBannerVisible(bool visible) override;

    /// Whether an ad is on screen.
    bool isShowingAd() const { return static_cast<bool>(finish_); }
    /// Whether the consent screen is on screen.
    bool isShowingConsent() const { return static_cast<bool>(consentDone_); }
    /// Seconds left on the ad's countdown (0 once it can be closed with its reward).
    float secondsLeft() const { return secondsLeft_; }
    /// The close or skip control was pressed: an interstitial closes once its countdown is over;
    /// a rewarded video closes at any time, with the reward only once the countdown is over.
    void OnClosePressed();
    /// The consent screen's switch and its close control.
    void OnConsentTogglePressed();
    void OnConsentClosePressed();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void End(sdk::AdResult result);
    void PauseGame();
    void ResumeGame();
    void Refresh();

    engine::Ref<engine::GameObject> adPanel_;
    engine::Ref<engine::Text> adTitle_;
    engine::Ref<engine::Text> adCountdown_;
    engine::Ref<engine::Button> adClose_;
    engine::Ref<engine::Text> adCloseLabel_;
    engine::Ref<engine::GameObject> consentPanel_;
    engine::Ref<engine::Text> consentState_;
    engine::Ref<engine::GameObject> crossPromo_;
    engine::Ref<engine::GameObject> banner_;

    sdk::AdRequest request_{sdk::AdKind::Interstitial, "", -1.0f, {}};
    std::function<void(sdk::AdResult)> finish_;
    std::function<void(sdk::Consent)> consentDone_;
    sdk::Consent consentChoice_ = sdk::Consent::Unknown;
    float secondsLeft_ = 0.0f;
    float shownFor_ = 0.0f;  // real seconds the ad has been up
    bool paused_ = false;
    float savedTimeScale_ = 1.0f;
};
