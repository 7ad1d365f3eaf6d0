#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

class CircleLineEffect;

/// Spawns ring effects: an expanding, fading ring at a point, facing a direction.
class EffectsManager : public engine::GameBehaviour {
    PC_COMPONENT(EffectsManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<EffectsManager> instance;

    /// Template of the ring: an object carrying a CircleLineEffect.
    engine::Asset<engine::Prefab> circleLineEffectRef;

    /// A white ring at `position` (world space) whose forward axis points along `direction`.
    CircleLineEffect* CreateCircle(const engine::Vector3& position, const engine::Vector3& direction);
    /// A ring in the red, green and blue of `color`; its alphas stay those of the template.
    /// Returns the spawned effect, or none (logged) when the template has no CircleLineEffect.
    CircleLineEffect* CreateCircle(const engine::Vector3& position, const engine::Vector3& direction,
                                   const engine::Color& color);

    void Awake() override;
    /// Debug: C spawns a test ring 5 units behind the world origin, facing forward.
    void Update() override;
    void OnDestroy() override;

    /// The serialised fields: circleLineEffectRef.
    void Reflect(engine::Visitor& v);
};
