/*
 * Holds the reference that keeps RectTransform available to scene data.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterUiTypes() {
    PC_KEEP_TYPE(RectTransform);
}

}  // namespace engine
