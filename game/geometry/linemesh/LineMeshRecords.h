#pragma once

#include "engine/math/Vector2.h"

#include <utility>
#include <vector>

namespace engine {
class Visitor;
}

/// One sub-mesh's triangle index list (three vertex indices per triangle) of a line mesh, or the
/// positions in such a list that a control point wrote.
struct SubTriangles {
    /// Vertex indices, three per triangle (or, in a point's record, positions in a list).
    std::vector<int> triangles;

    /// An empty list.
    SubTriangles() = default;
    /// A copy of a given list.
    explicit SubTriangles(std::vector<int> _triangles) : triangles(std::move(_triangles)) {}

    /// Lists the serialised fields.
    void Reflect(engine::Visitor& v);
};

/// Texture tiling and offset of one sub-mesh of a line mesh: u runs across the cross-section,
/// v along the line (world units).
struct UVsOption {
    /// Scale applied after the offset.
    engine::Vector2 tilling = engine::Vector2{1, 1};
    /// Added before the tiling.
    engine::Vector2 offset = engine::Vector2{0, 0};

    /// Tiling (1, 1) and no offset.
    UVsOption() = default;
    /// The given tiling and offset.
    UVsOption(const engine::Vector2& _tilling, const engine::Vector2& _offset)
        : tilling(_tilling), offset(_offset) {}

    /// Lists the serialised fields.
    void Reflect(engine::Visitor& v);
};
