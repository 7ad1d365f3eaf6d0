/*
 * Keeps the multiplier of the ending, shows it on a label and lends it to the score. Ending resets
 * it to 1 on start, and cut boxes then overwrite it through the shared instance. ScoreManager
 * reads it through a hook that lives from Awake to OnDestroy.
 */
#include "game/content/ending/EndingMultiplicatorManager.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ending/CounterPulse.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"

PC_REGISTER_COMPONENT(EndingMultiplicatorManager)

void EndingMultiplicatorManager::Reflect(engine::Visitor& v) {
    v.Field("text", text);
    v.Field("_multiplicatorValue", _multiplicatorValue);
}

// The last value set wins, with no comparison to the earlier one: 2 followed by 3 leaves 3, and 3
// followed by 2 leaves 2.
void EndingMultiplicatorManager::multiplicator(float value) {
    SetText(value);
    engine::Text* label = text.get();
    endingcounter::Pulse(label ? label->transform() : nullptr, textSequence);
    _multiplicatorValue = value;
}

void EndingMultiplicatorManager::SetText(float value) {
    if (engine::Text* label = text.get()) label->text(endingcounter::MultiplierText(value));
}

void EndingMultiplicatorManager::Awake() {
    instance = this;
    SetText(1.0f);
    if (engine::Transform* up = transform()->parent()) parent = up->GetComponent<engine::RectTransform>();
    // The hook reads the value at the time it is called, so boxes cut later still count. It
    // captures this object's raw pointer, which is why OnDestroy must clear it.
    ScoreManager::endingMultiplicatorHook.Set(this, [this] { return multiplicatorValue(); });
    SubscribeToMenu();
}

void EndingMultiplicatorManager::Start() {
    SubscribeToMenu();
}

// Runs on wake and again on start; once subscribed, it returns early and the listener is added a
// single time.
void EndingMultiplicatorManager::SubscribeToMenu() {
    if (subscribedTo_) return;
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return;
    menu->onMenuChange.Add(this, &EndingMultiplicatorManager::OnMenuChange);
    subscribedTo_ = menu;
}

void EndingMultiplicatorManager::OnMenuChange(Menu current, Menu old) {
    engine::Text* label = text.get();
    endingcounter::OnMenuChange(label ? label->transform() : nullptr, current, old);
}

void EndingMultiplicatorManager::OnDisable() {
    engine::Text* label = text.get();
    endingcounter::Stop(label ? label->transform() : nullptr, textSequence);
}

void EndingMultiplicatorManager::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.RemoveAll(this);
    subscribedTo_.reset();
    ScoreManager::endingMultiplicatorHook.Clear(this);
    if (instance.get() == this) instance.reset();
}
