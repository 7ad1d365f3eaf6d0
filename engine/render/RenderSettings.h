#pragma once

#include "engine/math/Color.h"
#include "engine/render/RenderLook.h"

namespace engine {

/// The scene-wide look in force (see RenderLook for what each value means). One set for the
/// whole program (a scene sets it through SceneRenderSettings); Reset() restores the defaults.
class RenderSettings {
public:
    /// Every value at once; setting it clamps the shadow values as their own setters do.
    static const RenderLook& look();
    static void look(const RenderLook& value);

    /// Whether fog is drawn.
    static bool fog();
    static void fog(bool value);
    /// Colour far surfaces fade to.
    static const Color& fogColor();
    static void fogColor(const Color& value);
    static FogMode fogMode();
    static void fogMode(FogMode value);
    /// Density of the exponential modes, per world unit.
    static float fogDensity();
    static void fogDensity(float value);
    /// Where linear fog starts, world units ahead of the camera.
    static float fogStartDistance();
    static void fogStartDistance(float value);
    /// Where linear fog hides everything, world units ahead of the camera.
    static float fogEndDistance();
    static void fogEndDistance(float value);
    /// Light every lit surface receives whatever its facing (added to the directional light).
    static const Color& ambientLight();
    static void ambientLight(const Color& value);

    /// Darkness of a blob shadow right under its caster, 0..1.
    static float blobShadowStrength();
    static void blobShadowStrength(float value);
    /// Height above the ground (world units) at which a blob shadow has faded out.
    static float blobShadowFadeHeight();
    static void blobShadowFadeHeight(float value);

    /// How much of a surface's own colour is left at `distance` ahead of the camera: 1 without
    /// fog or before it starts, falling to 0 where fog hides everything. The shaders use the same
    /// formula.
    static float FogFactor(float distance);

    /// Back to the defaults of RenderLook: no fog (grey, exponential squared, density 0.01,
    /// linear 0 … 300), ambient (0.4, 0.4, 0.42), blob shadows 0.35 strong fading out 6 units up.
    static void Reset();
};

}  // namespace engine
