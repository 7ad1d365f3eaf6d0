/*
 * Recolours a renderer's material slots once, through SetColor, by one of two routes. Start
 * applies at once when `asynchronously` is off; otherwise Update waits for a frame that no other
 * instance has claimed in the shared `lastApplyFrame`. The `applied` flag ends both routes, but a
 * direct call to SetColor always recolours again.
 */
#include "game/behaviours/ChangeColor.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>
#include <memory>
#include <string>

PC_REGISTER_COMPONENT(ChangeColor)

PC_PROCESS_STATE_RESET(Game, "change color frame", [] { ChangeColor::lastApplyFrame = -1; });

void ChangeColor::Reflect(engine::Visitor& v) {
    v.Field("renderer", renderer);
    v.Field("colors", colors);
    v.Field("asynchronously", asynchronously);
    v.Field("baseMaterials", baseMaterials);
}

void ChangeColor::SetColor() {
    engine::Renderer* target = renderer.get();
    if (!target) return;

    const size_t slotCount = static_cast<size_t>(target->materialCount());
    baseMaterials.resize(slotCount);
    // Works on a copy of the current slots, so those without a colour or a base keep their
    // material: with 2 colours and 3 slots, slot 2 is untouched.
    std::vector<engine::Asset<engine::Material>> slots = target->sharedMaterials();
    materialsInstances.clear();
    const size_t count = std::min(colors.size(), slotCount);
    for (size_t i = 0; i < count; ++i) {
        const engine::Asset<engine::Material>& base = baseMaterials[i];
        if (!base) continue;
        if (MyLib::IsSameColor(base->color(), colors[i], kSameColorTolerance)) {
            slots[i] = base;
            continue;
        }
        // The base may be shared with other renderers, so the colour goes on a copy.
        std::shared_ptr<engine::Material> instance = base->Copy();
        instance->name = base->name + "_instance";
        instance->color(colors[i]);
        slots[i] = engine::Asset<engine::Material>(std::string(), std::move(instance));
        materialsInstances.push_back(slots[i]);
    }
    target->sharedMaterials(std::move(slots));
    // The engine has no edit mode: whoever calls this, the game is running.
    applied = true;
}

void ChangeColor::Start() {
    if (applied || asynchronously) return;
    SetColor();
}

void ChangeColor::Update() {
    if (!asynchronously || applied) return;
    // Without a renderer nothing would be applied, and taking the frame anyway would hold back
    // every ChangeColor updated after this one, frame after frame.
    if (!renderer) {
        engine::Debug::LogOnce(engine::LogLevel::Warning, engine::Fmt("ChangeColor.noRenderer:{}", name()),
                               engine::Fmt("BEHAVIOURS: [{}] ChangeColor: no renderer to recolour", name()));
        return;
    }
    // If one instance applies in frame 120, the others see 120 >= 120 and wait; the next to update
    // takes frame 121.
    if (lastApplyFrame >= engine::Time::frameCount) return;
    SetColor();
    lastApplyFrame = engine::Time::frameCount;
}
