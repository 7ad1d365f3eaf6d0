#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/RibbonRenderer.h"

#include <vector>

namespace engine {

class Visitor;

/// Draws a ribbon through a list of points that always turns its flat side to the main camera
/// (rings, guides, laser lines). Width and colour vary along the line's length: widthCurve and
/// colorGradient are read at 0 on the first point and 1 on the last (the closing point of a loop).
class LineRenderer : public RibbonRenderer {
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

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    /// The serialised settings: those of Renderer, then the points and the look.
    void Reflect(Visitor& v);

private:
    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;

    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace engine
