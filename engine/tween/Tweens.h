#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Object;
class TweenManager;

namespace detail {

/// The type a tween animates for a getter returning `T`: floating point → float, integers → int.
template <typename T>
using TweenValueType =
    std::conditional_t<std::is_floating_point_v<T>, float,
                       std::conditional_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int, T>>;

template <typename T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

Tween MakeTween(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween MakeTween(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
Tween MakeTween(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration);
Tween MakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration);
Tween MakeTween(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
Tween MakeTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                float duration);

}  // namespace detail

/// Makes tweens and sequences and acts on groups of them (by target, by id, all).
class Tweens {
public:
    Tweens() = delete;

    /// The tween manager of `engine` (every engine makes its own; there is nothing to join).
    static TweenManager* Init(Engine& engine);
    /// Reserves pool room for this many tweens of values and sequences.
    static void SetTweensCapacity(int tweenersCapacity, int sequencesCapacity);

    /// Tweens the value behind `getter` / `setter` to `endValue` over `duration` seconds. The
    /// value type follows the getter: float (any floating point), int (any integer; written
    /// rounded half to even), Vector2, Vector3, Color, Quaternion (spherical interpolation).
    /// The start is read when the tween first plays. Returns an empty handle without an engine.
    template <typename Getter, typename Setter, typename End>
    requires std::invocable<Getter&>
    static Tween To(Getter&& getter, Setter&& setter, const End& endValue, float duration) {
        using Value = detail::TweenValueType<std::remove_cvref_t<std::invoke_result_t<Getter&>>>;
        static_assert(detail::TweenableValue<Value>,
                      "tweens animate float, int, Vector2, Vector3, Color or Quaternion values");
        return detail::MakeTween(std::function<Value()>(std::forward<Getter>(getter)),
                                 std::function<void(Value)>(std::forward<Setter>(setter)),
                                 static_cast<Value>(endValue), duration);
    }
    /// Tweens a float from `startValue` to `endValue`, handing each step to `setter` (no getter).
    static Tween To(std::function<void(float)> setter, float startValue, float endValue, float duration);
    /// Tweens only the alpha of a colour value to `endAlpha`.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    /// A new empty sequence.
    static ::engine::Sequence Sequence();

    /// Kills every tween (not inside a sequence) whose target is `target`; returns how many.
    static int Kill(Object* target, bool complete = false);
    /// Kills every tween with this id; returns how many.
    static int Kill(int id, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    /// Kills every tween; returns how many.
    static int KillAll(bool complete = false);
    /// Completes every tween of `target`; returns how many completed.
    static int Complete(Object* target);
    /// Pauses / resumes every tween of `target`; returns how many changed.
    static int Pause(Object* target);
    static int Play(Object* target);
    /// True when a tween of `target` is alive (and, if asked, playing).
    static bool IsTweening(Object* target, bool alsoCheckIfIsPlaying = false);
    /// The tweens of `target` (only the playing ones if asked), in the order they were made.
    static std::vector<Tween> TweensByTarget(Object* target, bool playingOnly = false);
    /// Tweens alive / playing, not counting those inside sequences.
    static int TotalActiveTweens();
    static int TotalPlayingTweens();
};

}  // namespace engine
