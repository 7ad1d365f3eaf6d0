#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// The start of a bonus level's ending: the multiplier starts again from 1.
class BonusEnding : public engine::GameBehaviour {
    PC_COMPONENT(BonusEnding)
public:
    /// The hook has run.
    bool isInit = false;

    /// Scene hook, once: the multiplier back to 1.
    void InitBonusEnding();

    void Reflect(engine::Visitor& v);
};
