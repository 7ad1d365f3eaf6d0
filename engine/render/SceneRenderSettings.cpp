/*
 * Copies a scene's look settings into the global RenderSettings and describes the same fields to a
 * Visitor.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/assets/Visitor.h"

namespace engine {

PC_REGISTER_COMPONENT(SceneRenderSettings)

void SceneRenderSettings::Apply() const {
    // Every value is written, even the fog distances while fog is off, so none of these settings
    // carries over from before.
    RenderSettings::fog(fog);
    RenderSettings::fogColor(fogColor);
    RenderSettings::fogMode(fogMode);
    RenderSettings::fogDensity(fogDensity);
    RenderSettings::fogStartDistance(fogStartDistance);
    RenderSettings::fogEndDistance(fogEndDistance);
    RenderSettings::ambientLight(ambientLight);
    RenderSettings::blobShadowStrength(blobShadowStrength);
    RenderSettings::blobShadowFadeHeight(blobShadowFadeHeight);
}

// Visiting only touches the fields; values changed after Awake reach RenderSettings at the next
// Apply().
void SceneRenderSettings::Reflect(Visitor& v) {
    v.Field("fog", fog);
    v.Field("fogColor", fogColor);
    v.Field("fogMode", fogMode);
    v.Field("fogDensity", fogDensity);
    v.Field("fogStartDistance", fogStartDistance);
    v.Field("fogEndDistance", fogEndDistance);
    v.Field("ambientLight", ambientLight);
    v.Field("blobShadowStrength", blobShadowStrength);
    v.Field("blobShadowFadeHeight", blobShadowFadeHeight);
}

}  // namespace engine
