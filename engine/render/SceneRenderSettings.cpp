/*
 * Registers the component type and passes its own RenderLook values to RenderSettings.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/render/RenderSettings.h"

namespace engine {

PC_REGISTER_COMPONENT(SceneRenderSettings)

void SceneRenderSettings::Apply() const {
    RenderSettings::look(*this);
}

}  // namespace engine
