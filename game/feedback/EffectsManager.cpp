/*
 * Spawns coloured rings from a template and registers itself as the manager other code reaches
 * through instance. Both CreateCircle forms end in the one with a colour, which copies the
 * template, places and turns the copy and sets its colours. It does not call Play: the ring starts
 * itself if its playOnAwake is set, and later destroys its own object, so the returned pointer is
 * short-lived.
 */
#include "game/feedback/EffectsManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "game/feedback/CircleLineEffect.h"

#include <string>

PC_REGISTER_COMPONENT(EffectsManager)

void EffectsManager::Reflect(engine::Visitor& v) {
    v.Field("circleLineEffectRef", circleLineEffectRef);
}

void EffectsManager::Awake() {
    instance = this;
}

void EffectsManager::OnDestroy() {
    // Cleared only if it still points here, so that freeing an older manager does not unregister a
    // newer one.
    if (instance.get() == this) instance.reset();
}

void EffectsManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::C))
        CreateCircle(engine::Vector3(0.0f, 0.0f, -5.0f), engine::Vector3::forward);
}

CircleLineEffect* EffectsManager::CreateCircle(const engine::Vector3& position,
                                               const engine::Vector3& direction) {
    return CreateCircle(position, direction, engine::Color::white);
}

CircleLineEffect* EffectsManager::CreateCircle(const engine::Vector3& position,
                                               const engine::Vector3& direction, const engine::Color& color) {
    if (!circleLineEffectRef) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "EffectsManager.circleLineEffectRef",
            "EFFECTS: [" + name() + "] EffectsManager.circleLineEffectRef: no ring template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(circleLineEffectRef);
    if (!copy) return nullptr;
    CircleLineEffect* effect = copy->GetComponent<CircleLineEffect>();
    if (!effect) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "EffectsManager.noCircleLineEffect",
            "EFFECTS: [" + circleLineEffectRef.path() + "] the ring template has no CircleLineEffect");
        // Without the effect nothing would remove the copy later, so it is destroyed here.
        engine::Object::Destroy(copy);
        return nullptr;
    }
    engine::Transform* t = copy->transform();
    t->position(position);
    t->rotation(engine::Quaternion::LookRotation(direction));
    // Play reads these colours, so they are set before it runs. Keeping the alphas preserves the
    // fade: red on a template going from 1 to 0 runs from (1, 0, 0, 1) to (1, 0, 0, 0).
    effect->colorInit = engine::Color(color.r, color.g, color.b, effect->colorInit.a);
    effect->colorTarget = engine::Color(color.r, color.g, color.b, effect->colorTarget.a);
    return effect;
}
