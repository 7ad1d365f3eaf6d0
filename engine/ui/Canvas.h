#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Visitor;

/// The root of a screen interface: the object's rect transform becomes a surface of the
/// reference resolution's shape scaled to the game view, drawn over the 3D scene after it.
/// With scale-with-screen-size matching, a canvas authored for the reference resolution shows
/// the same layout in any game view of that aspect (the window letterboxes the game view to
/// 9:16, so every window does): one canvas unit is scaleFactor() pixels. Several canvases draw in
/// ascending sortingOrder (ties: the order they were enabled); the pointer reaches the top one
/// first. A canvas below another object's rect transform is part of the outer canvas.
class Canvas : public Behaviour {
    PC_COMPONENT(Canvas)
public:
    /// The size the interface is authored at, canvas units (portrait 1080 × 1920).
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void referenceResolution(const Vector2& value) { referenceResolution_ = value; }
    /// 0 scales by the width ratio, 1 by the height ratio, between them a blend in log space.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void matchWidthOrHeight(float value) { matchWidthOrHeight_ = value; }
    /// Drawing order among canvases: higher draws later, on top.
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int value) { sortingOrder_ = value; }

    /// Game-view pixels per canvas unit now.
    float scaleFactor() const;
    /// The canvas surface in canvas units around its centre (x = -width / 2).
    Rect rect() const;
    /// Whether this canvas is a root one (drawn by itself) rather than part of an outer canvas.
    bool isRootCanvas() const;
    /// Game-view pixel of a point given in canvas units from the canvas' centre.
    Vector2 CanvasToScreen(const Vector2& point) const;

    /// The enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> allCanvases();
    /// The same into `out` (cleared first), allocating nothing once `out` has the room.
    static void CollectCanvases(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

private:
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.5f;
    int sortingOrder_ = 0;
};

}  // namespace engine
