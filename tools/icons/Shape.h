#pragma once

#include "engine/math/Vector2.h"

#include <functional>
#include <vector>

namespace icons {

using engine::Vector2;

/// A vector shape as a signed distance: negative inside, positive outside, in design units
/// (icons are designed on a grid of 128 units, x right, y down). Edges are anti-aliased from
/// the distance, so shapes stay crisp at any cell size.
using Shape = std::function<float(Vector2)>;

/// A disc of `radius` about `centre`.
Shape Circle(Vector2 centre, float radius);
/// A box between two corners with corners rounded by `radius` (0: sharp).
Shape RoundedBox(Vector2 min, Vector2 max, float radius);
/// A line from a to b, `width` thick, with round caps.
Shape Segment(Vector2 a, Vector2 b, float width);
/// A chain of segments through `points`, `width` thick, round caps and joins.
Shape Polyline(const std::vector<Vector2>& points, float width);
/// A closed polygon (either winding); `rounding` rounds its corners by growing the outline
/// by that many units.
Shape Polygon(std::vector<Vector2> points, float rounding = 0.0f);
/// A circular arc about `centre` from `fromDegrees` sweeping `sweepDegrees` (clockwise on screen,
/// 0 pointing right), `width` thick with round caps.
Shape Arc(Vector2 centre, float radius, float fromDegrees, float sweepDegrees, float width);
/// A ring: the band of `width` centred on a circle of `radius`.
Shape Ring(Vector2 centre, float radius, float width);
/// A regular star with `points` tips between the outer and the inner radius, first tip up.
Shape Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rounding = 0.0f);

/// Everything either shape covers.
Shape Union(Shape a, Shape b);
/// Everything any of the shapes covers.
Shape Union(std::vector<Shape> shapes);
/// What a covers and b does not.
Shape Subtract(Shape a, Shape b);
/// What both cover.
Shape Intersect(Shape a, Shape b);
/// The shape grown (positive) or shrunk (negative) by `amount` units.
Shape Grow(Shape shape, float amount);
/// The shape moved by `offset`.
Shape Translate(Shape shape, Vector2 offset);
/// The shape turned by `degrees` (clockwise on screen) about `pivot`.
Shape Rotate(Shape shape, Vector2 pivot, float degrees);
/// The shape mirrored left to right about the vertical line x = `axisX`.
Shape MirrorX(Shape shape, float axisX);

}  // namespace icons
