/*
 * Values reach the label by two paths. Awake writes the stored one without animation; later ones
 * arrive through MoneyManager::moneyTextHook and go to money, which writes and pops. OnDestroy
 * unplugs the hook.
 */
#include "game/ui/hud/MoneyText.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/ui/hud/HudText.h"

PC_REGISTER_COMPONENT(MoneyText)

namespace {
constexpr float kPopScale = 1.15f;
}  // namespace

void MoneyText::Reflect(engine::Visitor& v) {
    v.Field("text", text);
}

void MoneyText::Show(int value) {
    if (engine::Text* label = text.get()) label->text(hud::FormatCount(value));
}

void MoneyText::money(int value) {
    Show(value);
    engine::Text* label = text.get();
    // A pop lasts 0.05 + 0.2 = 0.25 s; a value arriving sooner restarts it.
    hud::Pop(label ? label->transform() : nullptr, textSequence, kPopScale);
}

void MoneyText::Awake() {
    instance = this;
    Show(engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::money));
    if (engine::Transform* up = transform()->parent()) parent_ = up->GetComponent<engine::RectTransform>();
    MoneyManager::moneyTextHook.Set(this, [this](int value) { money(value); });
}

void MoneyText::OnDisable() {
    engine::Text* label = text.get();
    hud::StopPop(label ? label->transform() : nullptr, textSequence);
}

void MoneyText::OnDestroy() {
    MoneyManager::moneyTextHook.Clear(this);
    // Clears only its own entry, so a counter that woke later and took over stays registered.
    if (instance.get() == this) instance.reset();
}
