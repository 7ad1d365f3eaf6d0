/*
 * Awake draws one entry of the list and sets it as the renderer's shared material, with isInit
 * guarding against a second draw.
 */
#include "game/behaviours/RandomMaterial.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

PC_REGISTER_COMPONENT(RandomMaterial)

void RandomMaterial::Reflect(engine::Visitor& v) {
    v.Field("materials", materials);
    v.Field("isInit", isInit);
}

void RandomMaterial::Awake() {
    if (!enabled() || isInit) return;
    if (materials.empty()) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, engine::Fmt("RandomMaterial.empty:{}", name()),
            engine::Fmt("BEHAVIOURS: [{}] RandomMaterial: no materials to draw from", name()));
        // Leaves isInit unset, so a later Awake can still draw once the list is filled.
        return;
    }
    if (engine::Renderer* renderer = GetComponent<engine::Renderer>()) {
        // r indexes the list directly, so three materials need 0 to 2.
        const int r = engine::Random::Range(0, static_cast<int>(materials.size()));
        renderer->sharedMaterial(materials[static_cast<size_t>(r)]);
    }
    isInit = true;
}
