#pragma once

#include "engine/math/Vector3.h"

/// The feedback every obstacle gives: haptics, camera, score and the floating text of the loss.
/// Each call does nothing when its manager is absent from the scene.
namespace obstacle_feedback {

/// Medium haptic impact.
void MediumImpact(int priority, float requestWait);
/// Heavy haptic impact.
void HeavyImpact(int priority, float requestWait);
/// Shakes the main camera.
void Shake(float duration, float amplitude, float frequence, float smoothTime);
/// Makes the main camera stop following anything.
void StopTracking();
/// Adds to the score (negative takes away).
void AddScore(int score);
/// "-malus" in red at `position` (world space), scale 0.4, no rotation, held 1 s.
void SpawnMalusText(int malus, const engine::Vector3& position);
/// "-malus" in red at the head of the main strip, held 1 s.
void SpawnMalusText(int malus);

}  // namespace obstacle_feedback
