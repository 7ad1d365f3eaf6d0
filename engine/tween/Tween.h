#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Object;
class TweenManager;
class Tween;

/// A parameterless tween callback (start, update, step, completion, kill).
using TweenCallback = std::function<void()>;

/// How a tween with several loops runs each new loop: from the start again, back and forth,
/// or (tweens of values only) going on from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {

/// The callbacks a tween can carry.
enum class TweenHook : uint8_t { Start, Update, Complete, Kill, StepComplete };

/// The part shared by every tween handle: which pool slot it names and the serial of the
/// tween it was made for. A handle is small and copyable; once its tween is killed (or
/// completed and auto-killed) every call on it is a no-op and every query answers "not".
class TweenHandle {
public:
    /// True while the tween exists (not killed, not auto-killed after completing).
    bool IsActive() const;
    /// True when the tween exists and has reached its end (only kept with SetAutoKill(false)).
    bool IsComplete() const;
    /// True when the tween exists, is not paused and has not completed; a tween inside a
    /// sequence plays while its sequence does.
    bool IsPlaying() const;
    /// True when this tween runs inside a sequence (which then controls it).
    bool IsNested() const;

    /// Kills the tween; with `complete` it first jumps to the end, setting the end value and
    /// firing whatever it passes (OnComplete once). A tween inside a sequence is not killed alone.
    void Kill(bool complete = false) const;
    /// Jumps to the end at once, firing the callbacks passed on the way and OnComplete.
    /// Tweens that never end (infinite loops) are left alone; a sequence with an infinite
    /// interval runs everything placed before it and keeps waiting.
    void Complete() const;
    /// Stops advancing the tween until Play.
    void Pause() const;
    /// Resumes a paused tween.
    void Play() const;
    /// Goes back to the start (values and all, without callbacks) and plays again; the delay
    /// runs again unless `includeDelay` is false.
    void Restart(bool includeDelay = true) const;

    /// Seconds played since the start, not counting the delay (with the loops already done
    /// unless `includeLoops` is false).
    float Elapsed(bool includeLoops = true) const;
    /// Length in seconds of one loop, or of all of them (infinity for infinite loops).
    float Duration(bool includeLoops = true) const;
    /// Number of loops finished so far.
    int CompletedLoops() const;
    /// Start delay in seconds.
    float Delay() const;
    /// The object the tween was given with SetTarget (null when none or destroyed).
    Object* target() const;

    /// Handles are equal when they name the same tween (two empty handles are equal).
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.serial_ == b.serial_; }

protected:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

    void SetEaseImpl(Ease ease) const;
    void SetEaseImpl(Ease ease, float overshootOrAmplitude, float period) const;
    void SetDelayImpl(float delay) const;
    void SetLoopsImpl(int loops, LoopType loopType) const;
    void SetUpdateImpl(bool unscaledTime) const;
    void SetTargetImpl(Object* target) const;
    void SetIdImpl(int id) const;
    void SetIdImpl(std::string_view id) const;
    void SetRelativeImpl(bool relative) const;
    void SetAutoKillImpl(bool autoKill) const;
    void FromImpl(bool relative) const;
    using Hook = TweenHook;
    void SetHookImpl(Hook hook, TweenCallback callback) const;

    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // 0 never names a tween

    friend class engine::TweenManager;
};

}  // namespace detail

/// Fluent setters shared by tweens and sequences; each returns the same handle so calls chain:
/// `Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete(done)`.
template <typename Self>
class TweenBase : public detail::TweenHandle {
public:
    /// The easing curve (Ease::OutQuad for a new tween, Ease::Linear for a new sequence, whose
    /// ease bends its whole timeline).
    Self SetEase(Ease ease) const {
        SetEaseImpl(ease);
        return self();
    }
    /// The easing curve with the Back overshoot or Elastic amplitude, and the Elastic period in
    /// seconds (0: 0.3 of the duration).
    Self SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const {
        SetEaseImpl(ease, overshootOrAmplitude, period);
        return self();
    }
    /// Seconds to wait before starting (before the tween's first loop only).
    Self SetDelay(float delay) const {
        SetDelayImpl(delay);
        return self();
    }
    /// Number of loops (-1: forever) and how each new loop runs.
    Self SetLoops(int loops, LoopType loopType = LoopType::Restart) const {
        SetLoopsImpl(loops, loopType);
        return self();
    }
    /// True: advance on unscaled time (keeps running while Time::timeScale is 0).
    Self SetUpdate(bool unscaledTime) const {
        SetUpdateImpl(unscaledTime);
        return self();
    }
    /// The object the tween animates: Tweens::Kill(target) finds it, and the tween is killed
    /// silently (no callbacks) once the object is destroyed.
    Self SetTarget(Object* target) const {
        SetTargetImpl(target);
        return self();
    }
    /// An id that Tweens::Kill(id) finds.
    Self SetId(int id) const {
        SetIdImpl(id);
        return self();
    }
    Self SetId(std::string_view id) const {
        SetIdImpl(id);
        return self();
    }
    /// Makes the end value an offset from the value the tween starts at.
    Self SetRelative(bool relative = true) const {
        SetRelativeImpl(relative);
        return self();
    }
    /// False keeps the tween alive (IsComplete) after it completes, so it can be restarted.
    Self SetAutoKill(bool autoKill = true) const {
        SetAutoKillImpl(autoKill);
        return self();
    }
    /// Swaps the ends: the tween jumps now to the given value and runs back to the current one.
    Self From(bool relative = false) const {
        FromImpl(relative);
        return self();
    }

    /// Called once, when the tween first plays (after its delay).
    Self OnStart(TweenCallback callback) const {
        SetHookImpl(Hook::Start, std::move(callback));
        return self();
    }
    /// Called after every update that moved the tween.
    Self OnUpdate(TweenCallback callback) const {
        SetHookImpl(Hook::Update, std::move(callback));
        return self();
    }
    /// Called when the tween reaches its end.
    Self OnComplete(TweenCallback callback) const {
        SetHookImpl(Hook::Complete, std::move(callback));
        return self();
    }
    /// Called when the tween is killed (also by auto-kill after completing; not when its target
    /// was destroyed).
    Self OnKill(TweenCallback callback) const {
        SetHookImpl(Hook::Kill, std::move(callback));
        return self();
    }
    /// Called each time one loop finishes (the last one too).
    Self OnStepComplete(TweenCallback callback) const {
        SetHookImpl(Hook::StepComplete, std::move(callback));
        return self();
    }

protected:
    using detail::TweenHandle::TweenHandle;

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

/// Handle of one tween (of a value or a sequence); empty when default-made.
class Tween final : public TweenBase<Tween> {
public:
    Tween() = default;

private:
    using TweenBase<Tween>::TweenBase;
    friend class TweenManager;
    friend class Sequence;
};

}  // namespace engine
