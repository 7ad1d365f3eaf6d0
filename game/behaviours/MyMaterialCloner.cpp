/*
 * Swaps the renderer's chosen materials for copies on wake. Awake takes the slot list, flags slots
 * from All or IDs, replaces the flagged ones in its own list and hands the whole list back in one
 * call.
 */
#include "game/behaviours/MyMaterialCloner.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <string>

PC_REGISTER_COMPONENT(MyMaterialCloner)

void MyMaterialCloner::Reflect(engine::Visitor& v) {
    v.Field("All", All);
    v.Field("IDs", IDs);
}

void MyMaterialCloner::Awake() {
    if (cloningDone) return;
    if (engine::Renderer* renderer = GetComponent<engine::Renderer>()) {
        std::vector<engine::Asset<engine::Material>> slots = renderer->sharedMaterials();
        std::vector<bool> chosen(slots.size(), All);
        if (!All) {
            for (int id : IDs) {
                if (id >= 0 && id < static_cast<int>(slots.size())) {
                    // A repeated index only sets the same flag again, so the slot is still copied
                    // once.
                    chosen[static_cast<size_t>(id)] = true;
                } else {
                    engine::Debug::LogWarning(
                        engine::Fmt("BEHAVIOURS: [{}] MyMaterialCloner: slot {} is not one of its {}", name(),
                                    id, slots.size()));
                }
            }
        }
        for (size_t i = 0; i < slots.size(); ++i)
            if (chosen[i] && slots[i])
                slots[i] = engine::Asset<engine::Material>(std::string(), slots[i]->Copy());
        renderer->sharedMaterials(std::move(slots));
    }
    // Set even when no renderer was found, so a later Awake call does not try again.
    cloningDone = true;
}
