/*
 * Turns a trigger call into one key on the counter, then shrinks the key and destroys its object.
 */
#include "game/content/ending/KeyPickup.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/content/ending/EndingKeysManager.h"

PC_REGISTER_COMPONENT(KeyPickup)
PC_REGISTER_METHOD(KeyPickup, "AddKey", &KeyPickup::AddKey)

void KeyPickup::Reflect(engine::Visitor& v) {
    v.Field("shrinkDuration", shrinkDuration);
    v.Field("picked", picked);
}

void KeyPickup::AddKey() {
    if (picked) return;
    // Set before the tween starts, since the trigger can fire again while the key is still
    // shrinking.
    picked = true;
    if (EndingKeysManager* keys = EndingKeysManager::instance.get()) keys->AddKey();
    // The callback runs later, so it holds a reference it can check instead of a raw pointer to an
    // object that may be gone.
    engine::Ref<engine::GameObject> self(gameObject());
    engine::TweenScale(transform(), 0.0f, shrinkDuration).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (engine::GameObject* object = self.get()) engine::Object::Destroy(object);
    });
}
