/*
 * Listens to menu changes and puts a random message in the headline when a level ends. Menus other
 * than the two end screens leave the last headline in place.
 */
#include "game/ui/hud/EndingText.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/flow/managers/MenuManager.h"

PC_REGISTER_COMPONENT(EndingText)

void EndingText::Reflect(engine::Visitor& v) {
    v.Field("text", text);
    v.Field("gameOverMsg", gameOverMsg);
    v.Field("gameWonMsg", gameWonMsg);
}

void EndingText::Awake() {
    Subscribe();
}

void EndingText::Start() {
    Subscribe();
}

// Called from both Awake and Start; once one call has succeeded the next does nothing, so the
// handler is not added twice.
void EndingText::Subscribe() {
    if (subscribedTo_) return;
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    menu->onMenuChange.Add(this, &EndingText::OnMenuChange);
    subscribedTo_ = menu;
}

void EndingText::OnDestroy() {
    // The handler is removed from the manager it was added to, whichever one is the instance by
    // now.
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.Remove(this, &EndingText::OnMenuChange);
    subscribedTo_.reset();
}

void EndingText::ShowOneOf(const std::vector<std::string>& messages) {
    engine::Text* label = text.get();
    if (!label || messages.empty()) return;
    // With three messages the index has to be 0, 1 or 2; an empty list, which has no valid index,
    // has already returned.
    label->text(messages[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(messages.size())))]);
}

void EndingText::OnMenuChange(Menu current, Menu old) {
    if (current == Menu::GameWon)
        ShowOneOf(gameWonMsg);
    else if (current == Menu::GameOver)
        ShowOneOf(gameOverMsg);
}
