#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/RenderLook.h"

namespace engine {

class Visitor;

/// A scene's ambient light, fog and blob-shadow look, kept as data in the scene and put into
/// RenderSettings when the object wakes (and again whenever Apply() is called). The values and
/// their defaults are those of RenderLook.
class SceneRenderSettings : public Behaviour, public RenderLook {
    PC_COMPONENT(SceneRenderSettings)
public:
    /// Copies every value into RenderSettings.
    void Apply() const;

    void Awake() override { Apply(); }

    /// The serialised settings: RenderLook's fields, in its declaration order.
    void Reflect(Visitor& v) { RenderLook::Reflect(v); }
};

}  // namespace engine
