#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Visitor;

/// An axis-aligned rectangle: corner (x, y) and size, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// Left edge.
    float xMin() const { return x; }
    /// Right edge.
    float xMax() const { return x + width; }
    /// Bottom edge.
    float yMin() const { return y; }
    /// Top edge.
    float yMax() const { return y + height; }
    /// Width and height.
    Vector2 size() const { return {width, height}; }
    /// Middle point.
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when point lies inside or on the edges (rects of negative size contain nothing).
    bool Contains(const Vector2& point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }
};

/// Gives a game object a 2D layout rectangle inside its parent's. The anchors are two points,
/// normalised in the parent rect (0,0 bottom-left, 1,1 top-right); the rect's size is the span
/// between them plus sizeDelta, and its pivot sits at the anchor point the pivot picks, moved by
/// anchoredPosition. The parent rect is that of the parent object's RectTransform; an object
/// without one above it (a root) lays out in the screen, in pixels, unless it is a Canvas: then
/// its rect is the canvas surface (the reference resolution scaled to the game view, in canvas
/// units). Layout only: the canvas walk (CanvasFrame) draws and hit-tests.
class RectTransform : public Component {
    PC_COMPONENT(RectTransform)
public:
    /// The two directions a size can be set along.
    enum class Axis { Horizontal = 0, Vertical = 1 };

    /// Lower-left anchor, normalised in the parent rect.
    const Vector2& anchorMin() const { return anchorMin_; }
    void anchorMin(const Vector2& value) { anchorMin_ = value; }
    /// Upper-right anchor, normalised in the parent rect.
    const Vector2& anchorMax() const { return anchorMax_; }
    void anchorMax(const Vector2& value) { anchorMax_ = value; }
    /// Point the rect turns and scales about, normalised in the rect itself.
    const Vector2& pivot() const { return pivot_; }
    void pivot(const Vector2& value) { pivot_ = value; }
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void anchoredPosition(const Vector2& value) { anchoredPosition_ = value; }
    /// Size minus the span between the anchors (the whole size when the anchors meet).
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void sizeDelta(const Vector2& value) { sizeDelta_ = value; }

    /// Lower-left corner's offset from the lower-left anchor; setting it keeps offsetMax.
    Vector2 offsetMin() const;
    void offsetMin(const Vector2& value);
    /// Upper-right corner's offset from the upper-right anchor; setting it keeps offsetMin.
    Vector2 offsetMax() const;
    void offsetMax(const Vector2& value);

    /// The rect in its own space, the pivot at the origin: x = -pivot.x · width.
    Rect rect() const;
    /// The rect this one lays out in: the parent RectTransform's rect, or the screen (origin
    /// bottom-left, pixels) for an object without one.
    Rect parentRect() const;
    /// The parent object's RectTransform, or null.
    RectTransform* parentRectTransform() const;
    /// Where the pivot sits in the parent's space (relative to the parent's pivot; to the
    /// screen's bottom-left corner for a root).
    Vector2 localPivotPosition() const;

    /// Makes the rect `size` long along axis with the anchors unchanged (adjusts sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
