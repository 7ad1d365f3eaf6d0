#include "engine/tween/Tweens.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::Accessor;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

// Used where the caller asks for something to be made or reserved, so a missing engine is logged.
// The group operations call TweenManager::instance() directly instead, because finding nothing to
// act on is a normal result there.
TweenManager* Manager() {
    TweenManager* m = TweenManager::instance();
    if (!m)
        Debug::LogOnce(LogLevel::Error, "tween.noengine", "TWEEN: no engine is running; no tween is made");
    return m;
}

template <typename T>
Tween Make(ValueKind kind, std::function<T()>&& getter, std::function<void(T)>&& setter, const T& end,
           float duration) {
    TweenManager* m = Manager();
    if (!m) return {};
    // An empty std::function throws when called, so both are checked before a pool record is
    // taken.
    if (!getter || !setter) {
        Debug::LogOnce(LogLevel::Error, "tween.accessor", "TWEEN: a tween needs both a getter and a setter");
        return {};
    }
    TweenRecord& r = m->NewTweener(kind, Accessor<T>{std::move(getter), std::move(setter)}, duration);
    // Only the end is stored here; the start is read through the getter once the tween starts.
    // Pack fills as many slots as the type has components, so a Vector2 end of (3, 4) sets
    // given[0] to 3 and given[1] to 4.
    detail::Pack(end, r.given);
    return m->HandleOf(r);
}

// Compares slot and generation, so an object that shares a slot number with the target but has
// another generation does not match. Generation 0 marks a record with no target set. Callers must
// rule out a null `target` first, since it is dereferenced here.
bool HasTarget(const TweenRecord& r, const Object* target) {
    return r.target.generation() != 0 && r.target.slot() == target->slot() &&
           r.target.generation() == target->generation();
}

}  // namespace

namespace detail {

// These overloads fix the ValueKind for each value type, which lets the To template in the header
// stay free of TweenRecord and the manager.
Tween MakeTween(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Make(ValueKind::Float, std::move(getter), std::move(setter), end, duration);
}
Tween MakeTween(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
    return Make(ValueKind::Int, std::move(getter), std::move(setter), end, duration);
}
Tween MakeTween(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration) {
    return Make(ValueKind::Vector2, std::move(getter), std::move(setter), end, duration);
}
Tween MakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration) {
    return Make(ValueKind::Vector3, std::move(getter), std::move(setter), end, duration);
}
Tween MakeTween(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return Make(ValueKind::Color, std::move(getter), std::move(setter), end, duration);
}
Tween MakeTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                float duration) {
    return Make(ValueKind::Quaternion, std::move(getter), std::move(setter), end, duration);
}

}  // namespace detail

TweenManager* Tweens::Init(Engine& engine) {
    return TweenManager::Of(engine);
}

void Tweens::SetTweensCapacity(int tweenersCapacity, int sequencesCapacity) {
    if (TweenManager* m = Manager()) m->SetTweensCapacity(tweenersCapacity, sequencesCapacity);
}

Tween Tweens::To(std::function<void(float)> setter, float startValue, float endValue, float duration) {
    // The start is captured by value in a constant getter, so reading it later still gives
    // `startValue`.
    return Make(ValueKind::Float, std::function<float()>([startValue] { return startValue; }),
                std::move(setter), endValue, duration);
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                      float duration) {
    return Make(ValueKind::ColorAlpha, std::move(getter), std::move(setter), Color{0, 0, 0, endAlpha},
                duration);
}

Sequence Tweens::Sequence() {
    TweenManager* m = Manager();
    if (!m) return {};
    return m->SequenceHandleOf(m->NewTween(true));
}

int Tweens::Kill(Object* target, bool complete) {
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        if (!HasTarget(r, target)) return;
        m->Kill(r, complete);
        ++n;
    });
    return n;
}

int Tweens::Kill(int id, bool complete) {
    TweenManager* m = TweenManager::instance();
    if (!m) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        // intId is 0 by default, so without the hasIntId test Kill(0) would also hit tweens that
        // were never given an id.
        if (!r.hasIntId || r.intId != id) return;
        m->Kill(r, complete);
        ++n;
    });
    return n;
}

int Tweens::Kill(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::instance();
    // Tweens without a string id hold an empty one, so an empty `id` would match them all.
    if (!m || id.empty()) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        if (r.stringId != id) return;
        m->Kill(r, complete);
        ++n;
    });
    return n;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::instance();
    if (!m) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        m->Kill(r, complete);
        ++n;
    });
    return n;
}

int Tweens::Complete(Object* target) {
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        // A negative loop count means forever, which has no end to jump to; such tweens are
        // skipped and not counted.
        if (!HasTarget(r, target) || r.complete || r.loops < 0) return;
        m->Complete(r);
        ++n;
    });
    return n;
}

int Tweens::Pause(Object* target) {
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        // Already paused tweens are left out of the count, so a second Pause in a row returns 0.
        if (!HasTarget(r, target) || !r.playing) return;
        r.playing = false;
        ++n;
    });
    return n;
}

int Tweens::Play(Object* target) {
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return 0;
    int n = 0;
    m->ForEachTopLevel([&](TweenRecord& r) {
        if (!HasTarget(r, target) || r.playing) return;
        r.playing = true;
        ++n;
    });
    return n;
}

bool Tweens::IsTweening(Object* target, bool alsoCheckIfIsPlaying) {
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return false;
    bool found = false;
    m->ForEachTopLevel([&](TweenRecord& r) {
        // The callback cannot stop the walk, so `found` just skips the tests for the remaining
        // records.
        if (!found && HasTarget(r, target) && (!alsoCheckIfIsPlaying || m->IsPlaying(r))) found = true;
    });
    return found;
}

std::vector<Tween> Tweens::TweensByTarget(Object* target, bool playingOnly) {
    std::vector<Tween> out;
    TweenManager* m = TweenManager::instance();
    if (!m || !target) return out;
    m->ForEachTopLevel([&](TweenRecord& r) {
        // Handles are returned rather than record references because a slot can be reused, and a
        // handle's serial tells the old tween from the new one.
        if (HasTarget(r, target) && (!playingOnly || m->IsPlaying(r))) out.push_back(m->HandleOf(r));
    });
    return out;
}

int Tweens::TotalActiveTweens() {
    TweenManager* m = TweenManager::instance();
    return m ? m->activeCount() : 0;
}

int Tweens::TotalPlayingTweens() {
    TweenManager* m = TweenManager::instance();
    return m ? m->playingCount() : 0;
}

}  // namespace engine
