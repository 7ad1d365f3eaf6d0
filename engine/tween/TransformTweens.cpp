/*
 * Builds tweens that read and write one property of a Transform. Each public function fixes the
 * getter and setter at compile time and picks a value kind; Shortcut then has the manager make a
 * record around them, the end value is packed into the record's `given`, and the caller gets a
 * handle. Failure travels as a null record, which comes out as an empty handle. Punches and shakes
 * follow the same path but also set shape fields on the record before it is turned into a handle.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

using detail::Accessor;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

// A tween of `kind` on `transform`, guarded by it; null without a transform or an engine.
template <typename T>
TweenRecord* Shortcut(const char* name, Transform* transform, ValueKind kind, std::function<T()> getter,
                      std::function<void(T)> setter, float duration) {
    if (!transform) {
        // The shortcut's name is also the log key, so TweenMove and TweenMoveX are reported
        // separately, while the missing-engine error below shares one key among all shortcuts.
        Debug::LogOnce(LogLevel::Error, name, Fmt("TWEEN: {} on a missing transform", name));
        return nullptr;
    }
    TweenManager* m = TweenManager::instance();
    if (!m) {
        Debug::LogOnce(LogLevel::Error, "tween.noengine", "TWEEN: no engine is running; no tween is made");
        return nullptr;
    }
    TweenRecord& r = m->NewTweener(kind, Accessor<T>{std::move(getter), std::move(setter)}, duration);
    // The getter and setter hold the bare transform pointer, so the guard is what ties the tween's
    // life to the object they touch; without it they could run on a destroyed transform. The
    // target is what a kill or complete by object matches.
    r.target = Ref<Object>(transform);
    r.guard = Ref<Object>(transform);
    return &r;
}

// Stores the end value and trades the record for a handle. A null record passes straight through
// as an empty handle, so callers that set nothing else on the record need no check of their own.
template <typename T>
Tween Finish(TweenRecord* r, const T& end) {
    if (!r) return {};
    detail::Pack(end, r->given);
    return TweenManager::current()->HandleOf(*r);
}

// One axis of a Vector3 property, read and written through the transform.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&), int Axis>
Tween AxisTween(const char* name, Transform* t, float end, float duration) {
    return Finish(Shortcut<float>(
                      name, t, ValueKind::Float, [t] { return (t->*Get)()[Axis]; },
                      [t](float v) {
                          // The whole vector is read afresh at each write and only one component
                          // replaced, so tweens of different axes can run together: with the
                          // property at (3, 1, 0), writing 4 to axis 0 gives (4, 1, 0) and keeps
                          // whatever another tween last put in the second.
                          Vector3 p = (t->*Get)();
                          p[Axis] = v;
                          (t->*Set)(p);
                      },
                      duration),
                  end);
}

// Callers name the same member twice because getter and setter are overloads; the two parameter
// types select the right one. The kind is left open since punches and shakes also drive a Vector3
// but store a punch or a strength in `given` rather than an end value.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&)>
TweenRecord* VectorRecord(const char* name, Transform* t, float duration, ValueKind kind) {
    return Shortcut<Vector3>(
        name, t, kind, [t] { return (t->*Get)(); }, [t](Vector3 v) { (t->*Set)(v); }, duration);
}

template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&)>
Tween VectorTween(const char* name, Transform* t, const Vector3& end, float duration) {
    return Finish(VectorRecord<Get, Set>(name, t, duration, ValueKind::Vector3), end);
}

// The property is a Quaternion but its end may be Euler angles, so the end arrives already packed
// instead of going through Finish. `end` must point to at least four doubles, and `kind` must
// match what was packed into them.
template <Quaternion (Transform::*Get)() const, void (Transform::*Set)(const Quaternion&)>
Tween RotationTween(const char* name, Transform* t, const double* end, float duration, ValueKind kind) {
    TweenRecord* r = Shortcut<Quaternion>(
        name, t, kind, [t] { return (t->*Get)(); }, [t](Quaternion q) { (t->*Set)(q); }, duration);
    if (!r) return {};
    std::copy(end, end + 4, r->given);
    return TweenManager::current()->HandleOf(*r);
}

// Shared by position and scale; `scale` picks the property at run time because the accessors are
// template arguments.
Tween Punch(const char* name, Transform* t, bool scale, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
    TweenRecord* r = scale ? VectorRecord<&Transform::localScale, &Transform::localScale>(name, t, duration,
                                                                                          ValueKind::Punch)
                           : VectorRecord<&Transform::localPosition, &Transform::localPosition>(
                                 name, t, duration, ValueKind::Punch);
    if (r) {
        // Out-of-range settings are pulled in, not refused: a vibrato of 0 becomes 1 and an
        // elasticity of 1.5 becomes 1.
        r->vibrato = std::max(1, vibrato);
        r->shape = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return Finish(r, punch);
}

}  // namespace

Tween TweenMove(Transform* t, const Vector3& end, float duration) {
    return VectorTween<&Transform::position, &Transform::position>("TweenMove", t, end, duration);
}
Tween TweenMoveX(Transform* t, float end, float duration) {
    return AxisTween<&Transform::position, &Transform::position, 0>("TweenMoveX", t, end, duration);
}
Tween TweenMoveY(Transform* t, float end, float duration) {
    return AxisTween<&Transform::position, &Transform::position, 1>("TweenMoveY", t, end, duration);
}
Tween TweenMoveZ(Transform* t, float end, float duration) {
    return AxisTween<&Transform::position, &Transform::position, 2>("TweenMoveZ", t, end, duration);
}

// The end is in the parent's space, so it travels with a moving parent, whereas TweenMove's end
// stays put in the world.
Tween TweenLocalMove(Transform* t, const Vector3& end, float duration) {
    return VectorTween<&Transform::localPosition, &Transform::localPosition>("TweenLocalMove", t, end,
                                                                             duration);
}
Tween TweenLocalMoveX(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::localPosition, 0>("TweenLocalMoveX", t, end,
                                                                              duration);
}
Tween TweenLocalMoveY(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::localPosition, 1>("TweenLocalMoveY", t, end,
                                                                              duration);
}
Tween TweenLocalMoveZ(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::localPosition, 2>("TweenLocalMoveZ", t, end,
                                                                              duration);
}

Tween TweenScale(Transform* t, const Vector3& end, float duration) {
    return VectorTween<&Transform::localScale, &Transform::localScale>("TweenScale", t, end, duration);
}
// Runs as one Vector3 tween that writes all three axes, so a TweenScaleX on the same transform at
// the same time would compete with it for x.
Tween TweenScale(Transform* t, float end, float duration) {
    return TweenScale(t, Vector3{end, end, end}, duration);
}
Tween TweenScaleX(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localScale, &Transform::localScale, 0>("TweenScaleX", t, end, duration);
}
Tween TweenScaleY(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localScale, &Transform::localScale, 1>("TweenScaleY", t, end, duration);
}
Tween TweenScaleZ(Transform* t, float end, float duration) {
    return AxisTween<&Transform::localScale, &Transform::localScale, 2>("TweenScaleZ", t, end, duration);
}

Tween TweenRotate(Transform* t, const Vector3& end, float duration) {
    // Zeroed because RotationTween copies four doubles while a Vector3 supplies only three. The
    // angles stay in degrees, since a quaternion could not tell a relative turn of 360 from one of
    // 0.
    double packed[4] = {};
    detail::Pack(end, packed);
    return RotationTween<&Transform::rotation, &Transform::rotation>("TweenRotate", t, packed, duration,
                                                                     ValueKind::Euler);
}
Tween TweenLocalRotate(Transform* t, const Vector3& end, float duration) {
    double packed[4] = {};
    detail::Pack(end, packed);
    return RotationTween<&Transform::localRotation, &Transform::localRotation>("TweenLocalRotate", t, packed,
                                                                               duration, ValueKind::Euler);
}
Tween TweenRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    double packed[4] = {};
    detail::Pack(end, packed);
    return RotationTween<&Transform::rotation, &Transform::rotation>("TweenRotateQuaternion", t, packed,
                                                                     duration, ValueKind::Quaternion);
}
Tween TweenLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    double packed[4] = {};
    detail::Pack(end, packed);
    return RotationTween<&Transform::localRotation, &Transform::localRotation>(
        "TweenLocalRotateQuaternion", t, packed, duration, ValueKind::Quaternion);
}

// The flag selects the local position, so `punch` is an offset along the parent's axes, not the
// world's.
Tween TweenPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch("TweenPunchPosition", t, false, punch, duration, vibrato, elasticity);
}
Tween TweenPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch("TweenPunchScale", t, true, punch, duration, vibrato, elasticity);
}

// Spreads the strength evenly, 0.5 becoming (0.5, 0.5, 0.5); the Vector3 argument then selects the
// overload below.
Tween TweenShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return TweenShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                              fadeOut);
}
Tween TweenShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    TweenRecord* r = VectorRecord<&Transform::localPosition, &Transform::localPosition>(
        "TweenShakePosition", t, duration, ValueKind::Shake);
    if (r) {
        r->vibrato = std::max(1, vibrato);
        // `shape` holds degrees here, where a punch keeps its 0 to 1 elasticity in the same field;
        // a randomness of 270 is cut to 180.
        r->shape = std::clamp(randomness, 0.0f, 180.0f);
        r->fadeOut = fadeOut;
        // Asked for only once a record exists, so a failed call requests no seed.
        r->seed = TweenManager::current()->NextShakeSeed();
    }
    return Finish(r, strength);
}

// Tweens made in this file are filed under the Transform itself, so that is the object to pass to
// reach them.
int KillTweens(Object* target, bool complete) {
    return Tweens::Kill(target, complete);
}
int CompleteTweens(Object* target) {
    return Tweens::Complete(target);
}

}  // namespace engine
