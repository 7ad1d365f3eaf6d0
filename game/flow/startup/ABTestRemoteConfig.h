#pragma once

#include <string>

namespace engine {
class Visitor;
}

/// The remote A/B record fetched at start-up and kept for the run. The publisher SDK fills it
/// from its remote configuration; without a received value each field keeps its default. The
/// game's feature flags do not read it.
struct ABTestRemoteConfig {
    std::string DebugString = "Default";
    bool PaperAB = false;
    bool ShorterLevels = false;
    bool BonusLevel = false;
    bool Zoning = false;
    int ZoningLevelNumber = 5;
    bool RVAtStart = false;
    bool NewContent = false;
    bool EasierControls = false;
    bool NewControls = false;
    bool MultiplierPortals = false;
    bool SkinShop = false;
    bool VerticalSwords = false;
    bool BigCutLine = false;
    bool ShorterLevelsV2 = false;

    void Reflect(engine::Visitor& v);
};
