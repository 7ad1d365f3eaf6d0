/*
 * Keeps a process-wide list of enabled lights in enable order, which main() scans for the first
 * one still alive and active, while OnEnable and OnDisable maintain it.
 */
#include "engine/render/Light.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(Light)

namespace {

std::vector<Ref<Light>>& EnabledLights() {
    static std::vector<Ref<Light>> lights;
    return lights;
}

}  // namespace

Light* Light::main() {
    for (const Ref<Light>& ref : EnabledLights()) {
        Light* light = ref.get();
        if (light && light->isActiveAndEnabled()) return light;
    }
    return nullptr;
}

Vector3 Light::direction() const {
    return (transform()->rotation() * Vector3::forward).normalized();
}

void Light::OnEnable() {
    auto& lights = EnabledLights();
    // Removing this light first prevents a duplicate and sends a re-enabled light to the back: A,
    // B becomes B, A once A is disabled and enabled again. Dead references are dropped too.
    std::erase_if(lights, [this](const Ref<Light>& ref) { return !ref || ref.get() == this; });
    lights.emplace_back(this);
}

void Light::OnDisable() {
    std::erase_if(EnabledLights(), [this](const Ref<Light>& ref) { return !ref || ref.get() == this; });
}

void Light::Reflect(Visitor& v) {
    v.Field("color", color_);
    v.Field("intensity", intensity_);
}

}  // namespace engine
