#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// A 2D affine map: p ↦ x·p.x + y·p.y + origin.
struct UiAffine {
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};
    Vector2 origin{0.0f, 0.0f};

    Vector2 Apply(const Vector2& p) const {
        return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y};
    }
    /// This map after `inner` (inner first).
    UiAffine operator*(const UiAffine& inner) const;
    /// The inverse map (the identity when this one is singular).
    UiAffine Inverse() const;
    /// Whether the axes stay parallel to the screen's (no rotation or shear).
    bool AxisAligned() const;
    /// Average length of the two axes: pixels per unit.
    float Scale() const;
};

/// One graphic of the frame's interface, in drawing order, with everything its canvas, parents
/// and groups made of it.
struct UiElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// The graphic's rectangle in its own rect space.
    Rect rect;
    /// Rect space to game-view pixels (origin bottom-left).
    UiAffine toScreen;
    /// The canvas groups in force.
    CanvasGroupState group;
    /// The masks' clip rectangle in game-view pixels, when one is in force.
    bool clipped = false;
    Rect clip;

    /// Whether a game-view pixel lies on this graphic (its rectangle and its clip).
    bool Hits(const Vector2& screenPoint) const;
};

/// Lays the canvases out and lists their graphics in drawing order: root canvases by sorting
/// order, each one depth first in hierarchy order (later siblings draw on top). Layout groups
/// place their children on the way down. The renderer draws this list; the event system
/// raycasts it from the end.
class CanvasFrame {
public:
    /// Rebuilds `out` for the present state of the scene.
    static void Build(std::vector<UiElement>& out);
    /// Rect space to game-view pixels of an object under a root canvas, and the canvas; false
    /// for an object that is not part of an active canvas.
    static bool ScreenTransform(const GameObject* object, UiAffine& toScreen, Canvas** canvas = nullptr);
    /// The map from an object's parent space to its own rect space for a rect transform (its pivot
    /// position, rotation and scale, and a pressed selectable's feedback scale).
    static UiAffine LocalTransform(const RectTransform& rt);
};

}  // namespace engine
