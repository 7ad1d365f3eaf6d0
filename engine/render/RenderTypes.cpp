/*
 * Lists the rendering components for PC_KEEP_TYPE in one start-up function; a new component that
 * scene data must name gets its own line here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes() {
    PC_KEEP_TYPE(Camera);
    PC_KEEP_TYPE(MeshFilter);
    PC_KEEP_TYPE(MeshRenderer);
    PC_KEEP_TYPE(Light);
    PC_KEEP_TYPE(BlobShadow);
    PC_KEEP_TYPE(SceneRenderSettings);
    PC_KEEP_TYPE(LineRenderer);
    PC_KEEP_TYPE(TrailRenderer);
    PC_KEEP_TYPE(ParticleSystem);
    PC_KEEP_TYPE(TextLabel);
}

}  // namespace engine
