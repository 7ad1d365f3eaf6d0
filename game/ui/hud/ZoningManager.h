#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/flow/managers/SingletonMB.h"
#include "game/paths/SectionObject.h"

#include <vector>

namespace engine {
class Visitor;
}

/// The section templates that go with one background theme of the zones.
struct ZoningGPElementCombo {
    /// Index of the background theme.
    int backgroundNumber = 0;
    /// Section templates played in that theme.
    std::vector<SectionObject> sections;

    void Reflect(engine::Visitor& v);
};

/// Scene data pairing the zones' background themes with section templates; nothing reads it
/// while the game runs.
class ZoningManager : public SingletonMB<ZoningManager> {
    PC_COMPONENT(ZoningManager)
public:
    std::vector<ZoningGPElementCombo> GPElementCombo;

    void Reflect(engine::Visitor& v);
};
