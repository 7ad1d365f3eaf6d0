#pragma once

#include <string_view>

namespace engine {

/// The easing curves a tween can follow; Linear keeps a constant speed, the others are the
/// classic In (slow start), Out (slow end) and InOut (both) families.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Overshoot of the Back eases and amplitude of the Elastic ones unless a tween says otherwise.
inline constexpr float kDefaultOvershootOrAmplitude = 1.70158f;
/// Period of the Elastic eases unless a tween says otherwise (0: 0.3 of the duration).
inline constexpr float kDefaultEasePeriod = 0.0f;

/// Eased progress (0 at the start, 1 at the end; Back and Elastic go beyond) of `time`
/// seconds into `duration`. `overshootOrAmplitude` shapes Back and Elastic; `period` is the
/// Elastic period in seconds of the tween (0 picks 0.3 of the duration, 0.45 for InOut).
/// Time at or before 0 gives exactly 0, at or past the duration exactly 1.
float EaseValue(Ease ease, float time, float duration,
                float overshootOrAmplitude = kDefaultOvershootOrAmplitude, float period = kDefaultEasePeriod);

/// The ease's name as written in code and data ("OutBack"), or "" for an unknown value.
const char* EaseName(Ease ease);
/// Looks an ease up by its name; false (and `ease` untouched) for an unknown name.
bool TryParseEase(std::string_view name, Ease& ease);

}  // namespace engine
