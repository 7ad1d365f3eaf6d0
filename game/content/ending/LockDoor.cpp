/*
 * Opens a door when enough keys have been collected, and ends the level when a shut door is passed
 * during the ending. TryToOpen reads the key counter, Open switches the colliders and plays the
 * animation, and PassOver looks at the flag that Open sets.
 */
#include "game/content/ending/LockDoor.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/content/ending/EndingKeysManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(LockDoor)
PC_REGISTER_METHOD(LockDoor, "TryToOpen", &LockDoor::TryToOpen)
PC_REGISTER_METHOD(LockDoor, "Open", &LockDoor::Open)
PC_REGISTER_METHOD(LockDoor, "PassOver", &LockDoor::PassOver)

namespace {
constexpr float kLockSeconds = 0.25f;
constexpr float kSlideSeconds = 0.5f;
// Used with both signs: the top part goes to local height 3 and the bottom part to -3.
constexpr float kSlideHeight = 3.0f;
}  // namespace

void LockDoor::Reflect(engine::Visitor& v) {
    v.Field("lockPart", lockPart);
    v.Field("topPart", topPart);
    v.Field("bottomPart", bottomPart);
    v.Field("keysText", keysText);
    v.Field("collidersToEnable", collidersToEnable);
    v.Field("openend", openend);
}

// The listed colliders stay off until Open turns them on.
void LockDoor::Start() {
    for (const auto& collider : collidersToEnable)
        if (engine::Collider* c = collider.get()) c->enabled(false);
}

void LockDoor::OnDestroy() {
    openSequence.Kill();
}

void LockDoor::TryToOpen() {
    const EndingKeysManager* keys = EndingKeysManager::instance.get();
    // With a maximum of 3, two keys leave the door shut and three open it; a maximum of 0 opens it
    // at once. Without a counter it stays shut.
    if (keys && keys->keyCount() >= keys->maxKeyCount()) Open();
}

void LockDoor::Open() {
    if (EndingKeysManager* keys = EndingKeysManager::instance.get()) keys->HideText();
    if (Sliceable* sliceable = GetComponentInParent<Sliceable>(true)) sliceable->enabled(false);
    for (const auto& collider : collidersToEnable)
        if (engine::Collider* c = collider.get()) c->enabled(true);

    // Ends a sequence left from an earlier call, so two animations don't move the same parts.
    openSequence.Kill();
    openSequence = engine::Tweens::Sequence();
    if (engine::Transform* lock = lockPart.get())
        openSequence.Append(engine::TweenLocalRotate(lock, engine::Vector3(0, 0, 180), kLockSeconds)
                                .SetEase(engine::Ease::OutQuad));
    else
        openSequence.AppendInterval(kLockSeconds);
    if (engine::Transform* top = topPart.get())
        openSequence.Append(
            engine::TweenLocalMoveY(top, kSlideHeight, kSlideSeconds).SetEase(engine::Ease::OutQuad));
    if (engine::Transform* bottom = bottomPart.get())
        openSequence.Join(
            engine::TweenLocalMoveY(bottom, -kSlideHeight, kSlideSeconds).SetEase(engine::Ease::OutQuad));
    openSequence.SetTarget(this);
    // Set as the animation begins, not when it ends, so PassOver already treats a door that is
    // still sliding as open.
    openend = true;
}

void LockDoor::PassOver() {
    if (openend) return;
    MenuManager* menu = MenuManager::instance.get();
    if (menu && menu->currentMenu() == Menu::Ending) menu->SetMenu(Menu::GameWon);
}
