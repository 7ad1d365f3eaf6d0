#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Gradient.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Prefab;
class Visitor;
}  // namespace engine
struct SliceResult;

/// Where the particles of a cut take their colour from.
enum class ColorsToUse { SLICE_MATERIAL = 0, THIS_GRADIENT = 1, PARTICLE_SYSTEM = 2 };
PC_ENUM_NAMES(ColorsToUse, "SLICE_MATERIAL", "THIS_GRADIENT", "PARTICLE_SYSTEM")

/// A burst of particles on the cut face, facing along the plane's normal and sized by the cut.
class SliceableParticles : public SliceReaction {
    PC_COMPONENT(SliceableParticles)
public:
    /// The particle template.
    engine::Asset<engine::Prefab> ParticleRef;
    ColorsToUse colorsToUse = ColorsToUse::SLICE_MATERIAL;
    engine::Gradient colors;
    /// Scale factor per unit of cut size, clamped to [minScale, maxScale].
    float scale = 10.0f;
    float minScale = 5.0f;
    float maxScale = 20.0f;
    float tolerance = 0.1f;

    void Reflect(engine::Visitor& v);
    /// Slice done: spawns the burst.
    void OnSliced(const SliceResult& result);
    /// clamp(cutSize × scale, minScale, maxScale).
    float EffectScale(float cutSize) const;

protected:
    void Subscribe(Sliceable& target) override;
};
