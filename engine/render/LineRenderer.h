#pragma once

#include "engine/assets/TypeRegistry.h"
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

/// Draws a ribbon through a list of points that always turns its flat side to the main camera
/// (rings, guides, laser lines). Width and colour vary along the line's length: widthCurve and
/// colorGradient are read at 0 on the first point and 1 on the last (the closing point of a loop).
class LineRenderer : public Renderer {
    PC_COMPONENT(LineRenderer)
public:
    LineRenderer();

    /// Number of points; growing it appends points at the origin.
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void positionCount(int value);
    /// Sets point `index` (ignored when out of range).
    void SetPosition(int index, const Vector3& position);
    /// Point `index`, or zero when out of range.
    Vector3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::vector<Vector3> positions);
    /// Every point, in the space useWorldSpace says.
    const std::vector<Vector3>& GetPositions() const { return positions_; }

    /// Whether the points are world positions (else they are in this object's local space).
    bool useWorldSpace() const { return useWorldSpace_; }
    void useWorldSpace(bool value) { useWorldSpace_ = value; }
    /// Whether the last point joins back to the first.
    bool loop() const { return loop_; }
    void loop(bool value) { loop_ = value; }
    /// Scales widthCurve, world units.
    float widthMultiplier() const { return widthMultiplier_; }
    void widthMultiplier(float value) { widthMultiplier_ = value; }
    /// Width along the line, 0 at the start and 1 at the end (multiplied by widthMultiplier).
    const AnimationCurve& widthCurve() const { return widthCurve_; }
    void widthCurve(AnimationCurve value) { widthCurve_ = std::move(value); }
    /// Colour along the line, 0 at the start and 1 at the end.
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

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    /// The serialised settings: those of Renderer, then the points and the look.
    void Reflect(Visitor& v);

    /// Fills `mesh` with a ribbon through world `points` (two vertices per point, the closing
    /// point repeated for a loop) facing `camera` (facing -z when null). `widthCurve` and
    /// `gradient` are read at each point's share of the total length; `reverse` reads them from
    /// the last point (1 - share).
    static void BuildRibbon(Mesh& mesh, const std::vector<Vector3>& points, bool loop,
                            const AnimationCurve& widthCurve, float widthMultiplier, const Gradient& gradient,
                            const Camera* camera, bool reverse = false);
    /// The material ribbons draw with when their renderer has none ("builtin:lines").
    static const Material& DefaultMaterial();

private:
    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;

    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float widthMultiplier_ = 1.0f;
    AnimationCurve widthCurve_;
    Gradient colorGradient_;
    Mesh mesh_{"Line"};
};

}  // namespace engine
