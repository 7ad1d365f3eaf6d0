#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Visitor;

/// A scene's ambient light, fog and blob-shadow look, kept as data in the scene and put into
/// RenderSettings when the object wakes (and again whenever Apply() is called).
class SceneRenderSettings : public Behaviour {
    PC_COMPONENT(SceneRenderSettings)
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// Per world unit.
    float fogDensity = 0.01f;
    /// World units ahead of the camera.
    float fogStartDistance = 0.0f;
    /// World units ahead of the camera.
    float fogEndDistance = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.42f, 1.0f};
    /// 0..1.
    float blobShadowStrength = 0.35f;
    /// World units.
    float blobShadowFadeHeight = 6.0f;

    /// Copies every value into RenderSettings.
    void Apply() const;

    void Awake() override { Apply(); }

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);
};

}  // namespace engine
