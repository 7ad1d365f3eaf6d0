#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Camera;
class Visitor;

/// What LineRenderer and TrailRenderer share: a ribbon through world points that turns its flat
/// side to the main camera, with a width and a colour that vary along its length (0 at one end,
/// 1 at the other; each renderer says which end is which).
class RibbonRenderer : public Renderer {
public:
    /// Scales widthCurve, world units.
    float widthMultiplier() const { return widthMultiplier_; }
    void widthMultiplier(float value) { widthMultiplier_ = value; }
    /// Width along the ribbon, 0 at the start and 1 at the end (multiplied by widthMultiplier).
    const AnimationCurve& widthCurve() const { return widthCurve_; }
    void widthCurve(AnimationCurve value) { widthCurve_ = std::move(value); }
    /// Colour along the ribbon, 0 at the start and 1 at the end.
    const Gradient& colorGradient() const { return colorGradient_; }
    void colorGradient(Gradient value) { colorGradient_ = std::move(value); }
    /// Colour at the start; setting it makes the gradient a blend from it to endColor.
    Color startColor() const { return colorGradient_.Evaluate(0.0f); }
    void startColor(const Color& value);
    /// Colour at the end; setting it makes the gradient a blend from startColor to it.
    Color endColor() const { return colorGradient_.Evaluate(1.0f); }
    void endColor(const Color& value);

    /// The ribbon built by the last Render, in world space.
    const Mesh& mesh() const { return mesh_; }

    /// Fills `mesh` with a ribbon through world `points` (two vertices per point, the closing
    /// point repeated for a loop) facing `camera` (facing -z when null). `widthCurve` and
    /// `gradient` are read at each point's share of the total length; `reverse` reads them from
    /// the last point (1 - share).
    static void BuildRibbon(Mesh& mesh, const std::vector<Vector3>& points, bool loop,
                            const AnimationCurve& widthCurve, float widthMultiplier, const Gradient& gradient,
                            const Camera* camera, bool reverse = false);
    /// The material ribbons draw with when their renderer has none ("builtin:lines").
    static const Material& DefaultMaterial();

protected:
    /// `meshName` names the ribbon's mesh. The width starts constant at 1.
    explicit RibbonRenderer(const char* meshName);

    /// World box around the ribbon through `points`: the points, widened by the widest the
    /// curve gets (an empty box at this object's position without points).
    Bounds RibbonBounds(const std::vector<Vector3>& points) const;
    /// Builds the ribbon through world `points` facing the main camera and submits it (with the
    /// default material when the renderer has none); below two points it only empties the mesh.
    void SubmitRibbon(RenderQueue& queue, const std::vector<Vector3>& points, bool loop, bool reverse);
    /// The serialised width and colour: widthMultiplier, widthCurve, colorGradient.
    void ReflectWidthAndColor(Visitor& v);

private:
    float widthMultiplier_ = 1.0f;
    AnimationCurve widthCurve_;
    Gradient colorGradient_;
    Mesh mesh_;
};

}  // namespace engine
