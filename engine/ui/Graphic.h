#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <vector>

namespace engine {

class Texture2D;
class Visitor;

/// One quad of interface geometry: four corners (any shape; a triangle repeats a corner) in
/// the element's rect space, with texture coordinates and a colour, drawn with one texture.
struct UiQuad {
    /// Corners in order around the quad.
    Vector2 position[4];
    Vector2 uv[4];
    Color color = Color::white;
    /// Index into UiGeometry::textures.
    int texture = 0;
    /// True when the corners are min, (min.x, max.y), max, (max.x, min.y) of an axis-aligned
    /// rectangle with matching texture coordinates, so that a mask can crop it exactly.
    bool axisAligned = true;
};

/// What a graphic draws: quads and the textures they sample.
struct UiGeometry {
    std::vector<UiQuad> quads;
    std::vector<std::shared_ptr<Texture2D>> textures;
    /// Game-view pixels per unit of the rect space being filled (texts pick their glyph size by it).
    float pixelsPerUnit = 1.0f;

    void Clear() {
        quads.clear();
        textures.clear();
    }
    /// The index of texture in `textures`, adding it when new.
    int TextureIndex(const std::shared_ptr<Texture2D>& texture);
    /// Adds an axis-aligned rectangle.
    void AddRect(const Rect& rect, const Rect& uv, const Color& color, int texture);
};

/// Base of everything an interface draws (images, raw images, texts). A graphic fills its
/// rect transform's rectangle; its colour is multiplied by the canvas groups' alpha. A graphic
/// that is a raycast target catches the pointer over its rectangle, which then reaches nothing
/// below it. An object draws one graphic (the first it has).
class Graphic : public Behaviour {
public:
    /// Tint of the whole graphic.
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    /// A second tint a widget applies for its state (pressed, disabled), multiplied with color
    /// when drawn; white unless a widget sets it.
    const Color& stateTint() const { return stateTint_; }
    void stateTint(const Color& value) { stateTint_ = value; }
    /// Whether the pointer hits this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool value) { raycastTarget_ = value; }

    /// The graphic's rect transform (null when the object has none: nothing is drawn).
    RectTransform* rectTransform() const;
    /// Adds this graphic's quads for `rect` (its rect in its own space) to `out`.
    virtual void Populate(const Rect& rect, UiGeometry& out) = 0;
    /// Whether `point` (rect space) counts as a hit; the rectangle by default.
    virtual bool HitTest(const Rect& rect, const Vector2& point) const { return rect.Contains(point); }

    /// A plain white texture for untextured graphics (shared by all, so they batch).
    static const std::shared_ptr<Texture2D>& WhiteTexture();

protected:
    /// The color and raycastTarget fields (subclasses call it first from their Reflect).
    void ReflectGraphic(Visitor& v);

    Color color_ = Color::white;
    bool raycastTarget_ = true;
    Color stateTint_ = Color::white;
};

}  // namespace engine
