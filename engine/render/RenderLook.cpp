/*
 * Passes the nine look settings to a visitor, each under a string matching its member name, so
 * renaming a string changes the key the visitor sees.
 */
#include "engine/render/RenderLook.h"

#include "engine/assets/Visitor.h"

namespace engine {

void RenderLook::Reflect(Visitor& v) {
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
