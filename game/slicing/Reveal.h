#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "services/haptics/Vibration.h"

#include <vector>

namespace engine {
class Collider;
class Prefab;
class Rigidbody;
class Transform;
class Visitor;
}  // namespace engine
class RevealCube;
struct SoundEffect;

/// A wall of small cubes that fly off one by one as the blade sweeps through them, and all at
/// once past a share of them, paying out score.
class Reveal : public engine::GameBehaviour {
    PC_COMPONENT(Reveal)
public:
    engine::Ref<engine::Transform> revealCubesHolder;
    engine::Ref<engine::Transform> baseCubesHolder;
    engine::Asset<engine::Prefab> revealCubePrefab;
    engine::Asset<engine::Prefab> baseCubePrefab;
    float revealThickness = 0.1f;
    float baseThickness = 0.1f;
    /// Share of cubes after which all the others detach.
    float rateToDetachAllCube = 0.8f;
    /// Score of the final burst.
    int score = 10;
    /// Score text position relative to the wall.
    engine::Vector3 offset{0.5f, 0.5f, 1.0f};
    /// Sound of a detaching cube; none plays nothing.
    engine::Asset<SoundEffect> sound;
    /// Pitch of the first and of the last cube's sound.
    float minPitch = 0.8f;
    float maxPitch = 2.5f;
    float pitchRandomness = 0.05f;
    /// Vibration of a detaching cube.
    haptics::HapticKind haptic = haptics::HapticKind::LightImpact;
    /// Caps on detach sounds and vibrations, per second.
    float maxSoundFrequency = 40.0f;
    float maxHapticFrequency = 30.0f;
    std::vector<engine::Ref<RevealCube>> revealCubes;
    int detachedCount = 0;
    bool allCubeDetached = false;
    /// Game time of the last sound and vibration, seconds.
    float lastSoundTime = 0.0f;
    float lastHapticTime = 0.0f;
    /// Detach sounds and vibrations asked for so far (past the caps).
    int playedSounds = 0;
    int playedHaptics = 0;
    /// Pitch of the last detach sound, random spread included.
    float lastSoundPitch = 0.0f;

    void Reflect(engine::Visitor& v);
    /// Takes the cubes under revealCubesHolder when none are listed.
    void Awake() override;

    /// Counts a detached cube; past the threshold detaches all of them.
    void CubeDetached();
    /// The detach sound, at most maxSoundFrequency times a second; its pitch follows the count.
    void PlaySound();
    /// The detach vibration, at most maxHapticFrequency times a second.
    void PlayHaptic();
    /// The final burst: every cube detaches, the score is paid and the wall rises out of the way
    /// of a long strip.
    void DetachAllCubes();
    /// After 0.1 s the wall moves up 2.5 units over 0.5 s.
    void Rise();
    /// Pitch before the random spread for the current count.
    float CurrentPitch() const;
};

/// One detachable cube of a reveal wall: kinematic in the wall until the blade touches it.
class RevealCube : public engine::GameBehaviour {
    PC_COMPONENT(RevealCube)
public:
    engine::Ref<Reveal> reveal;
    engine::Ref<engine::Rigidbody> rb;
    /// Velocity and angular velocity changes on detach.
    engine::Vector3 force;
    engine::Vector3 torque;
    bool isDetached = false;
    engine::RigidbodyInterpolation initRigidbodyInterpolation = engine::RigidbodyInterpolation::None;

    void Reflect(engine::Visitor& v);
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    /// Leaves the wall and flies off; counted once by the wall.
    void Detach();
};
