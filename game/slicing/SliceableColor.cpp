/*
 * Gives each object its own cut-face material and paints it on the first successful cut. Awake
 * puts a copy of the material into the sliceable; OnSliced picks the colour, paints that copy and
 * hands both to the pieces. The rainbow colour is static, so its hue moves on from object to
 * object.
 */
#include "game/slicing/SliceableColor.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableColor)
namespace {
// Puts back the red of the header's initialiser, since a static colour would otherwise keep its
// last hue.
void ResetRainbow() {
    SliceableColor::rainbowColor = engine::Color(1, 0, 0, 1);
}
}  // namespace
PC_PROCESS_STATE_RESET(Game, "sliceable rainbow colour", ResetRainbow);

void SliceableColor::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("color", color);
    v.Field("random", random);
    v.Field("rainbow", rainbow);
    v.Field("rainbowIncrement", rainbowIncrement);
    v.Field("auto", autoColor);
}

void SliceableColor::Awake() {
    if (!sliceable) sliceable = GetComponent<Sliceable>();
    Sliceable* target = sliceable.get();
    // Without a cut-face material slicedMaterial stays empty, and later painting only records the
    // colour.
    if (!target || !target->defaultSliceMaterial) return;
    // A piece carries its parent's material already; it keeps sharing that one.
    slicedMaterial = CopyMaterial(*target->defaultSliceMaterial);
    target->defaultSliceMaterial = engine::Asset<engine::Material>(std::string(), slicedMaterial);
}

void SliceableColor::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableColor::OnSliced);
}

std::shared_ptr<engine::Material> SliceableColor::CopyMaterial(const engine::Material& material) {
    return material.Copy();
}

engine::Color SliceableColor::GetRandomColor() {
    return engine::Color::HSVToRGB(engine::Random::value(), 1.0f, 1.0f);
}

engine::Color SliceableColor::GetRainbowColor() const {
    const engine::Color current = rainbowColor;
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(rainbowColor, h, s, v);
    // The step is in degrees while hue runs from 0 to 1: an increment of 10 adds about 0.028, so
    // 36 calls go once round the circle. The first caller gets red, the second roughly (1, 0.17,
    // 0).
    rainbowColor = engine::Color::HSVToRGB(h + rainbowIncrement / 360.0f, s, v, true);
    // The hue conversion carries no alpha, so it is restored from the old colour.
    rainbowColor.a = current.a;
    return current;
}

void SliceableColor::SetColor(const engine::Color& value) {
    color = value;
    if (slicedMaterial) slicedMaterial->color(color);
    autoColor = false;
}

void SliceableColor::OnSliced(const SliceResult& result) {
    if (!result.sliced || !autoColor) return;
    // Random wins when both flags are set; with neither, the configured colour is used.
    if (random)
        color = GetRandomColor();
    else if (rainbow)
        color = GetRainbowColor();
    if (slicedMaterial) slicedMaterial->color(color);
    autoColor = false;
    // The pieces were copied before this ran: they take the colour and this object's material,
    // which their cut faces already show, and are not recoloured by their own cuts.
    for (engine::GameObject* piece : {result.positive.get(), result.negative.get()}) {
        if (!piece) continue;
        if (auto* other = piece->GetComponent<SliceableColor>()) {
            other->color = color;
            other->autoColor = false;
            // The pointer is shared, not copied: a later SetColor on one piece also repaints the
            // other's cut faces.
            if (slicedMaterial) {
                other->slicedMaterial = slicedMaterial;
                if (Sliceable* s = other->sliceable.get())
                    s->defaultSliceMaterial = engine::Asset<engine::Material>(std::string(), slicedMaterial);
            }
        }
    }
}
