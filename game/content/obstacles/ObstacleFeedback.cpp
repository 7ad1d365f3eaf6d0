/*
 * Gives obstacles one place to request haptics, camera effects, score changes and malus text. Each
 * function looks up its manager or the main camera at the time of the call and does nothing when
 * there is none, so callers need no checks and one absent manager doesn't hold back the other
 * effects. No state is kept between calls.
 */
#include "game/content/obstacles/ObstacleFeedback.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/camera/CameraController.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/flow/managers/ScoreManager.h"

namespace obstacle_feedback {

namespace {
const engine::Color kMalusColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kTextDuration = 1.0f;
constexpr float kTextDelay = 0.0f;
constexpr float kTextSpeed = 1.0f;
}  // namespace

void MediumImpact(int priority, float requestWait) {
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->MediumImpact(priority, requestWait);
}

void HeavyImpact(int priority, float requestWait) {
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->HeavyImpact(priority, requestWait);
}

void Shake(float duration, float amplitude, float frequence, float smoothTime) {
    if (CameraController* camera = CameraController::main.get())
        camera->Shake(duration, amplitude, frequence, smoothTime);
}

void StopTracking() {
    // The cast gives the null a definite pointer type, which settles the choice if Track is
    // overloaded.
    if (CameraController* camera = CameraController::main.get())
        camera->Track(static_cast<engine::Transform*>(nullptr));
}

// Takes a signed change: a blade with malus 10 passes -10.
void AddScore(int score) {
    if (ScoreManager* manager = ScoreManager::instance.get()) manager->AddScore(score);
}

// Here malus is the positive loss, since the format adds the minus sign: 10 shows as "-10", while
// -10 would show as "--10".
void SpawnMalusText(int malus, const engine::Vector3& position) {
    TextManager* texts = TextManager::instance.get();
    if (!texts) return;
    const engine::Vector3 scale{TextManager::kDefaultScale, TextManager::kDefaultScale,
                                TextManager::kDefaultScale};
    texts->SpawnText(engine::Fmt("-{}", malus), kMalusColor, position, scale, engine::Vector3::zero,
                     kTextDuration, kTextDelay, kTextSpeed, false);
}

// Passes no position or scale, leaving placement to TextManager; colour and timing match the
// overload above.
void SpawnMalusText(int malus) {
    if (TextManager* texts = TextManager::instance.get())
        texts->SpawnText(engine::Fmt("-{}", malus), kMalusColor, kTextDuration, kTextDelay, kTextSpeed,
                         false);
}

}  // namespace obstacle_feedback
