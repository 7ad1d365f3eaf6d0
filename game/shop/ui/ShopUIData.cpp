/*
 * Gives the shop's data records their field names for the visitor and fills in the default curves.
 * The constructors add the curve keys, which the header's member initialisers do not cover, so a
 * record made in code already has usable curves.
 */
#include "game/shop/ui/ShopUIData.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "game/paths/EaseField.h"

namespace Orvane::Shop::UI {

PC_REGISTER_RECORD(ShopVisualData)
PC_REGISTER_RECORD(ItemVisualData)
PC_REGISTER_RECORD(ShopPurchaseData)
PC_REGISTER_RECORD(ParticleAnimationData)

void ShopVisualData::Reflect(engine::Visitor& v) {
    v.Field("displayShadowIcon", displayShadowIcon);
    v.Field("categoryPrefab", categoryPrefab);
}

void ItemVisualData::Reflect(engine::Visitor& v) {
    v.Field("defaultSprite", defaultSprite);
    v.Field("backgroundColor", backgroundColor);
    v.Field("shadowColor", shadowColor);
    v.Field("outlineColor", outlineColor);
}

// The keys are seconds between hops over the draw's progress: 0.06 gives about 17 hops a second at
// the start, 0.35 just under 3 at the end.
ShopPurchaseData::ShopPurchaseData() {
    // The highlight hops quickly at first and slows down towards the end of the draw.
    tickRateCurve.AddKey(0.0f, 0.06f);
    tickRateCurve.AddKey(1.0f, 0.35f);
}

void ShopPurchaseData::Reflect(engine::Visitor& v) {
    // The ease goes through its own helper instead of a plain Field call.
    EaseField(v, "ease", ease);
    v.Field("tickRateCurve", tickRateCurve);
    v.Field("duration", duration);
}

void Disc::Reflect(engine::Visitor& v) {
    v.Field("range", range);
    v.Field("radiusMin", radiusMin);
    v.Field("radiusMax", radiusMax);
    v.Field("radiusFactor", radiusFactor);
}

ParticleAnimationData::ParticleAnimationData() {
    // The list holds pointers, so the keys land in the members themselves and not in copies. Each
    // curve then runs from 0 at time 0 to 1 at time 1.
    for (engine::AnimationCurve* curve :
         {&spreadScaleOverTime, &spreadProgressOverTime, &gatherScaleOverTime, &gatherProgressOverTime}) {
        curve->AddKey(0.0f, 0.0f);
        curve->AddKey(1.0f, 1.0f);
    }
}

void ParticleAnimationData::Reflect(engine::Visitor& v) {
    // Disc is not registered as a record above; it is visited as a nested part of this one.
    v.Field("disc", disc);
    v.Field("spreadDuration", spreadDuration);
    v.Field("spreadScaleOverTime", spreadScaleOverTime);
    v.Field("spreadStartScale", spreadStartScale);
    v.Field("spreadEndScale", spreadEndScale);
    v.Field("spreadProgressOverTime", spreadProgressOverTime);
    v.Field("transitionDuration", transitionDuration);
    v.Field("gatherDuration", gatherDuration);
    v.Field("allTogether", allTogether);
    v.Field("gatherScaleOverTime", gatherScaleOverTime);
    v.Field("gatherEndScale", gatherEndScale);
    v.Field("gatherProgressOverTime", gatherProgressOverTime);
}

}  // namespace Orvane::Shop::UI
