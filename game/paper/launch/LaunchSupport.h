#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/camera/CameraProfile.h"

class Paper;
class PaperSection;

namespace engine {
class Transform;
}

/// What the three launchers share: the start-screen gate, the hand-over of a strip to the
/// camera and to its flight, and placing sections held by code.
namespace launch {

/// Seconds of a menu during which a hold is ignored.
constexpr float kIgnoreHoldSeconds = 1.0f;

/// The menu manager exists and shows the start screen.
bool OnStartScreen();
/// Seconds since the last completed menu change; 0 without a menu manager.
float MenuTime();
/// The finger is held (false without an input controller).
bool FingerHeld();
/// Unlocks the input until further notice.
void UnlockInput();
/// Loads `profile` (when set) into the camera rig and frames `target`.
void FrameWithCamera(const engine::Asset<CameraProfile>& profile, engine::Transform* target);
/// The camera rig frames the strip's head with its first profile again.
void CameraOnHead(Paper& paper);
/// Starts the head's flight controller.
void PlayFlight(Paper& paper);
/// Puts a section's object and body at a world pose at once, dropping any smoothing of an earlier
/// placement.
void PlaceSection(PaperSection& section, const engine::Vector3& position, const engine::Quaternion& rotation);
/// Puts a section's object at a pose in its parent's space, dropping any smoothing; its body
/// follows at the next physics step.
void PlaceSectionLocal(PaperSection& section, const engine::Vector3& localPosition,
                       const engine::Quaternion& localRotation);
/// Lays the strip's sections out straight in their parent's space: the head's front end on the
/// origin, every other section behind the one before it.
void LayStraight(Paper& paper);
/// Switches a section's body between held by code (kinematic) and simulated.
void SetHeld(PaperSection* section, bool held);

}  // namespace launch
