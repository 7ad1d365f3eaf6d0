#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// Stops every tween of its transform, without completing it, when its object is disabled or
/// destroyed, so that no tween keeps driving a section that is gone.
class KillTweenOnDisable : public engine::GameBehaviour {
    PC_COMPONENT(KillTweenOnDisable)
public:
    void OnDisable() override;
};
