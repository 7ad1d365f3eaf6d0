#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/RibbonRenderer.h"

#include <vector>

namespace engine {

class Visitor;

/// Leaves a fading ribbon behind its object: the object's world position is recorded each frame
/// (once it has moved minVertexDistance from the last point) and each point lives `time`
/// seconds of game time. The ribbon faces the main camera; widthCurve and colorGradient are read
/// over its length, 0 at the object and 1 at the oldest point.
class TrailRenderer : public RibbonRenderer {
    PC_COMPONENT(TrailRenderer)
public:
    TrailRenderer();

    /// Seconds a point lives.
    float time() const { return time_; }
    void time(float value) { time_ = value; }
    /// Distance the object moves before a new point is recorded, world units.
    float minVertexDistance() const { return minVertexDistance_; }
    void minVertexDistance(float value) { minVertexDistance_ = value; }
    /// Whether new points are recorded (the old ones keep fading while it is off).
    bool emitting() const { return emitting_; }
    void emitting(bool value) { emitting_ = value; }

    /// Forgets every point.
    void Clear() { points_.clear(); }
    /// Number of recorded points.
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Recorded point `index` (0 is the oldest), world space; zero when out of range.
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    /// Records this frame's point and drops the expired ones.
    void LateUpdate() override;
    void OnDisable() override;

    /// The serialised settings: those of Renderer, then the trail's own, in declaration order.
    void Reflect(Visitor& v);

private:
    struct Point {
        Vector3 position;
        /// Game time it was recorded at.
        float time = 0.0f;
    };
    void DropExpired();
    /// The points drawn: the recorded ones then the object's own position while emitting.
    /// Fills drawn_ (its storage kept between frames) and returns it.
    const std::vector<Vector3>& DrawnPoints() const;

    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_;
    mutable std::vector<Vector3> drawn_;
};

}  // namespace engine
