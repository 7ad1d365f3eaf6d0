// The reward's coin flight. The reward is split into n = min(2.4·amount^0.4, maxParticle) coins
// (integer worth amount / n each, the last one carrying the remainder, so the worths add up to
// the amount exactly). All positions are in the container's rect space: the coins start on the
// source, spread to random points of a ring sector around it, wait, then gather on the counter's
// icon; each adds its worth to the shown amount as it lands, so the counter ends on the balance.
#include "game/shop/ui/CurrencyCounter.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasFrame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/ShortNumber.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(CurrencyCounter)

namespace {

// Side, in canvas units, of a coin that comes without a positive width of its own.
constexpr float kCoinSize = 72.0f;

// `t` is not clamped, so a curve value above 1 carries the coin past `b`: from 0 to 10, 1.1 gives
// 11.
engine::Vector2 Lerp(const engine::Vector2& a, const engine::Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

int CurrencyCounter::ParticleCount(double amount, int maxCount) {
    // Written as a negation so that NaN gives no coins either.
    if (!(amount > 0.0)) return 0;
    const int count = static_cast<int>(std::floor(2.4 * std::pow(amount, 0.4)));
    // An amount of 100 gives 2.4 × 6.31 = 15.1, so 15 coins. A tiny amount such as 0.05 rounds
    // down to 0 and is raised to 1. The inner max keeps clamp's bounds in order when maxCount is
    // below 1.
    return std::clamp(count, 1, std::max(1, maxCount));
}

void CurrencyCounter::Start() {
    if (engine::Image* i = iconImage.get(); i && rewardIcon) i->sprite(rewardIcon);
    Shop::itemUnlocked.Add(this, [this](const ItemPtr&, bool) { Refresh(); });
    Shop::askForRewardAnimation.Add(this, &CurrencyCounter::OnRewardAnimation);
    Shop::onShopInit.Add(this, &CurrencyCounter::Refresh);
    // Coins earned in the levels since the shop was last open show when it opens.
    Shop::askToShow.Add(this, [this](const CategoryPtr&) { Refresh(); });
    // The price leaves the balance when the purchase is made, before the draw ends.
    Shop::paymentSucceeded.Add(this, [this](const PagePtr&) { Refresh(); });
    Refresh();
}

void CurrencyCounter::OnDestroy() {
    Shop::itemUnlocked.RemoveAll(this);
    Shop::askForRewardAnimation.RemoveAll(this);
    Shop::onShopInit.RemoveAll(this);
    Shop::askToShow.RemoveAll(this);
    Shop::paymentSucceeded.RemoveAll(this);
    // Coins hang under particleContainer, by default the counter's parent, so they would outlive
    // the counter if they were not destroyed here.
    for (Motion& motion : motions)
        if (engine::RectTransform* p = motion.particle.get()) engine::Object::Destroy(p->gameObject());
}

void CurrencyCounter::Refresh() {
    if (state != State::Idle) return;  // the flight brings the counter to the balance itself
    // The cast carries the bare number over, so RewardType and PaymentType must number the
    // currencies alike.
    amountValue = std::max(0.0, Shop::GetCurrencyAmount(static_cast<PaymentType>(rewardType)));
    ShowAmount();
}

void CurrencyCounter::ShowAmount() {
    if (engine::Text* label = amountLabel.get()) label->text(ShortNumber(amountValue));
}

// Gives the centre of `object` as an offset from the container's centre, going through screen
// space so the two may sit in different hierarchies. Returns false, with `out` untouched, when
// either is missing or has no screen transform.
bool CurrencyCounter::ContainerPoint(const engine::GameObject* object, engine::Vector2& out) const {
    engine::RectTransform* container = particleContainer.get();
    if (!container || !object) return false;
    engine::UiAffine objectToScreen, containerToScreen;
    if (!engine::CanvasFrame::ScreenTransform(object, objectToScreen) ||
        !engine::CanvasFrame::ScreenTransform(container->gameObject(), containerToScreen))
        return false;
    const engine::RectTransform* rt = object->GetComponent<engine::RectTransform>();
    const engine::Vector2 centre = rt ? rt->rect().center() : engine::Vector2{0.0f, 0.0f};
    // Coins are anchored to the container's centre, while the inverse transform gives a point
    // relative to its pivot. With the rect's centre at (400, 300), the point (500, 300) becomes
    // (100, 0).
    out = containerToScreen.Inverse().Apply(objectToScreen.Apply(centre)) - container->rect().center();
    return true;
}

void CurrencyCounter::OnRewardAnimation(engine::Transform* source, double amount, RewardType type) {
    if (type != rewardType) return;
    // Lands the coins of an earlier reward first, so their worth is counted before motions is
    // cleared. It also leaves the state Idle, without which the Refresh below would return at
    // once.
    FinishAnimation();
    const int count = ParticleCount(amount, maxParticle);
    if (!particleContainer)
        if (engine::Transform* up = transform()->parent())
            particleContainer = up->GetComponent<engine::RectTransform>();
    engine::Vector2 from, to;
    const engine::GameObject* target = iconImage ? iconImage->gameObject() : gameObject();
    if (count == 0 || !source || !ContainerPoint(source->gameObject(), from) || !ContainerPoint(target, to)) {
        Refresh();  // nothing to fly: show the new balance at once
        return;
    }
    const ParticleAnimationData& data = animationConfig ? *animationConfig : defaults_;
    const int whole = static_cast<int>(std::floor(amount));
    totalParticles = count;
    // Integer division: 100 over 15 coins gives 6 each, and the last coin takes 100 - 6 × 14 = 16.
    // When there are more coins than whole units, as with a reward of 2 and 3 coins, the share is
    // 0 and the last coin carries everything.
    amountPerParticle = whole / count;
    remainingCurrency = whole;
    numberOfMotionsFinished = 0;
    motions.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* made =
            particlePrefab ? engine::Instantiate(particlePrefab, particleContainer->transform()) : nullptr;
        if (!made) {
            made = engine::GameObject::Create("Coin");
            made->transform()->SetParent(particleContainer->transform(), false);
            made->AddComponent<engine::RectTransform>();
            auto* image = made->AddComponent<engine::Image>();
            image->sprite(rewardIcon);
            image->raycastTarget(false);
        }
        auto* rt = made->GetComponent<engine::RectTransform>();
        if (!rt) rt = made->AddComponent<engine::RectTransform>();
        // Anchors and pivot at the centre make anchoredPosition the same kind of offset that
        // ContainerPoint returns, whatever the prefab was set to.
        rt->anchorMin({0.5f, 0.5f});
        rt->anchorMax({0.5f, 0.5f});
        rt->pivot({0.5f, 0.5f});
        if (rt->sizeDelta().x <= 0.0f) rt->sizeDelta({kCoinSize, kCoinSize});
        rt->anchoredPosition(from);
        made->transform()->localScale(data.spreadStartScale);
        Motion motion;
        motion.particle = rt;
        motion.from = from;
        // The angle is measured in degrees from the container's right, turning towards up: 90 with
        // a radius of 50 puts the spread point 50 units above the start.
        const float angle = engine::Random::Range(0.0f, data.disc.range) * engine::Mathf::Deg2Rad;
        const float radius =
            engine::Random::Range(data.disc.radiusMin, data.disc.radiusMax) * data.disc.radiusFactor;
        motion.spread = {from.x + std::cos(angle) * radius, from.y + std::sin(angle) * radius};
        motion.to = to;
        motion.worth = i == count - 1 ? whole - amountPerParticle * (count - 1) : amountPerParticle;
        // Delays grow with the index but stay below half the gather: for a duration of 1 s and
        // four coins they are 0, 0.125, 0.25 and 0.375 s.
        motion.gatherDelay =
            data.allTogether ? 0.0f : data.gatherDuration * 0.5f * static_cast<float>(i) / count;
        motions.push_back(motion);
    }
    state = State::Spread;
    timer = 0.0f;
}

// Shared by Update and FinishAnimation; the landed flag makes a coin count once whichever reaches
// it first. The motion stays in the list, so callers can land coins while looping over it.
void CurrencyCounter::Land(Motion& motion) {
    if (motion.landed) return;
    motion.landed = true;
    ++numberOfMotionsFinished;
    amountValue += motion.worth;
    remainingCurrency -= motion.worth;
    ShowAmount();
    if (engine::RectTransform* p = motion.particle.get()) engine::Object::Destroy(p->gameObject());
}

void CurrencyCounter::FinishAnimation() {
    if (state == State::Idle) return;
    for (Motion& motion : motions)
        Land(motion);
    motions.clear();
    state = State::Idle;
    timer = 0.0f;
}

void CurrencyCounter::Update() {
    if (state == State::Idle) return;
    const ParticleAnimationData& data = animationConfig ? *animationConfig : defaults_;
    // Unscaled time keeps the coins moving when the game's time scale is 0.
    timer += engine::Time::unscaledDeltaTime;
    if (state == State::Spread) {
        // A duration of zero or less counts as complete, which avoids the division and puts the
        // coins on their spread points in this frame.
        const float t = data.spreadDuration > 0.0f ? std::min(1.0f, timer / data.spreadDuration) : 1.0f;
        for (Motion& motion : motions)
            if (engine::RectTransform* p = motion.particle.get()) {
                p->anchoredPosition(
                    Lerp(motion.from, motion.spread, data.spreadProgressOverTime.Evaluate(t)));
                p->transform()->localScale(
                    Lerp(data.spreadStartScale, data.spreadEndScale, data.spreadScaleOverTime.Evaluate(t)));
            }
        // The comma keeps both assignments under the `if`. The timer restarts for each state, and
        // the next state gets its first step in the following frame.
        if (t >= 1.0f) state = State::Transition, timer = 0.0f;
    } else if (state == State::Transition) {
        if (timer >= data.transitionDuration) state = State::Gather, timer = 0.0f;
    } else if (state == State::Gather) {
        for (Motion& motion : motions) {
            if (motion.landed) continue;
            // The span is what the delay leaves of the gather, so late starters fly faster and the
            // coins arrive together. With a duration of 1 s and a delay of 0.25 s the span is 0.75
            // s: t is 0.5 at 0.625 s and 1 at 1 s. The lower limit avoids dividing by zero for an
            // empty gather.
            const float span = std::max(1e-3f, data.gatherDuration - motion.gatherDelay);
            const float t = std::clamp((timer - motion.gatherDelay) / span, 0.0f, 1.0f);
            if (engine::RectTransform* p = motion.particle.get()) {
                p->anchoredPosition(Lerp(motion.spread, motion.to, data.gatherProgressOverTime.Evaluate(t)));
                p->transform()->localScale(
                    Lerp(data.spreadEndScale, data.gatherEndScale, data.gatherScaleOverTime.Evaluate(t)));
            }
            // Outside the particle check, so a coin whose object is already gone still adds its
            // worth and lets the flight end.
            if (t >= 1.0f) Land(motion);
        }
        // Has to wait until the loop is over, because FinishAnimation clears the list being
        // walked.
        if (numberOfMotionsFinished >= totalParticles) FinishAnimation();
    }
}

void CurrencyCounter::Reflect(engine::Visitor& v) {
    v.Field("animationConfig", animationConfig);
    v.Field("maxParticle", maxParticle);
    v.Field("particlePrefab", particlePrefab);
    v.Field("particleContainer", particleContainer);
    v.Field("rewardType", rewardType);
    v.Field("rewardIcon", rewardIcon);
    v.Field("iconImage", iconImage);
    v.Field("amountLabel", amountLabel);
}

}  // namespace Orvane::Shop::UI
