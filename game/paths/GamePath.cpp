/*
 * Chooses what the main path streams, a forced section before the level manager's, and keeps
 * `main` on the path that woke last.
 */
#include "game/paths/GamePath.h"

#include "game/flow/levels/LevelManager.h"

PC_REGISTER_COMPONENT(GamePath)

SectionObject GamePath::GetNextSection() {
    // The level manager isn't asked while a section is forced, so its sequence gives up none.
    if (nextSectionForced_) return nextSectionForced_;
    LevelManager* levels = LevelManager::instance.get();
    return levels ? levels->GetNextSection() : SectionObject{};
}

SectionObject GamePath::GetPrevSection() {
    if (prevSectionForced_) return prevSectionForced_;
    LevelManager* levels = LevelManager::instance.get();
    return levels ? levels->GetPrevSection() : SectionObject{};
}

void GamePath::Awake() {
    main = this;
}

void GamePath::OnDestroy() {
    if (main.get() == this) main.reset();
    AdvancedPath::OnDestroy();
}
