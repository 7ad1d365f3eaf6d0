/*
 * Counts cubes knocked out of a wall and ends with a burst. A blade trigger calls
 * RevealCube::Detach, which frees and launches the cube and then reports to Reveal::CubeDetached;
 * that asks for the feedback and, past the threshold, calls DetachAllCubes. The burst calls Detach
 * on the listed cubes, so control re-enters CubeDetached, and the flags isDetached and
 * allCubeDetached keep this from repeating. The size of revealCubes sets both the threshold and
 * the pitch range.
 */
#include "game/slicing/Reveal.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/paper/strip/Paper.h"
#include "game/slicing/PaperBlade.h"

#include <string>

PC_REGISTER_COMPONENT(Reveal)
PC_REGISTER_COMPONENT(RevealCube)

void Reveal::Reflect(engine::Visitor& v) {
    v.Field("revealCubesHolder", revealCubesHolder);
    v.Field("baseCubesHolder", baseCubesHolder);
    v.Field("revealCubePrefab", revealCubePrefab);
    v.Field("baseCubePrefab", baseCubePrefab);
    v.Field("revealThickness", revealThickness);
    v.Field("baseThickness", baseThickness);
    v.Field("rateToDetachAllCube", rateToDetachAllCube);
    v.Field("score", score);
    v.Field("offset", offset);
    v.Field("sound", sound);
    v.Field("minPitch", minPitch);
    v.Field("maxPitch", maxPitch);
    v.Field("pitchRandomness", pitchRandomness);
    v.Field("haptic", haptic);
    v.Field("maxSoundFrequency", maxSoundFrequency);
    v.Field("maxHapticFrequency", maxHapticFrequency);
    v.Field("revealCubes", revealCubes);
    v.Field("detachedCount", detachedCount);
    v.Field("allCubeDetached", allCubeDetached);
    v.Field("lastSoundTime", lastSoundTime);
    v.Field("lastHapticTime", lastHapticTime);
}

void Reveal::Awake() {
    // A list that is already filled is kept; its cubes without a wall look for one in
    // RevealCube::Start.
    if (!revealCubes.empty()) return;
    engine::Transform* holder = revealCubesHolder.get();
    if (!holder) return;
    for (RevealCube* cube : holder->gameObject()->GetComponentsInChildren<RevealCube>(true)) {
        revealCubes.emplace_back(cube);
        if (!cube->reveal) cube->reveal = this;
    }
}

float Reveal::CurrentPitch() const {
    return MyLib::MyLerp(0.0f, static_cast<float>(revealCubes.size()), minPitch, maxPitch,
                         static_cast<float>(detachedCount));
}

void Reveal::CubeDetached() {
    // Counted before the sound, so the pitch includes this cube; cubes of the burst are counted
    // too but return below without feedback.
    detachedCount += 1;
    if (allCubeDetached) return;
    PlaySound();
    PlayHaptic();
    // The comparison is strict: with 10 cubes and a rate of 0.8 the ninth detach starts the burst,
    // not the eighth.
    if (rateToDetachAllCube * static_cast<float>(revealCubes.size()) < static_cast<float>(detachedCount))
        DetachAllCubes();
}

void Reveal::PlaySound() {
    const float now = engine::Time::time;
    // A request that comes too soon is dropped, not queued; at 40 per second the gap must exceed
    // 0.025 s.
    if (!(now - lastSoundTime > 1.0f / maxSoundFrequency)) return;
    const float p = CurrentPitch();
    // With p = 2 and a randomness of 0.05 the range is 1.9 to 2.1.
    lastSoundPitch = engine::Random::Range(p - p * pitchRandomness, p + p * pitchRandomness);
    if (SoundManager* manager = SoundManager::instance.get())
        manager->PlaySound(sound.get(), transform()->position(), 1.0f, lastSoundPitch);
    playedSounds += 1;
    lastSoundTime = now;
}

void Reveal::PlayHaptic() {
    const float now = engine::Time::time;
    if (!(now - lastHapticTime > 1.0f / maxHapticFrequency)) return;
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->Vibrate(haptic, 10, 0.0f);
    playedHaptics += 1;
    lastHapticTime = now;
}

void Reveal::DetachAllCubes() {
    // Set before the loop, so the CubeDetached calls it causes cannot start another burst and pay
    // the score again.
    allCubeDetached = true;
    // A copy: detaching re-parents the cubes.
    const std::vector<engine::Ref<RevealCube>> cubes = revealCubes;
    for (const auto& ref : cubes)
        if (RevealCube* cube = ref.get()) cube->Detach();
    if (ScoreManager* manager = ScoreManager::instance.get()) manager->AddScore(score);
    if (TextManager* texts = TextManager::instance.get())
        texts->SpawnText(engine::Fmt("+{}", score), engine::Color(1, 1, 1, 1),
                         transform()->position() + offset, engine::Vector3::one * 0.6f, 1.0f, 0.0f, 1.0f,
                         true);
    Paper* paper = Paper::main.get();
    // The wall rises from nine sections up; with no main paper it stays.
    if (paper && paper->paperSections.size() > 8) Rise();
}

void Reveal::Rise() {
    engine::Transform* t = transform();
    // The target height is read at the call, before the delay. Detached cubes have left the wall's
    // hierarchy and do not rise with it.
    engine::TweenMoveY(t, t->position().y + 2.5f, 0.5f).SetDelay(0.1f).SetEase(engine::Ease::OutBack);
}

void RevealCube::Reflect(engine::Visitor& v) {
    v.Field("reveal", reveal);
    v.Field("rb", rb);
    v.Field("force", force);
    v.Field("torque", torque);
    v.Field("isDetached", isDetached);
    v.Field("initRigidbodyInterpolation", initRigidbodyInterpolation);
}

void RevealCube::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!reveal) reveal = GetComponentInParent<Reveal>();
    if (engine::Rigidbody* body = rb.get()) {
        // Saved here and switched off while the cube sits in the wall; Detach puts it back.
        initRigidbodyInterpolation = body->interpolation();
        body->interpolation(engine::RigidbodyInterpolation::None);
    }
}

void RevealCube::OnTriggerEnter(engine::Collider* other) {
    if (isDetached || !other) return;
    if (!other->GetComponent<PaperBlade>()) return;
    Detach();
}

void RevealCube::Detach() {
    // Marked first: the wall's count may start the final burst, which detaches every cube,
    // this one included, and must not detach it a second time.
    if (isDetached) return;
    isDetached = true;
    Reveal* wall = reveal.get();
    if (wall) transform()->SetParent(wall->transform()->parent(), true);
    if (engine::Rigidbody* body = rb.get()) {
        body->interpolation(initRigidbodyInterpolation);
        // Must come before the forces, as a kinematic body does not respond to them.
        body->isKinematic(false);
        body->AddForce(force, engine::ForceMode::VelocityChange);
        body->AddTorque(torque, engine::ForceMode::VelocityChange);
    }
    // Reported last, so this cube is already free and launched if the count starts the burst.
    if (wall) wall->CubeDetached();
}
