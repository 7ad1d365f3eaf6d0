#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/slicing/SliceReaction.h"

#include <vector>

namespace engine {
class Collider;
class Visitor;
}  // namespace engine
struct SliceResult;

/// Takes the pieces of a cut out of collisions for a while (or for good with +infinity).
class SliceableDisableCollider : public SliceReaction {
    PC_COMPONENT(SliceableDisableCollider)
public:
    bool posColliderEnable = false;
    bool negColliderEnable = false;
    /// Seconds without collisions for each piece; 0: enabled at once.
    float posDisableDuration = 0.0f;
    float negDisableDuration = 0.0f;

    void Reflect(engine::Visitor& v);
    /// Slice done: switches the pieces' colliders.
    void OnSliced(const SliceResult& result);
    /// Sets `enabled` on every collider still there, after `delay` seconds when above 0. The wait
    /// runs on the first collider's object, which outlives this one's cut.
    static void ChangeCollidersStates(std::vector<engine::Collider*> colliders, bool enabled, float delay);

protected:
    void Subscribe(Sliceable& target) override;
};
