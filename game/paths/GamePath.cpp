#include "game/paths/GamePath.h"

#include "engine/core/Transform.h"
#include "game/flow/levels/LevelManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/Section.h"

PC_REGISTER_COMPONENT(GamePath)

SectionObject GamePath::GetNextSection() {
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
    PaperHooks::currentPathSection.Set(this, [this]() -> engine::Transform* {
        Section* section = currentSection();
        return section ? section->transform() : nullptr;
    });
}

void GamePath::OnDestroy() {
    PaperHooks::currentPathSection.Clear(this);
    AdvancedPath::OnDestroy();
}
