// Moving tweens along their timelines.
//
// Every move is a Goto to a played time that counts loops (0 .. loops * duration). A tween of
// values decomposes it into (loop, position), writes the eased value, then fires OnUpdate,
// one OnStepComplete per loop finished and OnComplete. A sequence walks its own loops one by
// one and, inside a loop, moves its timeline (eased by the sequence's ease) from where it was
// to where it goes, in steps that stop at every entry's start, end or callback time. Each
// step visits the entries in timeline order (reverse order when the timeline runs back), so
// callbacks and nested tweens passed by one big time step all run, in time order, once.
//
// Re-entrancy: callbacks may kill, complete or restart anything, this tween included. Each
// Goto bumps the record's gotoSerial; after every call into user code the running move checks
// that its record is alive, still the same tween and not overtaken by a newer move, and stops
// at once otherwise. Records are never recycled while user code runs (see TweenManager.cpp).
//
// Timeline time 0 of a loop is inclusive once (the `fresh` flag): callbacks placed at 0 and
// tweens starting at 0 run on the first move of each loop, even a move of zero seconds.

#include "engine/core/Debug.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

using detail::Accessor;
using detail::SequenceItem;
using detail::TweenHook;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

Vector3 ToVector3(const double* v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Quaternion ToQuaternion(const double* v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            static_cast<float>(v[3])};
}

// splitmix64: a well-mixed 64-bit value from any input.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A uniform value in [-1, 1] from bits 0..20, 21..41 or 42..62 of `bits`.
float Signed(uint64_t bits, int which) {
    const uint64_t part = (bits >> (21 * which)) & ((1ull << 21) - 1);
    return static_cast<float>(part) / static_cast<float>((1ull << 21) - 1) * 2.0f - 1.0f;
}

Vector3 UnitFrom(uint64_t bits) {
    const Vector3 v{Signed(bits, 0), Signed(bits, 1), Signed(bits, 2)};
    return v.sqrMagnitude() > 1e-6f ? v.normalized() : Vector3::up;
}

// Swing k of a shake: along the shake's own axis, flipping side each swing, turned away from
// it by up to `randomness` degrees about a random perpendicular axis.
Vector3 ShakeDirection(uint32_t seed, int k, float randomness) {
    const Vector3 axis = UnitFrom(Mix(seed));
    const uint64_t bits = Mix((static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(k));
    Vector3 side = Vector3::Cross(axis, UnitFrom(bits));
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(axis, Vector3::right);
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(axis, Vector3::forward);
    const float angle = Signed(Mix(bits), 0) * randomness;
    const Vector3 swing = (k % 2 == 1) ? -axis : axis;
    return Quaternion::AngleAxis(angle, side.normalized()) * swing;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Values

namespace {

// The tween's current value, as doubles (Euler tweens read the rotation as Euler angles).
void ReadCurrent(TweenRecord& r, double* out) {
    switch (r.kind) {
        case ValueKind::Float:
            if (auto* a = std::get_if<Accessor<float>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Int:
            if (auto* a = std::get_if<Accessor<int>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Vector2:
            if (auto* a = std::get_if<Accessor<Vector2>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Vector3:
        case ValueKind::Punch:
        case ValueKind::Shake:
            if (auto* a = std::get_if<Accessor<Vector3>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Color:
        case ValueKind::ColorAlpha:
            if (auto* a = std::get_if<Accessor<Color>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Quaternion:
            if (auto* a = std::get_if<Accessor<Quaternion>>(&r.access)) detail::Pack(a->get(), out);
            break;
        case ValueKind::Euler:
            if (auto* a = std::get_if<Accessor<Quaternion>>(&r.access))
                detail::Pack(a->get().eulerAngles(), out);
            break;
        case ValueKind::None:
            break;
    }
}

// The value the tween's given end stands for, seen from `current`.
void GivenFrom(const TweenRecord& r, const double* current, bool relative, double* out) {
    switch (r.kind) {
        case ValueKind::Quaternion: {
            const Quaternion q =
                relative ? ToQuaternion(current) * ToQuaternion(r.given) : ToQuaternion(r.given);
            detail::Pack(q, out);
            break;
        }
        case ValueKind::ColorAlpha:
            std::copy(current, current + 4, out);
            out[3] = relative ? current[3] + r.given[3] : r.given[3];
            break;
        case ValueKind::Punch:
        case ValueKind::Shake:
            std::copy(current, current + 4, out);
            break;
        default:
            for (int i = 0; i < 4; ++i)
                out[i] = relative ? current[i] + r.given[i] : r.given[i];
            break;
    }
}

// Sets both ends; an absolute Euler tween turns each axis the shorter way round.
void SetEnds(TweenRecord& r, const double* from, const double* to, bool shortestEuler) {
    std::copy(from, from + 4, r.startValue);
    std::copy(to, to + 4, r.endValue);
    if (r.kind == ValueKind::Euler && shortestEuler) {
        for (int i = 0; i < 3; ++i) {
            double delta = to[i] - from[i];
            delta -= 360.0 * std::round(delta / 360.0);
            r.endValue[i] = from[i] + delta;
        }
    }
}

}  // namespace

void TweenManager::Startup(TweenRecord& r) {
    double current[4] = {};
    double to[4] = {};
    ReadCurrent(r, current);
    GivenFrom(r, current, r.relative, to);
    SetEnds(r, current, to, !r.relative);
    r.startupDone = true;
}

void TweenManager::From(TweenRecord& r, bool relative) {
    if (!r.alive || r.isSequence || r.started || r.startupDone) return;
    if (r.kind == ValueKind::Punch || r.kind == ValueKind::Shake) return;
    CallScope scope(*this);
    const uint64_t serial = r.serial;
    double current[4] = {};
    double from[4] = {};
    ReadCurrent(r, current);
    if (r.serial != serial || !r.alive) return;
    GivenFrom(r, current, relative, from);
    SetEnds(r, from, current, !relative);
    r.startupDone = true;
    Apply(r);  // jumps to the start now
}

void TweenManager::Apply(TweenRecord& r) {
    const double dur = r.duration;
    const int loop = r.complete ? std::max(r.loops - 1, 0) : r.completedLoops;
    const double pos = r.complete ? dur : r.position;
    const bool back = r.loopType == LoopType::Yoyo && (loop % 2 == 1);
    double e;
    if (dur > 0) {
        const double t = back ? dur - pos : pos;
        e = EaseValue(r.ease, static_cast<float>(t), static_cast<float>(dur), r.overshoot, r.period);
    } else {
        e = (r.complete && !back) ? 1.0 : 0.0;
    }
    const double k = r.loopType == LoopType::Incremental ? loop : 0;
    const auto at = [&](int i) { return r.startValue[i] + (r.endValue[i] - r.startValue[i]) * (k + e); };
    const auto f = [&](int i) { return static_cast<float>(at(i)); };

    switch (r.kind) {
        case ValueKind::Float:
            if (auto* a = std::get_if<Accessor<float>>(&r.access)) a->set(f(0));
            break;
        case ValueKind::Int:
            if (auto* a = std::get_if<Accessor<int>>(&r.access)) {
                const double v = std::clamp(std::nearbyint(at(0)), static_cast<double>(INT_MIN),
                                            static_cast<double>(INT_MAX));
                a->set(static_cast<int>(v));
            }
            break;
        case ValueKind::Vector2:
            if (auto* a = std::get_if<Accessor<Vector2>>(&r.access)) a->set({f(0), f(1)});
            break;
        case ValueKind::Vector3:
            if (auto* a = std::get_if<Accessor<Vector3>>(&r.access)) a->set({f(0), f(1), f(2)});
            break;
        case ValueKind::Color:
        case ValueKind::ColorAlpha:
            if (auto* a = std::get_if<Accessor<Color>>(&r.access)) a->set({f(0), f(1), f(2), f(3)});
            break;
        case ValueKind::Quaternion:
            if (auto* a = std::get_if<Accessor<Quaternion>>(&r.access))
                a->set(Quaternion::SlerpUnclamped(ToQuaternion(r.startValue), ToQuaternion(r.endValue),
                                                  static_cast<float>(e)));
            break;
        case ValueKind::Euler:
            if (auto* a = std::get_if<Accessor<Quaternion>>(&r.access))
                a->set(Quaternion::Euler(f(0), f(1), f(2)));
            break;
        case ValueKind::Punch:
            if (auto* a = std::get_if<Accessor<Vector3>>(&r.access)) {
                // Swings of a sine whose size shrinks to nothing as the tween ends; swings to
                // the far side are scaled by the elasticity.
                const float p = static_cast<float>(e);
                float wave = std::sin(3.14159265f * static_cast<float>(r.vibrato) * p);
                if (wave < 0.0f) wave *= r.shape;
                const float size = (1.0f - p) * wave;
                a->set(ToVector3(r.startValue) + ToVector3(r.given) * size);
            }
            break;
        case ValueKind::Shake:
            if (auto* a = std::get_if<Accessor<Vector3>>(&r.access)) {
                // Straight runs between `segments` random offsets; the first and last are the start.
                const int segments = std::max(2, static_cast<int>(std::lround(r.vibrato * dur)));
                const double fp = std::clamp(e, 0.0, 1.0) * segments;
                const int k0 = static_cast<int>(std::floor(fp));
                const float frac = static_cast<float>(fp - k0);
                const auto offset = [&](int k) {
                    if (k <= 0 || k >= segments) return Vector3::zero;
                    const float fade =
                        r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
                    return Vector3::Scale(ShakeDirection(r.seed, k, r.shape), ToVector3(r.given)) * fade;
                };
                const Vector3 o = Vector3::LerpUnclamped(offset(k0), offset(k0 + 1), frac);
                a->set(ToVector3(r.startValue) + o);
            }
            break;
        case ValueKind::None:
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Callbacks

void TweenManager::Fire(TweenRecord& r, TweenHook hook) {
    TweenCallback& callback = r.Callback(hook);
    if (!callback) return;
    const uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
    const bool wasFiring = (r.firing & bit) != 0;
    r.firing |= bit;
    {
        CallScope scope(*this);
        callback();
    }
    if (!wasFiring) r.firing &= static_cast<uint8_t>(~bit);
}

// ---------------------------------------------------------------------------------------
// Moving

void TweenManager::Advance(TweenRecord& r, double deltaTime) {
    if (!r.delayComplete) {
        r.elapsedDelay += deltaTime;
        if (r.elapsedDelay < r.delay) return;
        deltaTime = r.elapsedDelay - r.delay;
        r.elapsedDelay = r.delay;
        r.delayComplete = true;
    }
    Goto(r, r.FullPosition() + deltaTime, true);
}

bool TweenManager::Goto(TweenRecord& r, double target, bool fire) {
    const uint64_t serial = r.serial;
    const uint32_t move = ++r.gotoSerial;
    const auto ok = [&] { return r.alive && r.serial == serial && r.gotoSerial == move; };

    if (!r.started) {
        // A tween that never played is left alone by rewinds and silent moves.
        if (!fire || !(target >= 0)) return true;
        r.started = true;
        if (!r.isSequence && !r.startupDone) {
            Startup(r);
            if (!ok()) return false;
        }
        Fire(r, TweenHook::Start);
        if (!ok()) return false;
    }

    const double dur = r.duration;
    const bool forever = r.loops < 0;
    const bool rewind = !(target >= 0);
    int toLoops = 0;
    double toPos = 0;
    bool toComplete = false;
    if (rewind) {
        // before the start
    } else if (!forever && target >= r.FullDuration()) {
        toLoops = r.loops;
        toPos = dur;
        toComplete = true;
    } else if (!(dur > 0)) {
        toLoops = r.completedLoops < INT_MAX ? r.completedLoops + 1 : INT_MAX;  // zero length, forever
    } else if (!std::isfinite(dur)) {
        toPos = target;
    } else {
        const double k = std::floor(target / dur);
        toLoops = k < static_cast<double>(INT_MAX) ? static_cast<int>(k) : INT_MAX;
        toPos = std::clamp(target - k * dur, 0.0, dur);
        if (toPos >= dur) {
            ++toLoops;
            toPos = 0;
        }
        if (!forever && toLoops >= r.loops) {
            toLoops = r.loops;
            toPos = dur;
            toComplete = true;
        }
    }

    const int prevLoops = r.completedLoops;
    const bool wasComplete = r.complete;
    if (r.isSequence) {
        if (!MoveSequence(r, toLoops, toPos, toComplete, fire)) return false;
        if (rewind) r.fresh = true;
    } else {
        r.completedLoops = toLoops;
        r.position = toPos;
        r.complete = toComplete;
        Apply(r);
        if (!ok()) return false;
    }
    if (!r.complete) r.completeFired = false;
    if (!fire) return true;

    Fire(r, TweenHook::Update);
    if (!ok()) return false;
    if (r.onStepComplete) {
        for (int i = prevLoops; i < r.completedLoops; ++i) {
            Fire(r, TweenHook::StepComplete);
            if (!ok()) return false;
        }
    }
    if (r.complete && !wasComplete && !r.completeFired) {
        r.completeFired = true;
        Fire(r, TweenHook::Complete);
        if (!ok()) return false;
        if (r.autoKill && !r.nested) KillRecord(r, true);
    }
    return true;
}

bool TweenManager::MoveSequence(TweenRecord& r, int toLoops, double toPos, bool toComplete, bool fire) {
    const uint64_t serial = r.serial;
    const uint32_t move = r.gotoSerial;
    const auto ok = [&] { return r.alive && r.serial == serial && r.gotoSerial == move; };
    const double dur = r.duration;

    if (!fire && toLoops == 0 && toPos == 0 && !toComplete) {
        // Silent rewind to the start: every child back to its start, callbacks armed again.
        if (!RewindChildren(r)) return false;
        r.completedLoops = 0;
        r.position = 0;
        r.complete = false;
        r.easedTime = 0;
        r.fresh = true;
        return true;
    }

    // Forward over loop ends.
    while (!r.complete && r.completedLoops < toLoops) {
        if (!RunSegment(r, LocalTime(r, r.completedLoops, dur), fire)) return false;
        ++r.completedLoops;
        r.position = 0;
        if (r.loops >= 0 && r.completedLoops >= r.loops) {
            r.completedLoops = r.loops;
            r.position = dur;
            r.complete = true;
            break;
        }
        if (r.loopType != LoopType::Yoyo) {
            if (!RewindChildren(r)) return false;
            r.easedTime = 0;
            r.fresh = true;
        }
    }
    // Backward over loop starts (a nested sequence played back by its parent).
    while (r.complete ? !toComplete : r.completedLoops > toLoops) {
        if (r.complete) {
            r.complete = false;
            r.completedLoops = std::max(r.loops - 1, 0);
            r.position = dur;
            continue;
        }
        if (!RunSegment(r, LocalTime(r, r.completedLoops, 0), fire)) return false;
        --r.completedLoops;
        r.position = dur;
        r.fresh = false;
        if (r.loopType != LoopType::Yoyo) {
            if (!FinishChildren(r)) return false;
            r.easedTime = LocalTime(r, r.completedLoops, dur);
        }
    }
    if (!r.complete) {
        r.position = toPos;
        if (!RunSegment(r, LocalTime(r, r.completedLoops, toPos), fire)) return false;
    }
    return ok();
}

double TweenManager::LocalTime(const TweenRecord& r, int loop, double position) const {
    const double dur = r.duration;
    const bool back = r.loopType == LoopType::Yoyo && (loop % 2 == 1);
    const double t = back ? dur - position : position;
    if (r.ease == Ease::Linear || !(dur > 0) || !std::isfinite(dur)) return t;
    return static_cast<double>(
               EaseValue(r.ease, static_cast<float>(t), static_cast<float>(dur), r.overshoot, r.period)) *
           dur;
}

bool TweenManager::RunSegment(TweenRecord& r, double to, bool fire) {
    double from = r.easedTime;
    to = std::clamp(to, 0.0, std::max(r.duration, 0.0));
    if (r.fresh) {
        r.fresh = false;
        if (!Step(r, from, from, true, fire)) return false;
    }
    while (from != to) {
        const bool forward = to > from;
        double next = to;
        for (const SequenceItem& item : r.items) {
            const double times[2] = {item.at, item.at + item.length};
            const int count = item.isCallback ? 1 : 2;
            for (int k = 0; k < count; ++k) {
                const double t = times[k];
                if (forward ? (t > from && t < next) : (t < from && t > next)) next = t;
            }
        }
        r.easedTime = next;
        if (!Step(r, from, next, false, fire)) return false;
        from = next;
    }
    r.easedTime = to;
    return true;
}

bool TweenManager::ChildDiffers(const TweenRecord& c, double raw, double length) const {
    const bool wantComplete = std::isfinite(length) && raw >= length;
    if (c.complete != wantComplete) return true;
    if (wantComplete) return false;
    return c.FullPosition() != std::clamp(raw, 0.0, length);
}

bool TweenManager::Step(TweenRecord& r, double from, double to, bool instant, bool fire) {
    const uint64_t serial = r.serial;
    const uint32_t move = r.gotoSerial;
    const auto ok = [&] { return r.alive && r.serial == serial && r.gotoSerial == move; };
    const bool forward = instant || to > from;
    const size_t n = r.items.size();
    for (size_t k = 0; k < n; ++k) {
        const SequenceItem& item = r.items[forward ? k : n - 1 - k];
        if (item.isCallback) {
            const bool hit = instant   ? item.at == to
                             : forward ? (item.at > from && item.at <= to)
                                       : (item.at >= to && item.at < from);
            if (hit && fire && item.callback) {
                {
                    CallScope scope(*this);
                    item.callback();
                }
                if (!ok()) return false;
            }
            continue;
        }
        TweenRecord& c = At(item.child);
        if (!c.alive || TargetLost(c)) continue;  // a nested tween whose object is gone stays still
        const double raw = to - item.at;
        if (!c.started) {
            if (!fire || raw < 0) continue;
        } else if (!ChildDiffers(c, raw, item.length)) {
            continue;
        }
        Goto(c, raw, fire);
        if (!ok()) return false;
    }
    return true;
}

bool TweenManager::RewindChildren(TweenRecord& r) {
    const uint64_t serial = r.serial;
    const uint32_t move = r.gotoSerial;
    for (size_t k = r.items.size(); k-- > 0;) {
        const SequenceItem& item = r.items[k];
        if (item.isCallback) continue;
        TweenRecord& c = At(item.child);
        if (!c.alive || !c.started || TargetLost(c)) continue;
        Goto(c, -1.0, false);
        if (!(r.alive && r.serial == serial && r.gotoSerial == move)) return false;
    }
    return true;
}

bool TweenManager::FinishChildren(TweenRecord& r) {
    const uint64_t serial = r.serial;
    const uint32_t move = r.gotoSerial;
    for (const SequenceItem& item : r.items) {
        if (item.isCallback || !std::isfinite(item.length)) continue;
        TweenRecord& c = At(item.child);
        if (!c.alive || !c.started || TargetLost(c)) continue;
        Goto(c, item.length, false);
        if (!(r.alive && r.serial == serial && r.gotoSerial == move)) return false;
    }
    return true;
}

double TweenManager::FiniteEnd(const TweenRecord& r) const {
    double end = 0;
    for (const SequenceItem& item : r.items) {
        if (!std::isfinite(item.at)) continue;
        const double itemEnd = item.at + item.length;
        end = std::max(end, std::isfinite(itemEnd) ? itemEnd : item.at);
    }
    return end;
}

}  // namespace engine
