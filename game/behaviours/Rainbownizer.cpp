/*
 * Passes one static colour from object to object through Start: the first usable material seeds
 * it, and each later object paints a copy and then shifts the hue. An object without a material
 * neither begins nor advances the row.
 */
#include "game/behaviours/Rainbownizer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

PC_REGISTER_COMPONENT(Rainbownizer)

PC_PROCESS_STATE_RESET(Game, "rainbownizer row", [] {
    Rainbownizer::isInit = false;
    Rainbownizer::color = engine::Color::white;
});

void Rainbownizer::Reflect(engine::Visitor& v) {
    v.Field("meshRenderer", meshRenderer);
    v.Field("hueIncrease", hueIncrease);
}

void Rainbownizer::Start() {
    engine::MeshRenderer* target = meshRenderer.get();
    const engine::Material* shared = target ? target->sharedMaterial().get() : nullptr;
    if (!shared) {
        engine::Debug::LogWarning(
            engine::Fmt("BEHAVIOURS: [{}] Rainbownizer: no mesh renderer with a material", name()));
    } else if (isInit) {
        // Tinting a copy keeps the new colour off other users of the shared material.
        std::shared_ptr<engine::Material> tinted = shared->Copy();
        tinted->color(color);
        target->sharedMaterial(std::move(tinted));
        float h = 0.0f, s = 0.0f, v = 0.0f;
        engine::Color::RGBToHSV(color, h, s, v);
        // Hue is a fraction of a turn here, so 10 degrees adds about 0.028.
        color = engine::Color::HSVToRGB(h + hueIncrease / 360.0f, s, v, true);
    } else {
        isInit = true;
        color = shared->color();
    }
    enabled(false);
}
