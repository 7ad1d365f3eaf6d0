/*
 * Chooses the banner's text once, on start, from the stored level number, so a later change of
 * number doesn't alter it.
 */
#include "game/flow/levels/LevelBanner.h"

#include "engine/assets/Visitor.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/levels/LevelManager.h"

#include <string>

PC_REGISTER_COMPONENT(LevelBanner)

void LevelBanner::Start() {
    const int levelNumber = LevelManager::StoredLevelNumber();
    const LevelManager* levels = LevelManager::instance.get();
    // Level 0 is tested first and wins over the bonus text. Without a level manager, other numbers
    // get the plain level text.
    if (levelNumber == 0) {
        bannerText = "Tutorial";
    } else if (levels && levels->isBonusLevel()) {
        bannerText = bonusText;
        if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->sharedMaterial(bonusMaterial);
    } else {
        bannerText = "Level " + std::to_string(levelNumber);
    }
}

void LevelBanner::Reflect(engine::Visitor& v) {
    v.Field("bannerText", bannerText);
    v.Field("meshRenderer", meshRenderer);
    v.Field("bonusText", bonusText);
    v.Field("bonusMaterial", bonusMaterial);
}
