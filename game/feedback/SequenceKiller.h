#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

#include <vector>

/// Kills the tween sequences that animate its object when the object is disabled or destroyed,
/// without completing them (a floating text switched off mid-rise stays as it is).
class SequenceKiller : public engine::GameBehaviour {
    PC_COMPONENT(SequenceKiller)
public:
    /// The sequences to kill; created empty.
    std::vector<engine::Sequence> sequences;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillAll();
};
