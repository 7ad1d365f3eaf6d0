#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/levels/Level.h"

#include <vector>

namespace engine {
class GameObject;
class SpriteAtlas;
class Text;
class Visitor;
}  // namespace engine

/// Base of the level-set variants: when its flag is on and a level manager sits on the same
/// object, its levels and procedural level replace the manager's on wake (before the first reset).
class ABReplaceLevels : public engine::GameBehaviour {
public:
    std::vector<engine::Asset<Level>> levels;
    engine::Asset<Level> proceduralLevel;

    void Awake() override;
    void Reflect(engine::Visitor& v);

protected:
    /// The feature flag that switches this variant on.
    virtual bool FlagOn() const = 0;
};

/// The shorter level set.
class AB_ShorterLevels_ReplaceLevels : public ABReplaceLevels {
    PC_COMPONENT(AB_ShorterLevels_ReplaceLevels)
protected:
    bool FlagOn() const override;
};

/// The second shorter level set.
class AB_ShorterLevelsV2_ReplaceLevels : public ABReplaceLevels {
    PC_COMPONENT(AB_ShorterLevelsV2_ReplaceLevels)
protected:
    bool FlagOn() const override;
};

/// The level set with vertical blades.
class AB_VerticalSwords_ReplaceLevels : public ABReplaceLevels {
    PC_COMPONENT(AB_VerticalSwords_ReplaceLevels)
protected:
    bool FlagOn() const override;
};

/// The new level set.
class AB_NewContent : public ABReplaceLevels {
    PC_COMPONENT(AB_NewContent)
protected:
    bool FlagOn() const override;
};

/// The level set with multiplier gates.
class AB_MultipliersPortals : public ABReplaceLevels {
    PC_COMPONENT(AB_MultipliersPortals)
protected:
    bool FlagOn() const override;
};

/// The level set with big cut lines.
class AB_BigCut : public ABReplaceLevels {
    PC_COMPONENT(AB_BigCut)
protected:
    bool FlagOn() const override;
};

/// The bonus level variant: replaces the level manager's bonus level on wake.
class AB_BonusLevel : public engine::GameBehaviour {
    PC_COMPONENT(AB_BonusLevel)
public:
    engine::Asset<Level> bonusLevel;

    void Awake() override;
    void Reflect(engine::Visitor& v);
};

/// The paper-look variant: shows and hides scene objects on wake (none entries skipped).
class AB_PaperAB_EnableDisable : public engine::GameBehaviour {
    PC_COMPONENT(AB_PaperAB_EnableDisable)
public:
    std::vector<engine::Ref<engine::GameObject>> toEnable;
    std::vector<engine::Ref<engine::GameObject>> toDisable;

    void Awake() override;
    void Reflect(engine::Visitor& v);
};

/// The paper-look variant of labels: gives each label the paper sprite set on start.
class AB_PaperAB_SwitchFontAsset : public engine::GameBehaviour {
    PC_COMPONENT(AB_PaperAB_SwitchFontAsset)
public:
    engine::Asset<engine::SpriteAtlas> paperSpriteAsset;
    std::vector<engine::Ref<engine::Text>> texts;

    void Start() override;
    void Reflect(engine::Visitor& v);
};
