#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class Visitor;

/// Clips everything below it (not its own graphics) to its rect transform's rectangle, for
/// drawing and for the pointer alike: a scroll view's viewport shows only what lies inside it.
/// Clipping is exact for unrotated content; rotated quads are kept or dropped whole.
class RectMask2D : public Behaviour {
    PC_COMPONENT(RectMask2D)
public:
    /// The serialised settings (none).
    void Reflect(Visitor&) {}
};

}  // namespace engine
