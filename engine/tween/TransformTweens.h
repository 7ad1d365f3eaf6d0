#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// Tween shortcuts for a Transform. Each targets the transform (Tweens::Kill(transform) finds
// it) and dies silently with it. A missing transform logs an error and gives an empty handle.

/// Moves the world position to `end` over `duration` seconds.
Tween TweenMove(Transform* transform, const Vector3& end, float duration);
/// Moves one world axis.
Tween TweenMoveX(Transform* transform, float end, float duration);
Tween TweenMoveY(Transform* transform, float end, float duration);
Tween TweenMoveZ(Transform* transform, float end, float duration);
/// Moves the local position (relative to the parent).
Tween TweenLocalMove(Transform* transform, const Vector3& end, float duration);
/// Moves one local axis.
Tween TweenLocalMoveX(Transform* transform, float end, float duration);
Tween TweenLocalMoveY(Transform* transform, float end, float duration);
Tween TweenLocalMoveZ(Transform* transform, float end, float duration);
/// Scales the local scale to `end`.
Tween TweenScale(Transform* transform, const Vector3& end, float duration);
/// Scales the local scale to (end, end, end).
Tween TweenScale(Transform* transform, float end, float duration);
/// Scales one local axis.
Tween TweenScaleX(Transform* transform, float end, float duration);
Tween TweenScaleY(Transform* transform, float end, float duration);
Tween TweenScaleZ(Transform* transform, float end, float duration);
/// Turns the world rotation to the Euler angles `end` (degrees), each axis the shorter way
/// round (with SetRelative, by exactly `end` degrees).
Tween TweenRotate(Transform* transform, const Vector3& end, float duration);
/// The same for the local rotation.
Tween TweenLocalRotate(Transform* transform, const Vector3& end, float duration);
/// Turns the world rotation to `end` along the shorter arc.
Tween TweenRotateQuaternion(Transform* transform, const Quaternion& end, float duration);
/// Turns the local rotation to `end` along the shorter arc.
Tween TweenLocalRotateQuaternion(Transform* transform, const Quaternion& end, float duration);
/// Punches the local position towards `punch` and back: `vibrato` swings (half waves of a sine)
/// that shrink to nothing as the tween ends; swings to the far side are scaled by `elasticity`
/// (0: only towards the punch). Ends exactly where it started.
Tween TweenPunchPosition(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
/// The same punch on the local scale.
Tween TweenPunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
/// Shakes the local position: straight runs between vibrato × duration random offsets (at least
/// two), each within `strength` of the start along a random axis, swinging to the other side
/// each time and turned away from it by up to `randomness` degrees; with `fadeOut` the offsets
/// shrink towards the end. Ends exactly where it started.
Tween TweenShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
/// The same with a strength per axis.
Tween TweenShakePosition(Transform* transform, float duration, const Vector3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);

/// Kills the tweens of `target` (a transform, a component or any object); returns how many.
int KillTweens(Object* target, bool complete = false);
/// Completes the tweens of `target`; returns how many.
int CompleteTweens(Object* target);

}  // namespace engine
