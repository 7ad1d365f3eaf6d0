#include "engine/ui/RectMask2D.h"

namespace engine {

PC_REGISTER_COMPONENT(RectMask2D)

}  // namespace engine
