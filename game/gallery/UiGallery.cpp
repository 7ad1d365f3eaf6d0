/*
 * Runs a scene's widgets from one component: Update polls the toggles and pager and rewrites ring,
 * bar, icons and dots each frame, while the coin text is written only at start and when coins are
 * added. The pop-up has two paths. With a panelElement, its animation state tells whether the
 * pop-up is in, and the buttons call its Show and Hide. Without one, the buttons only set
 * panelTarget_; Update then moves panelT_ towards it and ApplyPanel draws the result.
 */
#include "game/gallery/UiGallery.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/managers/MenuManager.h"
#include "game/ui/MenuElement.h"

#include <algorithm>
#include <cmath>
#include <string>

PC_REGISTER_COMPONENT(UiGallery)
PC_REGISTER_METHOD(UiGallery, "AddCoins", &UiGallery::AddCoins)
PC_REGISTER_METHOD(UiGallery, "TogglePanel", &UiGallery::TogglePanel)
PC_REGISTER_METHOD(UiGallery, "ClosePanel", &UiGallery::ClosePanel)

namespace {

/// Groups of three digits split by a space: 1 250.
std::string Grouped(int value) {
    const std::string digits = std::to_string(std::abs(value));
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in when the digits left are a multiple of three: in 1250 that is at i = 1,
        // giving "1 250". The i > 0 test keeps 250 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

/// Overshoots a little before settling (pop-ups).
float OutBack(float t) {
    const float c = 1.70158f;
    const float u = t - 1.0f;
    // Gives 0 at t = 0 and 1 at t = 1, with a peak of about 1.1 near t = 0.58.
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void UiGallery::Start() {
    countdown_ = countdownSeconds;
    // Both values start equal, so Update sees nothing to animate on the first frame.
    panelTarget_ = panelT_ = panelAtStart ? 1.0f : 0.0f;
    ShowCoins();
    if (MenuElement* e = panelElement.get()) {
        if (panelAtStart && MenuManager::instance)
            e->GoToIdle(MenuManager::instance->currentMenuType(), AnimationRequest::INSTANT, 0.0f);
    } else {
        ApplyPanel();
    }
}

void UiGallery::AddCoins() {
    coins_ += 250;
    ShowCoins();
}

bool UiGallery::panelShown() const {
    // Any other state counts as out, so a toggle while the element is leaving calls Show again.
    if (const MenuElement* e = panelElement.get())
        return e->currentAnimationState == AnimationState::SHOWING ||
               e->currentAnimationState == AnimationState::SHOWN;
    return panelTarget_ > 0.5f;
}

void UiGallery::TogglePanel() {
    if (panelShown())
        ClosePanel();
    else if (MenuElement* e = panelElement.get())
        e->Show(0.0f);
    else
        panelTarget_ = 1.0f;
}

void UiGallery::ClosePanel() {
    if (MenuElement* e = panelElement.get()) {
        if (panelShown()) e->Hide(0.0f);
        return;
    }
    panelTarget_ = 0.0f;
}

void UiGallery::ShowCoins() {
    if (engine::Text* t = coinLabel.get()) t->text(Grouped(coins_));
}

void UiGallery::ApplyPanel() {
    engine::CanvasGroup* group = panel.get();
    if (!group) return;
    const bool in = panelTarget_ > 0.5f;
    // Full opacity is reached at panelT_ = 2/3, before the growth ends; on the way out, fading
    // starts only below that point.
    group->alpha(std::clamp(panelT_ * 1.5f, 0.0f, 1.0f));
    // Input follows the target, not the progress, so a closing panel stops taking clicks at once.
    group->interactable(in);
    group->blocksRaycasts(in);
    // The overshoot applies only on the way in, where the scale peaks near 1.02; going out it
    // shrinks evenly to 0.8.
    const float s = 0.8f + 0.2f * (in ? OutBack(panelT_) : panelT_);
    group->transform()->localScale({s, s, 1.0f});
}

void UiGallery::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    countdown_ -= dt;
    // Adding the period keeps the remainder: with 5 seconds, -0.02 becomes 4.98, so the cycle does
    // not drift.
    if (countdown_ <= 0.0f) countdown_ += countdownSeconds;
    const float left = countdownSeconds > 0.0f ? countdown_ / countdownSeconds : 0.0f;
    if (engine::Image* r = ring.get()) r->fillAmount(left);
    // Rounded up, so 0.3 seconds left still reads 1.
    if (engine::Text* t = ringLabel.get()) t->text(std::to_string(static_cast<int>(std::ceil(countdown_))));
    // Swings between 0 and 1 about every 10.5 seconds; the bar and its label map that to 15 to 100
    // %.
    const float fill = 0.5f + 0.5f * std::sin(engine::Time::unscaledTime * 0.6f);
    if (engine::RectTransform* p = progress.get()) p->anchorMax({0.15f + 0.85f * fill, 1.0f});
    if (engine::Text* t = progressLabel.get())
        t->text(engine::Fmt("{} %", static_cast<int>(std::lround((0.15f + 0.85f * fill) * 100.0f))));
    if (engine::Toggle* t = soundToggle.get())
        if (engine::Image* i = soundIcon.get()) i->sprite(t->isOn() ? soundOn : soundOff);
    if (engine::Toggle* t = vibrationToggle.get())
        if (engine::Image* i = vibrationIcon.get()) i->sprite(t->isOn() ? vibrationOn : vibrationOff);
    if (engine::ScrollRect* s = pager.get())
        for (size_t i = 0; i < dots.size(); ++i)
            if (engine::Image* d = dots[i].get())
                d->color(static_cast<int>(i) == s->currentPage() ? dotOn : dotOff);
    // The exact comparison works because min and max below land on the target itself. With 0.3
    // seconds and a 0.03-second frame each step is 0.1; a panelSeconds of zero finishes in one
    // frame.
    if (!panelElement && panelT_ != panelTarget_) {
        const float step = panelSeconds > 0.0f ? dt / panelSeconds : 1.0f;
        panelT_ = panelTarget_ > panelT_ ? std::min(panelTarget_, panelT_ + step)
                                         : std::max(panelTarget_, panelT_ - step);
        ApplyPanel();
    }
}

void UiGallery::Reflect(engine::Visitor& v) {
    v.Field("countdownSeconds", countdownSeconds);
    v.Field("panelSeconds", panelSeconds);
    v.Field("panelAtStart", panelAtStart);
    v.Field("ring", ring);
    v.Field("ringLabel", ringLabel);
    v.Field("progress", progress);
    v.Field("progressLabel", progressLabel);
    v.Field("coinLabel", coinLabel);
    v.Field("soundToggle", soundToggle);
    v.Field("soundIcon", soundIcon);
    v.Field("vibrationToggle", vibrationToggle);
    v.Field("vibrationIcon", vibrationIcon);
    v.Field("soundOn", soundOn);
    v.Field("soundOff", soundOff);
    v.Field("vibrationOn", vibrationOn);
    v.Field("vibrationOff", vibrationOff);
    v.Field("pager", pager);
    v.Field("dots", dots);
    v.Field("dotOn", dotOn);
    v.Field("dotOff", dotOff);
    v.Field("panelElement", panelElement);
    v.Field("panel", panel);
}
