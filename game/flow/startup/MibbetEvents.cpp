/*
 * Turns menu changes into game-started and game-finished calls on the publisher SDK. Start
 * subscribes to the menu manager and OnDestroy unsubscribes. In between, entering Menu::Game fixes
 * the level label, and the win or loss that follows goes out under that label with the score read
 * at that moment.
 */
#include "game/flow/startup/MibbetEvents.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(MibbetEvents)

std::string MibbetEvents::LevelLabel() {
    const LevelManager* levels = LevelManager::instance.get();
    // Without a live level manager the number comes from storage and the bonus state is unknown,
    // so the label is the bare number: "12", not "Bonus 12".
    const int number = levels ? levels->levelNumber() : LevelManager::StoredLevelNumber();
    const bool bonus = levels && levels->isBonusLevel();
    return (bonus ? "Bonus " : "") + std::to_string(number);
}

void MibbetEvents::Start() {
    if (MenuManager* menu = MenuManager::instance.get()) {
        menu->onMenuChange.Add(this, &MibbetEvents::OnMenuChange);
        subscribedTo_ = menu;
    }
}

void MibbetEvents::OnDestroy() {
    // Removal goes through the manager that Start subscribed to, not whichever instance is current
    // now; the reference is empty if Start found none.
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.Remove(this, &MibbetEvents::OnMenuChange);
    subscribedTo_.reset();
}

void MibbetEvents::OnMenuChange(Menu current, Menu) {
    if (current != Menu::Game && current != Menu::GameWon && current != Menu::GameOver) return;
    // A game ends on the level it started on: the level manager may already have moved the
    // number on to the next level when this hears of the win.
    if (current == Menu::Game) playingLabel_ = LevelLabel();
    // The label is still empty if a win or loss is heard before any game start; the current level
    // then stands in.
    const std::string label = playingLabel_.empty() ? LevelLabel() : playingLabel_;
    const int score = ScoreManager::instance ? ScoreManager::instance->score() : 0;
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    switch (current) {
        case Menu::Game:
            ads.GameStarted(label);
            if (showLogs) engine::Debug::Log(engine::Fmt("ON GAME STARTED :\nLevel = {}", label));
            break;
        case Menu::GameWon:
            ads.GameFinished(true, score, label);
            if (showLogs)
                engine::Debug::Log(engine::Fmt("ON GAME WON :\nScore = {} / Level = {}", score, label));
            break;
        case Menu::GameOver:
            ads.GameFinished(false, score, label);
            if (showLogs)
                engine::Debug::Log(engine::Fmt("ON GAME OVER :\nScore = {} / Level = {}", score, label));
            break;
        default:
            break;
    }
}

void MibbetEvents::Reflect(engine::Visitor& v) {
    v.Field("showLogs", showLogs);
}
