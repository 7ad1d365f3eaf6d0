#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Visitor;

/// A round blob shadow under this object's position, for objects whose look is drawn elsewhere
/// (each section of a strip drawn as one ribbon) or that want a shadow of their own size. A
/// renderer with castShadows gets one sized from its bounds without this component.
class BlobShadow : public Behaviour {
    PC_COMPONENT(BlobShadow)
public:
    /// Every enabled blob shadow on an active object, in enable order.
    static std::vector<BlobShadow*> allShadows();
    /// The same into `out` (cleared first), reusing its storage.
    static void CollectShadows(std::vector<BlobShadow*>& out);

    /// Radius of the shadow right under the object, world units.
    float radius = 0.5f;
    /// Multiplies RenderSettings::blobShadowStrength, 0..1.
    float strength = 1.0f;

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
