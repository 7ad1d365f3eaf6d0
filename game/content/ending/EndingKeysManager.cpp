/*
 * Counts the keys of a level and shows the number behind an icon. KeyPickup finds the counter
 * through the shared instance and adds to it; LockDoor compares the count with the maximum and
 * hides the counter on opening. Changes to the count run through one setter that stores, redraws
 * and pulses, while the pulse and the menu reaction themselves live in the endingcounter helpers.
 */
#include "game/content/ending/EndingKeysManager.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ending/CounterPulse.h"
#include "game/flow/managers/MenuManager.h"
#include "game/ui/MenuElement.h"

#include <string>

// The getters and setters share their names, so the casts below pick the overloads that take an
// int.
PC_REGISTER_COMPONENT(EndingKeysManager)
PC_REGISTER_METHOD(EndingKeysManager, "AddKey", &EndingKeysManager::AddKey)
PC_REGISTER_METHOD(EndingKeysManager, "HideText", &EndingKeysManager::HideText)
PC_REGISTER_METHOD(EndingKeysManager, "SetKeyCount",
                   static_cast<void (EndingKeysManager::*)(int)>(&EndingKeysManager::keyCount))
PC_REGISTER_METHOD(EndingKeysManager, "SetMaxKeyCount",
                   static_cast<void (EndingKeysManager::*)(int)>(&EndingKeysManager::maxKeyCount))

namespace {
/// A Hide delay that starts the hide at once, skipping the configured delays.
constexpr float kHideNow = -1000.0f;
}  // namespace

void EndingKeysManager::Reflect(engine::Visitor& v) {
    v.Field("text", text);
    v.Field("menuElement", menuElement);
    v.Field("_keyCount", _keyCount);
    v.Field("_maxKeyCount", _maxKeyCount);
}

// The icon is a text tag placed before the number: a count of 3 gives "<sprite=0>3".
void EndingKeysManager::ShowCount(int count) {
    if (engine::Text* label = text.get()) label->text(std::string(kKeyIcon) + std::to_string(count));
}

// The value is taken as it comes, with no clamp to zero or to the maximum.
void EndingKeysManager::keyCount(int value) {
    _keyCount = value;
    ShowCount(value);
    engine::Text* label = text.get();
    endingcounter::Pulse(label ? label->transform() : nullptr, textSequence);
}

void EndingKeysManager::maxKeyCount(int value) {
    _maxKeyCount = value;
    ShowCount(_keyCount);
}

void EndingKeysManager::AddKey() {
    keyCount(_keyCount + 1);
}

void EndingKeysManager::HideText() {
    if (MenuElement* element = menuElement.get()) element->Hide(kHideNow);
}

void EndingKeysManager::Awake() {
    instance = this;
    ShowCount(0);
    if (engine::Transform* up = transform()->parent()) parent = up->GetComponent<engine::RectTransform>();
    SubscribeToMenu();
}

void EndingKeysManager::Start() {
    SubscribeToMenu();
}

// Called from both Awake and Start, because the menu manager may wake after this counter. The
// guard keeps the second call from adding the listener twice.
void EndingKeysManager::SubscribeToMenu() {
    if (subscribedTo_) return;
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return;
    menu->onMenuChange.Add(this, &EndingKeysManager::OnMenuChange);
    subscribedTo_ = menu;
}

void EndingKeysManager::OnMenuChange(Menu current, Menu old) {
    engine::Text* label = text.get();
    endingcounter::OnMenuChange(label ? label->transform() : nullptr, current, old);
}

void EndingKeysManager::OnDisable() {
    engine::Text* label = text.get();
    endingcounter::Stop(label ? label->transform() : nullptr, textSequence);
}

void EndingKeysManager::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.RemoveAll(this);
    subscribedTo_.reset();
    // Cleared only while it still points here, so a newer counter that has taken over stays
    // registered.
    if (instance.get() == this) instance.reset();
}
