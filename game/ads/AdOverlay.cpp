// The ad overlay. Its canvas sits above the game's; while an ad or the consent screen shows, a
// full-screen panel that catches the pointer covers everything and the time scale is 0, so the
// game neither moves nor hears a press until the player closes it. Countdowns run on real time.
//
// Invariant: `finish_` is set exactly while an ad is up and is moved out before it is called, so
// each request ends once, also when the overlay goes away with the ad still up.
#include "game/ads/AdOverlay.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(AdOverlay)

PC_PROCESS_STATE_RESET(Game, "ad overlay", [] { AdOverlay::instance.reset(); });

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kShade{0.05f, 0.06f, 0.12f, 0.94f};
const Color kCard{0.98f, 0.96f, 0.90f, 1.0f};
const Color kInk{0.12f, 0.13f, 0.22f, 1.0f};
const Color kAccent{1.0f, 0.78f, 0.2f, 1.0f};

/// A child with a rect transform stretched between two anchors, inset by `inset` canvas units.
GameObject* Child(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 position = {}, Vector2 size = {}) {
    // A negative size on a stretched axis makes a margin: -60 across the card, 860 wide, leaves
    // 800. Where both anchors coincide, as for the card itself, the size is the full extent.
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin(anchorMin);
    rt->anchorMax(anchorMax);
    rt->anchoredPosition(position);
    rt->sizeDelta(size);
    return go;
}

// `catchesPointer` decides whether the image takes presses: true for the shades, cards and
// buttons, false for the banner and the promotion tile, which must leave the game under them
// playable.
engine::Image* Fill(GameObject* go, Color color, bool catchesPointer) {
    auto* image = go->AddComponent<engine::Image>();
    image->color(color);
    image->raycastTarget(catchesPointer);
    return image;
}

engine::Text* Label(GameObject* go, const std::string& text, float size, Color color) {
    auto* label = go->AddComponent<engine::Text>();
    label->text(text);
    label->fontSize(size);
    label->color(color);
    label->font("DejaVu Sans:bold");
    // Labels lie on top of the buttons, so they must let the press through to the image below
    // them.
    label->raycastTarget(false);
    label->wrap(true);
    return label;
}

const char* KindName(sdk::AdKind kind) {
    return kind == sdk::AdKind::RewardedVideo ? "REWARDED VIDEO" : "INTERSTITIAL";
}

}  // namespace

AdOverlay* AdOverlay::Install() {
    if (AdOverlay* overlay = instance.get()) return overlay;
    GameObject* go = GameObject::Create("AdOverlay");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<AdOverlay>();
}

// A second overlay destroys its object before it builds anything or becomes the presenter, so the
// first one stays in charge. Its OnDestroy then returns at once, because `instance` is not this
// component.
void AdOverlay::Awake() {
    if (AdOverlay* other = instance.get(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    Build();
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    ads.SetPresenter(this);
    // Build leaves the tile and the banner hidden, so the state the SDK already holds is copied
    // over here. This has to come after Build, since both setters do nothing while their objects
    // are missing.
    SetCrossPromoVisible(ads.crossPromoVisible());
    SetBannerVisible(ads.bannerVisible());
}

void AdOverlay::OnDestroy() {
    if (instance.get() != this) return;
    // An ad still up ends now, unwatched; the game goes on.
    if (finish_) End(sdk::AdResult{true, false});
    // The consent screen also answers exactly once: its callback receives the choice as it stands,
    // including a switch flipped but not yet confirmed with the close control.
    if (consentDone_) {
        auto done = std::move(consentDone_);
        consentDone_ = nullptr;
        done(consentChoice_);
    }
    // Does nothing if End has already resumed the game; it is needed for the consent path, and
    // works only because `consentDone_` was emptied above.
    ResumeGame();
    if (engine::Engine::current()) {
        sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
        // Detaches only itself, so that a presenter set by someone else in the meantime stays in
        // place.
        if (ads.presenter() == this) ads.SetPresenter(nullptr);
    }
    instance.reset();
}

// Builds the whole interface once, with every panel inactive; later calls only switch panels on
// and off and change texts. The members filled here are what Present, Refresh and the setters
// check before use.
void AdOverlay::Build() {
    GameObject* root = gameObject();
    if (!root->GetComponent<engine::RectTransform>()) root->AddComponent<engine::RectTransform>();
    auto* canvas = root->GetComponent<engine::Canvas>() ? root->GetComponent<engine::Canvas>()
                                                        : root->AddComponent<engine::Canvas>();
    // The sizes and positions below are in units of this 1080 by 1920 portrait layout, not in
    // screen pixels.
    canvas->referenceResolution({1080, 1920});
    canvas->matchWidthOrHeight(0.5f);
    canvas->sortingOrder(kSortingOrder);

    // The banner and the cross-promotion tile: small, labelled, and they never catch a press.
    GameObject* banner = Child(root, "Banner", {0, 0}, {1, 0}, {0, 45}, {0, 90});
    Fill(banner, {0.2f, 0.22f, 0.3f, 0.85f}, false);
    Label(Child(banner, "Label", {0, 0}, {1, 1}), "Banner ad (placeholder)", 34, {1, 1, 1, 0.9f});
    banner->SetActive(false);
    banner_ = banner;

    GameObject* promo = Child(root, "CrossPromo", {0, 0.5f}, {0, 0.5f}, {120, -120}, {200, 200});
    Fill(promo, {1, 1, 1, 0.9f}, false);
    Label(Child(promo, "Label", {0, 0}, {1, 1}), "More\ngames\n(promo)", 30, kInk);
    promo->SetActive(false);
    crossPromo_ = promo;

    // The ad: a shade over the whole screen that takes every press, a card with its labels and
    // the close or skip control.
    GameObject* panel = Child(root, "Ad", {0, 0}, {1, 1});
    Fill(panel, kShade, true);
    GameObject* card = Child(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {860, 900});
    Fill(card, kCard, true);
    Label(Child(card, "Banner", {0, 1}, {1, 1}, {0, -70}, {-60, 110}), "ADVERTISEMENT", 64, kInk);
    adTitle_ = Label(Child(card, "Title", {0, 0.5f}, {1, 0.5f}, {0, 130}, {-80, 240}), "", 46, kInk);
    Label(Child(card, "Note", {0, 0.5f}, {1, 0.5f}, {0, -60}, {-80, 120}),
          "Placeholder for the publisher's ad", 34, {0.4f, 0.42f, 0.5f, 1});
    adCountdown_ = Label(Child(card, "Countdown", {0, 0}, {1, 0}, {0, 170}, {-80, 140}), "", 96, kInk);
    GameObject* close = Child(panel, "Close", {0.5f, 0}, {0.5f, 0}, {0, 260}, {520, 150});
    Fill(close, kAccent, true);
    auto* button = close->AddComponent<engine::Button>();
    button->onClickEvent.Add(this, [this] { OnClosePressed(); });
    adClose_ = button;
    adCloseLabel_ = Label(Child(close, "Label", {0, 0}, {1, 1}), "", 52, kInk);
    panel->SetActive(false);
    adPanel_ = panel;

    // The consent settings: the same shade, a card with the choice and a close control.
    GameObject* consent = Child(root, "Consent", {0, 0}, {1, 1});
    Fill(consent, kShade, true);
    GameObject* consentCard = Child(consent, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 900});
    Fill(consentCard, kCard, true);
    Label(Child(consentCard, "Title", {0, 1}, {1, 1}, {0, -90}, {-60, 120}), "PRIVACY SETTINGS", 60, kInk);
    Label(Child(consentCard, "Text", {0, 0.5f}, {1, 0.5f}, {0, 170}, {-100, 200}),
          "Ads may use data from this device to show you offers that fit you.", 36, kInk);
    GameObject* toggle = Child(consentCard, "Personalised", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {700, 140});
    Fill(toggle, {0.85f, 0.87f, 0.93f, 1}, true);
    toggle->AddComponent<engine::Button>()->onClickEvent.Add(this, [this] { OnConsentTogglePressed(); });
    consentState_ = Label(Child(toggle, "Label", {0, 0}, {1, 1}), "", 40, kInk);
    GameObject* consentClose = Child(consentCard, "Close", {0.5f, 0}, {0.5f, 0}, {0, 130}, {520, 140});
    Fill(consentClose, kAccent, true);
    consentClose->AddComponent<engine::Button>()->onClickEvent.Add(this, [this] { OnConsentClosePressed(); });
    Label(Child(consentClose, "Label", {0, 0}, {1, 1}), "Save and close", 46, kInk);
    consent->SetActive(false);
    consentPanel_ = consent;
}

// --- Ads ------------------------------------------------------------------------------------

bool AdOverlay::Present(const sdk::AdRequest& request, std::function<void(sdk::AdResult)> finish) {
    // An ad and the consent screen exclude each other, as they share the pause flag and the saved
    // time scale. On false, `finish` is neither stored nor called, so the caller has to deal with
    // the refusal itself.
    if (finish_ || consentDone_ || !adPanel_) return false;
    request_ = request;
    // `finish` must hold a callable: its presence is what marks the ad as up for Update, End and
    // ResumeGame.
    finish_ = std::move(finish);
    shownFor_ = 0.0f;
    secondsLeft_ = request.kind == sdk::AdKind::RewardedVideo ? kRewardedSeconds : kInterstitialSeconds;
    // A negative autoCloseSeconds means the ad waits for the player. Otherwise it can only shorten
    // the countdown: 2 on a rewarded video gives 2 instead of 5, while 10 leaves the 5 and Update
    // closes the ad at 10 unless the player does so earlier.
    if (request.autoCloseSeconds >= 0.0f) secondsLeft_ = std::min(secondsLeft_, request.autoCloseSeconds);
    if (engine::Text* title = adTitle_.get())
        title->text(engine::Fmt("{}\n\"{}\"", KindName(request.kind), request.placement));
    adPanel_->SetActive(true);
    PauseGame();
    // Fills in the countdown and the button now, so the previous ad's last texts don't show until
    // the next Update.
    Refresh();
    engine::Debug::Log(engine::Fmt("ADS: [{}] {} shown", request.placement, KindName(request.kind)));
    return true;
}

// An interstitial ignores presses until the countdown reaches 0; this check holds even when the
// method is called directly rather than through the button. A rewarded video closed with 2 seconds
// left ends as not watched.
void AdOverlay::OnClosePressed() {
    if (!finish_) return;
    const bool over = secondsLeft_ <= 0.0f;
    if (request_.kind == sdk::AdKind::RewardedVideo) {
        End(sdk::AdResult{true, over});
        return;
    }
    if (over) End(sdk::AdResult{true, false});
}

void AdOverlay::End(sdk::AdResult result) {
    if (!finish_) return;
    // The callback is taken out first for two reasons: ResumeGame refuses to run while `finish_`
    // is set, and a nested End finds nothing left to finish. The explicit null matters because a
    // moved-from std::function has an unspecified state.
    auto finish = std::move(finish_);
    finish_ = nullptr;
    if (engine::GameObject* panel = adPanel_.get()) panel->SetActive(false);
    ResumeGame();
    engine::Debug::Log(engine::Fmt("ADS: [{}] closed{}", request_.placement,
                                   request_.kind == sdk::AdKind::RewardedVideo
                                       ? (result.watched ? ", watched to the end" : ", skipped")
                                       : ""));
    // Called last, with the panel hidden and time restored, so the callback may itself present
    // another ad.
    finish(result);
}

void AdOverlay::Update() {
    if (!finish_) return;
    // The time scale is 0 while the ad is up, so scaled time would never advance the countdown.
    const float dt = engine::Time::unscaledDeltaTime;
    shownFor_ += dt;
    secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
    // Something else may have set the time scale meanwhile: the game stays stopped while the ad is up.
    if (paused_) engine::Time::timeScale = 0.0f;
    if (request_.autoCloseSeconds >= 0.0f && shownFor_ >= request_.autoCloseSeconds) {
        // An automatic close reports the result carried by the request, whatever the countdown
        // says.
        End(request_.autoResult);
        return;
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // Rounding up keeps the texts in step with OnClosePressed: 2.1 shows 3 and 0.1 still shows 1,
    // so 0 seconds appears only once secondsLeft_ is exactly 0, the value Update clamps it to.
    const int seconds = static_cast<int>(std::ceil(secondsLeft_));
    const bool rewarded = request_.kind == sdk::AdKind::RewardedVideo;
    if (engine::Text* countdown = adCountdown_.get())
        countdown->text(seconds > 0 ? std::to_string(seconds) : "");
    if (engine::Text* label = adCloseLabel_.get()) {
        if (rewarded)
            label->text(seconds > 0 ? "Skip (no reward)" : "Close: reward earned");
        else
            label->text(seconds > 0 ? engine::Fmt("Close in {}", seconds) : "Close");
    }
    // A rewarded video can be skipped from the start; an interstitial's button wakes up only at 0.
    if (engine::Button* close = adClose_.get()) close->interactable(rewarded || seconds <= 0);
}

// --- Consent --------------------------------------------------------------------------------

bool AdOverlay::PresentConsent(sdk::Consent current, std::function<void(sdk::Consent)> done) {
    if (finish_ || consentDone_ || !consentPanel_) return false;
    consentDone_ = std::move(done);
    // Closing without touching the switch hands `current` back unchanged. Unknown is displayed as
    // OFF but stays Unknown.
    consentChoice_ = current;
    consentPanel_->SetActive(true);
    PauseGame();
    if (engine::Text* state = consentState_.get())
        state->text(consentChoice_ == sdk::Consent::Granted ? "Personalised ads: ON"
                                                            : "Personalised ads: OFF");
    return true;
}

void AdOverlay::OnConsentTogglePressed() {
    if (!consentDone_) return;
    // Anything other than Granted turns into Granted, so the first press on Unknown switches to
    // ON. The choice stays local until the screen closes.
    consentChoice_ = consentChoice_ == sdk::Consent::Granted ? sdk::Consent::Denied : sdk::Consent::Granted;
    if (engine::Text* state = consentState_.get())
        state->text(consentChoice_ == sdk::Consent::Granted ? "Personalised ads: ON"
                                                            : "Personalised ads: OFF");
}

void AdOverlay::OnConsentClosePressed() {
    if (!consentDone_) return;
    // Same order as in End: empty the callback, hide the panel, let time run, and only then report
    // the choice.
    auto done = std::move(consentDone_);
    consentDone_ = nullptr;
    if (engine::GameObject* panel = consentPanel_.get()) panel->SetActive(false);
    ResumeGame();
    done(consentChoice_);
}

// --- Game time, promo and banner ------------------------------------------------------------

void AdOverlay::PauseGame() {
    // A second pause must not save again: it would store the 0 set by the first, and the game
    // would stay frozen after resuming.
    if (paused_) return;
    paused_ = true;
    savedTimeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
}

void AdOverlay::ResumeGame() {
    // Callers must empty their own callback before calling this, otherwise time stays stopped. The
    // scale restored is the one from before the pause, so a game running at 0.5 goes back to 0.5.
    if (!paused_ || finish_ || consentDone_) return;
    paused_ = false;
    engine::Time::timeScale = savedTimeScale_;
}

// The tile and the banner are not modal: they neither pause the game nor affect whether an ad can
// be presented.
void AdOverlay::SetCrossPromoVisible(bool visible) {
    if (engine::GameObject* promo = crossPromo_.get()) promo->SetActive(visible);
}

void AdOverlay::SetBannerVisible(bool visible) {
    if (engine::GameObject* banner = banner_.get()) banner->SetActive(visible);
}
