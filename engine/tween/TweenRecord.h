#pragma once

// Internal to the tween module: the pooled state behind a tween handle.

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine::detail {

/// What a tween of values animates, and so how its numbers are read and written.
enum class ValueKind : uint8_t {
    None,  // a sequence
    Float,
    Int,  // rounded half to even when written
    Vector2,
    Vector3,
    Color,
    ColorAlpha,  // a colour accessor, only the alpha moves
    Quaternion,  // spherical interpolation between two rotations
    Euler,       // a rotation accessor driven through Euler angles, the shorter way per axis
    Punch,       // a Vector3 accessor swinging about its start
    Shake,       // a Vector3 accessor shaken about its start
};

/// Getter and setter of one value type.
template <typename T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

using AnyAccessor = std::variant<std::monostate, Accessor<float>, Accessor<int>, Accessor<Vector2>,
                                 Accessor<Vector3>, Accessor<Color>, Accessor<Quaternion>>;

/// Values travel through the pool as up to four doubles.
inline void Pack(float v, double* out) {
    out[0] = v;
}
inline void Pack(int v, double* out) {
    out[0] = v;
}
inline void Pack(const Vector2& v, double* out) {
    out[0] = v.x, out[1] = v.y;
}
inline void Pack(const Vector3& v, double* out) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}
inline void Pack(const Color& v, double* out) {
    out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
}
inline void Pack(const Quaternion& v, double* out) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
}

/// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;       // seconds into the sequence
    double length = 0;   // seconds (a callback has none); may be +infinity
    uint32_t child = 0;  // pool index of the nested tween
    bool isCallback = false;
    TweenCallback callback;
};

/// The pooled state of one tween or sequence. Lives at a fixed address for as long as the pool
/// does; a handle names it by index and `serial`, which changes each time the slot is reused.
struct TweenRecord {
    // Identity and life.
    uint64_t serial = 0;  // 0 while the slot is free
    uint32_t index = 0;   // own pool index
    bool isSequence = false;
    bool alive = false;
    bool nested = false;      // inside a sequence, which drives it
    uint32_t parent = 0;      // pool index of that sequence
    uint8_t firing = 0;       // bit per Hook whose callback is running
    uint32_t gotoSerial = 0;  // bumped on every move, so an outer move sees it was overtaken

    // Playback.
    bool playing = true;
    bool started = false;  // OnStart fired, start values read
    bool complete = false;
    bool completeFired = false;  // OnComplete ran for the current completion
    bool delayComplete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool startupDone = false;  // start and change computed (From() does it early)
    bool fresh = true;         // sequences: the next move includes time 0 of the loop
    double delay = 0;
    double elapsedDelay = 0;
    double duration = 0;  // one loop, seconds
    int loops = 1;        // -1: forever
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    double position = 0;  // seconds into the current loop
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershootOrAmplitude;
    float period = kDefaultEasePeriod;

    // Lookup.
    Ref<Object> target;  // set by SetTarget
    Ref<Object> guard;   // the object a shortcut writes to
    bool hasIntId = false;
    int intId = 0;
    std::string stringId;

    // Callbacks.
    TweenCallback onStart, onUpdate, onComplete, onKill, onStepComplete;

    // Tweens of values.
    ValueKind kind = ValueKind::None;
    AnyAccessor access;
    double given[4] = {};       // the end as given (or the punch / shake strength)
    double startValue[4] = {};  // read when the tween starts (From() sets it early)
    double endValue[4] = {};    // the end it runs to (a quaternion tween keeps its rotation here)
    int vibrato = 10;           // punch and shake: swings
    float shape = 1;            // punch: elasticity; shake: randomness in degrees
    bool fadeOut = true;        // shake
    uint32_t seed = 0;          // shake

    // Sequences.
    std::vector<SequenceItem> items;
    double lastInsert = 0;  // where the last added tween went (Join puts the next one there)
    double easedTime = 0;   // timeline time the children were last moved to

    /// The callback stored for `hook`.
    TweenCallback& Callback(TweenHook hook);
    /// Played seconds including loops (the full length once complete).
    double FullPosition() const;
    /// Length of all loops in seconds (infinity for infinite loops or an infinite timeline).
    double FullDuration() const;
};

}  // namespace engine::detail
