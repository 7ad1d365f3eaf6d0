#pragma once

#include "tools/icons/Shape.h"

#include "engine/math/Color.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace icons {

using engine::Color;

/// The colour a shape is filled with at a point (design units), straight alpha.
using Paint = std::function<Color(Vector2)>;

/// One colour everywhere.
Paint Solid(Color color);
/// `top` at y = y0 blending to `bottom` at y = y1 (clamped beyond).
Paint VerticalGradient(float y0, Color top, float y1, Color bottom);
/// `inner` at the centre blending to `outer` at `radius`, along a smooth curve.
Paint RadialGradient(Vector2 centre, float radius, Color inner, Color outer);
/// A colour given as 0xRRGGBB, with alpha.
Color Hex(uint32_t rgb, float alpha = 1.0f);

/// A picture of one sprite being drawn: premultiplied colour per pixel, one design unit per
/// pixel, origin top-left. Shapes are painted over what is there with anti-aliased edges (the
/// coverage of a pixel is read from the shape's distance at its centre).
class IconImage {
public:
    IconImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `shape` with `paint` over the picture; `opacity` scales the whole layer.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    /// Paints `shape` in one colour.
    void Fill(const Shape& shape, Color color) { Fill(shape, Solid(color)); }
    /// Erases what `shape` covers, through every layer painted so far.
    void Cut(const Shape& shape);

    /// Premultiplied colour of a pixel.
    const Color& At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    /// Straight-alpha 8-bit RGBA, top row first. Fully transparent pixels take the colour of
    /// the nearest painted ones, so that filtering at an edge never darkens it.
    std::vector<uint8_t> ToRgba8() const;

private:
    template <typename F>
    void ForEachCovered(const Shape& shape, F&& apply);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

}  // namespace icons
