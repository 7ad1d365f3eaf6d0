#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes() {
    PC_KEEP_TYPE(Camera);
}

}  // namespace engine
