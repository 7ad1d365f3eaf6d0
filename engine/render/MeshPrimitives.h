#pragma once

#include "engine/render/Mesh.h"

#include <string_view>

namespace engine {

/// The built-in meshes, generated in code with the usual sizes: a 1×1×1 cube centred on the
/// origin, a 10×10 plane in XZ facing +y, a 1×1 quad in XY facing −z, a cylinder 2 high with
/// radius 0.5 along y, a sphere of radius 0.5 and a triangular prism in a 1×1×1 box (triangle in
/// XY, extruded along z). Each has normals, uv, bounds and one sub-mesh.
class MeshPrimitives {
public:
    static Mesh Cube();
    static Mesh Plane();
    static Mesh Quad();
    static Mesh Cylinder();
    static Mesh Sphere();
    static Mesh Prism();
    /// The primitive called `kind` ("cube", "plane", "quad", "cylinder", "sphere", "prism");
    /// false (and `out` untouched) for any other name.
    static bool Create(std::string_view kind, Mesh& out);
};

}  // namespace engine
