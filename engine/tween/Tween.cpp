/*
 * Carries out the calls on a tween handle by first turning its index and serial into a live
 * record. Simple settings and queries then use the record's fields directly, while actions such as
 * Kill, Restart and From go through the manager. If no record is found, setters do nothing and
 * queries give false, 0 or null. Pause, Play, the delay and the loops are also ignored for a
 * nested tween, whose sequence controls it.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

// The manager and the live record a handle names, or nulls.
struct Live {
    // Can be set while `record` is null, so test the whole Live before using either pointer.
    TweenManager* manager = nullptr;
    TweenRecord* record = nullptr;
    explicit operator bool() const { return record != nullptr; }
};

Live Find(uint32_t index, uint64_t serial) {
    Live live;
    // Serial 0 never names a tween, so an empty handle is answered without asking for a manager.
    if (serial == 0) return live;
    live.manager = TweenManager::current();
    if (live.manager) live.record = live.manager->Resolve(index, serial);
    return live;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return static_cast<bool>(Find(index_, serial_));
}

bool TweenHandle::IsComplete() const {
    const Live t = Find(index_, serial_);
    return t && t.record->complete;
}

bool TweenHandle::IsPlaying() const {
    const Live t = Find(index_, serial_);
    // Left to the manager because a nested tween plays only while its sequence does, which its own
    // flag cannot tell.
    return t && t.manager->IsPlaying(*t.record);
}

bool TweenHandle::IsNested() const {
    const Live t = Find(index_, serial_);
    return t && t.record->nested;
}

void TweenHandle::Kill(bool complete) const {
    if (const Live t = Find(index_, serial_)) t.manager->Kill(*t.record, complete);
}

void TweenHandle::Complete() const {
    if (const Live t = Find(index_, serial_)) t.manager->Complete(*t.record);
}

void TweenHandle::Pause() const {
    if (const Live t = Find(index_, serial_); t && !t.record->nested) t.record->playing = false;
}

void TweenHandle::Play() const {
    if (const Live t = Find(index_, serial_); t && !t.record->nested) t.record->playing = true;
}

void TweenHandle::Restart(bool includeDelay) const {
    if (const Live t = Find(index_, serial_)) t.manager->Restart(*t.record, includeDelay);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const Live t = Find(index_, serial_);
    if (!t) return 0.0f;
    // Narrowed to float only here, for the caller; the record keeps its own precision.
    return static_cast<float>(includeLoops ? t.record->FullPosition() : t.record->position);
}

float TweenHandle::Duration(bool includeLoops) const {
    const Live t = Find(index_, serial_);
    if (!t) return 0.0f;
    return static_cast<float>(includeLoops ? t.record->FullDuration() : t.record->duration);
}

int TweenHandle::CompletedLoops() const {
    const Live t = Find(index_, serial_);
    return t ? t.record->completedLoops : 0;
}

float TweenHandle::Delay() const {
    const Live t = Find(index_, serial_);
    return t ? static_cast<float>(t.record->delay) : 0.0f;
}

Object* TweenHandle::target() const {
    const Live t = Find(index_, serial_);
    return t ? t.record->target.get() : nullptr;
}

void TweenHandle::SetEaseImpl(Ease ease) const {
    // Also resets the overshoot and period, so a plain SetEase drops custom values from an earlier
    // call.
    SetEaseImpl(ease, kDefaultOvershootOrAmplitude, kDefaultEasePeriod);
}

void TweenHandle::SetEaseImpl(Ease ease, float overshootOrAmplitude, float period) const {
    if (const Live t = Find(index_, serial_)) {
        t.record->ease = ease;
        t.record->overshoot = overshootOrAmplitude;
        t.record->period = period;
    }
}

// Anything not above 0 is stored as 0, so -0.5 and NaN both mean no delay.
void TweenHandle::SetDelayImpl(float delay) const {
    // Inside a sequence the timing is fixed when the tween joins it.
    if (const Live t = Find(index_, serial_); t && !t.record->nested)
        t.record->delay = delay > 0.0f ? delay : 0.0;
}

void TweenHandle::SetLoopsImpl(int loops, LoopType loopType) const {
    const Live t = Find(index_, serial_);
    if (!t || t.record->nested) return;
    // Any negative count means forever and 0 means one run: -3 becomes -1, 0 becomes 1 and 4 stays
    // 4.
    t.record->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    // A sequence has no end value of its own to continue from, so Incremental falls back to
    // Restart.
    if (t.record->isSequence && loopType == LoopType::Incremental) loopType = LoopType::Restart;
    t.record->loopType = loopType;
}

void TweenHandle::SetUpdateImpl(bool unscaledTime) const {
    if (const Live t = Find(index_, serial_)) t.record->unscaled = unscaledTime;
}

void TweenHandle::SetTargetImpl(Object* target) const {
    // Replaces the target alone; a guard set by a transform shortcut stays as it was.
    if (const Live t = Find(index_, serial_)) t.record->target = Ref<Object>(target);
}

void TweenHandle::SetIdImpl(int id) const {
    if (const Live t = Find(index_, serial_)) {
        // The flag is needed because every int, 0 included, is a valid id.
        t.record->hasIntId = true;
        t.record->intId = id;
    }
}

void TweenHandle::SetIdImpl(std::string_view id) const {
    // Independent of the int id: setting one does not clear the other.
    if (const Live t = Find(index_, serial_)) t.record->stringId.assign(id);
}

void TweenHandle::SetRelativeImpl(bool relative) const {
    // Ignored once startup is done, and for sequences, which have no end value to offset.
    if (const Live t = Find(index_, serial_); t && !t.record->isSequence && !t.record->startupDone)
        t.record->relative = relative;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) const {
    if (const Live t = Find(index_, serial_)) t.record->autoKill = autoKill;
}

void TweenHandle::FromImpl(bool relative) const {
    if (const Live t = Find(index_, serial_)) t.manager->From(*t.record, relative);
}

void TweenHandle::SetHookImpl(Hook hook, TweenCallback callback) const {
    // The callback is handed over only if the tween is live; otherwise it is dropped here.
    if (const Live t = Find(index_, serial_)) t.manager->SetHook(*t.record, hook, std::move(callback));
}

}  // namespace engine::detail
