/*
 * Evaluates a colour gradient from two independent key lists, one for colour and one for alpha.
 * Each setter, and through SetKeys the constructor that takes keys, runs its list through Tidy,
 * which leaves the sorted, clamped times that Sample's binary searches rely on. Evaluate samples
 * both lists at the same time and in the same mode, then joins the results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

template <typename Key>
void Tidy(std::vector<Key>& keys) {
    // Cutting comes before sorting, so the keys kept are the first ones given, not the earliest in
    // time.
    if (keys.size() > static_cast<size_t>(Gradient::kMaxKeys)) keys.resize(Gradient::kMaxKeys);
    for (Key& key : keys)
        key.time = Mathf::Clamp01(key.time);
    // Clamping first can create ties: times -0.5 and -1 both become 0 and stay in the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Value of sorted keys at t; `value` reads a key, `mix` blends two values.
template <typename Key, typename Value, typename Read, typename Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Read value, Mix mix) {
    if (keys.empty()) return empty;
    // These two returns also cover a single key, and they guarantee that the searches below find a
    // key, with another before it.
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    if (mode == GradientMode::Fixed) {
        // Finds the first key at or after t: with keys at 0.2, 0.6 and 1, t = 0.4 takes the value
        // of the key at 0.6.
        const auto at = std::lower_bound(keys.begin(), keys.end(), t,
                                         [](const Key& key, float time) { return key.time < time; });
        return value(*at);
    }
    // keys[i].time <= t < keys[i + 1].time, so the span is never empty.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const Key& key) { return time < key.time; });
    const auto prev = next - 1;
    // With neighbours at 0.2 and 0.6, t = 0.3 gives f = 0.25. Two inner keys at the same time make
    // a hard step, and the later one applies from that time on.
    const float f = (t - prev->time) / (next->time - prev->time);
    return mix(value(*prev), value(*next), f);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    Color c = Sample(
        colorKeys_, t, mode_, Color::white, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
    // Overwrites whatever alpha the colour keys carried.
    c.a = Sample(
        alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
    return c;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    this->colorKeys(std::move(colorKeys));
    this->alphaKeys(std::move(alphaKeys));
}

void Gradient::colorKeys(std::vector<GradientColorKey> keys) {
    Tidy(keys);
    colorKeys_ = std::move(keys);
}

void Gradient::alphaKeys(std::vector<GradientAlphaKey> keys) {
    Tidy(keys);
    alphaKeys_ = std::move(keys);
}

}  // namespace engine
