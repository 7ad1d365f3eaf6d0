/*
 * Registers the remote A/B record and hands each of its fields to a visitor under the member's own
 * name, so a new flag needs a line here as well as a member in the struct.
 */
#include "game/flow/startup/ABTestRemoteConfig.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"

PC_REGISTER_RECORD(ABTestRemoteConfig)

void ABTestRemoteConfig::Reflect(engine::Visitor& v) {
    v.Field("DebugString", DebugString);
    v.Field("PaperAB", PaperAB);
    v.Field("ShorterLevels", ShorterLevels);
    v.Field("BonusLevel", BonusLevel);
    v.Field("Zoning", Zoning);
    v.Field("ZoningLevelNumber", ZoningLevelNumber);
    v.Field("RVAtStart", RVAtStart);
    v.Field("NewContent", NewContent);
    v.Field("EasierControls", EasierControls);
    v.Field("NewControls", NewControls);
    v.Field("MultiplierPortals", MultiplierPortals);
    v.Field("SkinShop", SkinShop);
    v.Field("VerticalSwords", VerticalSwords);
    v.Field("BigCutLine", BigCutLine);
    v.Field("ShorterLevelsV2", ShorterLevelsV2);
}
