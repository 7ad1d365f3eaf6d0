#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Color.h"

namespace engine {

class Visitor;

/// How fog thickens with the distance d ahead of the camera: linearly from fogStartDistance
/// to fogEndDistance, or as exp(-density·d), or as exp(-(density·d)²).
enum class FogMode { Linear, Exponential, ExponentialSquared };
PC_ENUM_NAMES(FogMode, "Linear", "Exponential", "ExponentialSquared")

/// The scene-wide look, with its defaults: ambient light, fog, and the blob shadows under casting
/// objects. RenderSettings holds the one in force; a scene keeps its own in SceneRenderSettings.
struct RenderLook {
    /// Whether fog is drawn.
    bool fog = false;
    /// Colour far surfaces fade to.
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// Density of the exponential modes, per world unit.
    float fogDensity = 0.01f;
    /// Where linear fog starts, world units ahead of the camera.
    float fogStartDistance = 0.0f;
    /// Where linear fog hides everything, world units ahead of the camera.
    float fogEndDistance = 300.0f;
    /// Light every lit surface receives whatever its facing (added to the directional light).
    Color ambientLight{0.4f, 0.4f, 0.42f, 1.0f};
    /// Darkness of a blob shadow right under its caster, 0..1.
    float blobShadowStrength = 0.35f;
    /// Height above the ground (world units) at which a blob shadow has faded out.
    float blobShadowFadeHeight = 6.0f;

    /// The serialised fields, in declaration order.
    void Reflect(Visitor& v);
};

}  // namespace engine
