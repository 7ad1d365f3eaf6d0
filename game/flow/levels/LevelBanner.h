#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <string>

namespace engine {
class MeshRenderer;
class Visitor;
}  // namespace engine

/// The level's name on a banner in the start section: "Tutorial" for level 0, the bonus text (and
/// the bonus look) in a bonus level, else "Level " and the level number.
class LevelBanner : public engine::GameBehaviour {
    PC_COMPONENT(LevelBanner)
public:
    /// The text the banner's label shows; written on start.
    std::string bannerText;
    /// The banner's mesh; it takes bonusMaterial in a bonus level (none: no mesh to restyle).
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// What a bonus level's banner reads.
    std::string bonusText = "BONUS";
    /// The banner mesh's material in a bonus level.
    engine::Asset<engine::Material> bonusMaterial;

    /// Writes the level's name.
    void Start() override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};
