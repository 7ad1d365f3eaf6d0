/*
 * Writes the title of the stored level into a label: a number behind a prefix, or a fixed text for
 * level 0 and bonus levels. Start writes it once and subscribes to the menu manager, each change
 * to the start menu writes it again, and OnDestroy unsubscribes.
 */
#include "game/ui/hud/LevelLabel.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"

PC_REGISTER_COMPONENT(LevelLabel)

void LevelLabel::Reflect(engine::Visitor& v) {
    v.Field("text", text);
    v.Field("levelPrefix", levelPrefix);
    v.Field("tutorialText", tutorialText);
    v.Field("bonusText", bonusText);
}

std::string LevelLabel::Title() const {
    // Checked before the number, so a bonus level shows bonusText even when the stored number is
    // 0.
    if (LevelManager* level = LevelManager::instance.get(); level && level->isBonusLevel()) return bonusText;
    const int number = LevelManager::StoredLevelNumber();
    if (number == 0) return tutorialText;
    std::string title = levelPrefix;
    title.append(std::to_string(number));
    return title;
}

void LevelLabel::Show() {
    if (engine::Text* label = text.get()) label->text(Title());
}

void LevelLabel::Start() {
    Show();
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    // After the level manager's own handler, which advances the number on a win.
    menu->onMenuChangeAdvanced.Add(
        this, [this](Menu current, Menu old, float, float) { OnMenuChange(current, old); });
    subscribedTo_ = menu;
}

void LevelLabel::OnDestroy() {
    // The ref is set only after the subscription, so an empty one means there is nothing to
    // remove.
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChangeAdvanced.RemoveAll(this);
    subscribedTo_.reset();
}

void LevelLabel::OnMenuChange(Menu current, Menu old) {
    if (current == Menu::Start) Show();
}
