#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Visitor;
}

/// One bubble of the zone bar, standing for one level of the zone: it marks the level as the
/// current one, as completed, or as the zone's bonus level (or shows no mark).
class ZoningProgressBarElement : public engine::GameBehaviour {
    PC_COMPONENT(ZoningProgressBarElement)
public:
    /// Shown for the level being played.
    engine::Ref<engine::GameObject> currentObject;
    /// Shown for a level already won.
    engine::Ref<engine::GameObject> completedObject;
    /// Shown for the zone's bonus level.
    engine::Ref<engine::GameObject> bonusLevelObject;

    /// Hides the three marks.
    void ResetStatus();
    void SetCompleted();
    void SetCurrent();
    void SetBonusLevel();
    void Reflect(engine::Visitor& v);
};
