/*
 * Formats the ending's numbers and animates their text. The caller owns the Sequence: Pulse hands
 * it to the shared HUD pop, and Stop kills it along with the transform's own tweens, so both need
 * the same one.
 */
#include "game/content/ending/CounterPulse.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/ui/hud/HudText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace endingcounter {

namespace {
constexpr float kPulseScale = 1.3f;
constexpr float kWonDelaySeconds = 0.25f;
constexpr float kWonScale = 1.5f;
constexpr float kWonSeconds = 0.5f;
}  // namespace

std::string ShortestDecimal(float value) {
    if (std::isnan(value)) return "NaN";
    // to_chars writes no terminator, so the string is bounded by the returned end: 1.5 fills three
    // characters.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string MultiplierText(float value) {
    std::string text(1, 'x');
    text.append(ShortestDecimal(value));
    return text;
}

void Pulse(engine::Transform* text, engine::Sequence& pulse) {
    hud::Pop(text, pulse, kPulseScale);
}

void OnMenuChange(engine::Transform* text, Menu current, Menu old) {
    if (!text) return;
    // Killed first, so that a grow still waiting out its delay cannot start after the scale is put
    // back to 1.
    engine::KillTweens(text);
    if (old == Menu::Ending && current == Menu::GameWon) {
        engine::TweenScale(text, kWonScale, kWonSeconds)
            .SetEase(engine::Ease::OutExpo)
            .SetDelay(kWonDelaySeconds);
    } else {
        text->localScale(engine::Vector3::one);
    }
}

void Stop(engine::Transform* text, engine::Sequence& pulse) {
    pulse.Kill();
    if (text) engine::KillTweens(text);
}

}  // namespace endingcounter
