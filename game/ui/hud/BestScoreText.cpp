/*
 * Keeps the best-score label in step with the stored best and with scores reported by the score
 * manager. Awake sets the hook through which those scores arrive, Start joins the menu changes,
 * and OnDestroy undoes both.
 */
#include "game/ui/hud/BestScoreText.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/ui/hud/HudText.h"

#include <string>

PC_REGISTER_COMPONENT(BestScoreText)

namespace {
int StoredBest() {
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::bestScore);
}
}  // namespace

void BestScoreText::Reflect(engine::Visitor& v) {
    v.Field("text", text);
}

void BestScoreText::ShowBest(int value) {
    if (engine::Text* label = text.get()) label->text(std::string(kBestPrefix) + hud::FormatCount(value));
}

// The stored best is read again on each call, so the caller must report a score before storing it.
// The comparison is strict: with 50 stored, 51 gives the new-best text, while 50 shows the prefix
// and 50.
void BestScoreText::bestScore(int value) {
    if (value > StoredBest()) {
        if (engine::Text* label = text.get()) label->text(kNewBest);
    } else {
        ShowBest(value);
    }
}

void BestScoreText::Awake() {
    instance = this;
    ShowBest(StoredBest());
    if (engine::Transform* up = transform()->parent()) parent_ = up->GetComponent<engine::RectTransform>();
    ScoreManager::bestScoreTextHook.Set(this, [this](int value) { bestScore(value); });
}

// The scene search covers a menu manager that has not set its instance yet.
void BestScoreText::Start() {
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    menu->onMenuChange.Add(this, &BestScoreText::OnMenuChange);
    subscribedTo_ = menu;
}

void BestScoreText::OnMenuChange(Menu current, Menu old) {
    if (current == Menu::Game) ShowBest(StoredBest());
}

void BestScoreText::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuChange.Remove(this, &BestScoreText::OnMenuChange);
    subscribedTo_.reset();
    // The hook's callback captures this object, so it must not outlive it.
    ScoreManager::bestScoreTextHook.Clear(this);
    // Another label may have become the instance since, and that one must be kept.
    if (instance.get() == this) instance.reset();
}
