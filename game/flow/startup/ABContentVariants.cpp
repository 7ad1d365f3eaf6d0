/*
 * Swaps scene content according to the MyAB flags as components wake or start; with its flag off,
 * a component changes nothing. The level-set variants share one Awake and differ only in the flag
 * they return from FlagOn. They write straight into the LevelManager on their own object, so if
 * several of them there are switched on, the set whose Awake runs last stays.
 */
#include "game/flow/startup/ABContentVariants.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MyAB.h"

PC_REGISTER_COMPONENT(AB_ShorterLevels_ReplaceLevels)
PC_REGISTER_COMPONENT(AB_ShorterLevelsV2_ReplaceLevels)
PC_REGISTER_COMPONENT(AB_VerticalSwords_ReplaceLevels)
PC_REGISTER_COMPONENT(AB_NewContent)
PC_REGISTER_COMPONENT(AB_MultipliersPortals)
PC_REGISTER_COMPONENT(AB_BigCut)
PC_REGISTER_COMPONENT(AB_BonusLevel)
PC_REGISTER_COMPONENT(AB_PaperAB_EnableDisable)
PC_REGISTER_COMPONENT(AB_PaperAB_SwitchFontAsset)

void ABReplaceLevels::Awake() {
    if (!FlagOn()) return;
    LevelManager* manager = GetComponent<LevelManager>();
    if (!manager) return;
    // Both fields are replaced together without a check for content, so an empty list here empties
    // the manager's too.
    manager->levels = levels;
    manager->proceduralLevel = proceduralLevel;
}

// The level-set variants add no fields of their own, so this one method covers them.
void ABReplaceLevels::Reflect(engine::Visitor& v) {
    v.Field("levels", levels);
    v.Field("proceduralLevel", proceduralLevel);
}

bool AB_ShorterLevels_ReplaceLevels::FlagOn() const {
    return MyAB::ShorterLevels();
}
bool AB_ShorterLevelsV2_ReplaceLevels::FlagOn() const {
    return MyAB::ShorterLevelsV2();
}
bool AB_VerticalSwords_ReplaceLevels::FlagOn() const {
    return MyAB::VerticalSwords();
}
bool AB_NewContent::FlagOn() const {
    return MyAB::NewContent();
}
bool AB_MultipliersPortals::FlagOn() const {
    return MyAB::MultiplierPortals();
}
bool AB_BigCut::FlagOn() const {
    return MyAB::BigCutLine();
}

void AB_BonusLevel::Awake() {
    if (!MyAB::BonusLevel()) return;
    // Only the bonus level is written, so this variant combines with a level-set variant in either
    // order.
    if (LevelManager* manager = GetComponent<LevelManager>()) manager->bonusLevel = bonusLevel;
}

void AB_BonusLevel::Reflect(engine::Visitor& v) {
    v.Field("bonusLevel", bonusLevel);
}

void AB_PaperAB_EnableDisable::Awake() {
    if (!MyAB::PaperAB()) return;
    for (const engine::Ref<engine::GameObject>& object : toEnable)
        if (engine::GameObject* o = object.get()) o->SetActive(true);
    // This pass runs second, so an object in both lists ends up inactive.
    for (const engine::Ref<engine::GameObject>& object : toDisable)
        if (engine::GameObject* o = object.get()) o->SetActive(false);
}

void AB_PaperAB_EnableDisable::Reflect(engine::Visitor& v) {
    v.Field("toEnable", toEnable);
    v.Field("toDisable", toDisable);
}

void AB_PaperAB_SwitchFontAsset::Start() {
    if (!MyAB::PaperAB()) return;
    for (const engine::Ref<engine::Text>& label : texts)
        if (engine::Text* t = label.get()) t->spriteAsset(paperSpriteAsset);
}

void AB_PaperAB_SwitchFontAsset::Reflect(engine::Visitor& v) {
    v.Field("paperSpriteAsset", paperSpriteAsset);
    v.Field("texts", texts);
}
