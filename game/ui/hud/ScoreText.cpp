/*
 * Shows the score behind an icon. Awake writes the stored score without animation, then plugs
 * score into ScoreManager::scoreTextHook, so that later values are written with a pop. OnDisable
 * puts the label back to rest and OnDestroy unplugs the hook.
 */
#include "game/ui/hud/ScoreText.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/ui/hud/HudText.h"

#include <string>

PC_REGISTER_COMPONENT(ScoreText)

namespace {
constexpr float kPopScale = 1.3f;
}  // namespace

void ScoreText::Reflect(engine::Visitor& v) {
    v.Field("text", text);
}

void ScoreText::Show(int value) {
    // The icon is added here so that stored and new scores both carry it: 1234 reads as the icon,
    // then 1 234.
    if (engine::Text* label = text.get()) label->text(std::string(kScoreIcon) + hud::FormatCount(value));
}

void ScoreText::score(int value) {
    Show(value);
    engine::Text* label = text.get();
    hud::Pop(label ? label->transform() : nullptr, textSequence, kPopScale);
}

void ScoreText::Awake() {
    instance = this;
    Show(engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::score));
    if (engine::Transform* up = transform()->parent()) parent_ = up->GetComponent<engine::RectTransform>();
    ScoreManager::scoreTextHook.Set(this, [this](int value) { score(value); });
}

void ScoreText::OnDisable() {
    engine::Text* label = text.get();
    hud::StopPop(label ? label->transform() : nullptr, textSequence);
}

void ScoreText::OnDestroy() {
    ScoreManager::scoreTextHook.Clear(this);
    // Another counter may hold the entry by now; that one is left in place.
    if (instance.get() == this) instance.reset();
}
