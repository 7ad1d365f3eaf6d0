#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Mesh;

/// The boxes the renderer culls with.
class RenderBounds {
public:
    /// Object-space box of a mesh: its bounds() when they have a size, else the box around its
    /// vertices (meshes made in code often never compute their bounds).
    static Bounds OfMesh(const Mesh& mesh);
    /// World-space box around an object-space box moved by `localToWorld`.
    static Bounds Transform(const Bounds& local, const Matrix4x4& localToWorld);
};

}  // namespace engine
