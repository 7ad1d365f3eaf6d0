// Built-in meshes. Each is assembled from vertices with explicit normals, and every triangle is
// wound so that Cross(b - a, c - a) points the same way as its vertices' normals (outwards):
// AddTriangle flips the ones that come out the other way and drops degenerate ones (the poles
// of the sphere), so the generators only need to list corners.

#include "engine/render/MeshPrimitives.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Collects the vertices and indices of one mesh. A generator calls Add() for the corners first,
// then AddTriangle(), which reads their stored positions and normals, and last Finish(), which
// moves the arrays out, so a builder makes one mesh.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    int Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }

    void AddTriangle(int a, int b, int c) {
        const Vector3& pa = positions[static_cast<size_t>(a)];
        const Vector3 face =
            Vector3::Cross(positions[static_cast<size_t>(b)] - pa, positions[static_cast<size_t>(c)] - pa);
        // The squared length is compared with a small limit and not with zero, because sin() of a
        // float pi is not exactly zero and leaves the sphere's bottom pole as a tiny ring.
        if (face.sqrMagnitude() < 1e-14f) return;
        const Vector3 expected = normals[static_cast<size_t>(a)] + normals[static_cast<size_t>(b)] +
                                 normals[static_cast<size_t>(c)];
        if (Vector3::Dot(face, expected) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // A flat rectangle facing `normal`: corners centre ± right ± up, uv over [0, 1]².
    void AddFace(const Vector3& centre, const Vector3& normal, const Vector3& up, float width, float height) {
        // `up` must be a unit vector at right angles to `normal`, or the size comes out wrong. For
        // the quad, back x up gives +x, so u grows along +x.
        const Vector3 right = Vector3::Cross(normal, up);
        const Vector3 r = right * (width * 0.5f), u = up * (height * 0.5f);
        const int v0 = Add(centre - r - u, normal, {0, 0});
        const int v1 = Add(centre + r - u, normal, {1, 0});
        const int v2 = Add(centre - r + u, normal, {0, 1});
        const int v3 = Add(centre + r + u, normal, {1, 1});
        AddTriangle(v0, v3, v1);
        AddTriangle(v3, v0, v2);
    }

    Mesh Finish(const char* name) {
        Mesh mesh(name);
        mesh.vertices(std::move(positions));
        mesh.normals(std::move(normals));
        mesh.uv(std::move(uvs));
        mesh.triangles(std::move(indices));
        mesh.RecalculateBounds();
        return mesh;
    }
};

constexpr int kSegments = 24;  // around the cylinder and the sphere
constexpr int kRings = 16;     // from pole to pole on the sphere

}  // namespace

Mesh MeshPrimitives::Cube() {
    Builder b;
    const Vector3 up = Vector3::up, fwd = Vector3::forward;
    b.AddFace(Vector3::right * 0.5f, Vector3::right, up, 1, 1);
    b.AddFace(Vector3::left * 0.5f, Vector3::left, up, 1, 1);
    // The top and bottom take forward as their up direction: with Vector3::up the cross product
    // with the normal would be zero, and the face would shrink to a line whose triangles are
    // dropped.
    b.AddFace(Vector3::up * 0.5f, Vector3::up, fwd, 1, 1);
    b.AddFace(Vector3::down * 0.5f, Vector3::down, fwd, 1, 1);
    b.AddFace(Vector3::forward * 0.5f, Vector3::forward, up, 1, 1);
    b.AddFace(Vector3::back * 0.5f, Vector3::back, up, 1, 1);
    return b.Finish("Cube");
}

// A grid of 10 by 10 unit cells centred on the origin: 11 x 11 = 121 vertices and 200 triangles.
Mesh MeshPrimitives::Plane() {
    Builder b;
    constexpr int cells = 10;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = -5.0f + static_cast<float>(i), z = -5.0f + static_cast<float>(j);
            b.Add({x, 0, z}, Vector3::up, {static_cast<float>(i) / cells, static_cast<float>(j) / cells});
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Vertices lie row by row, 11 to a row, so the first cell uses 0, 1, 11 and 12.
            const int v0 = j * (cells + 1) + i, v1 = v0 + 1, v2 = v0 + cells + 1, v3 = v2 + 1;
            b.AddTriangle(v0, v3, v1);
            b.AddTriangle(v3, v0, v2);
        }
    }
    return b.Finish("Plane");
}

Mesh MeshPrimitives::Quad() {
    Builder b;
    b.AddFace(Vector3::zero, Vector3::back, Vector3::up, 1, 1);
    return b.Finish("Quad");
}

Mesh MeshPrimitives::Cylinder() {
    Builder b;
    const float radius = 0.5f, half = 1.0f;
    // Side: a column of two vertices per segment edge, the seam duplicated for the uv.
    for (int i = 0; i <= kSegments; ++i) {
        // The last column, i = 24, stands where the first does but has u = 1 instead of 0. Without
        // it the last segment would run u from 23/24 back to 0.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        const float u = static_cast<float>(i) / kSegments;
        b.Add(n * radius + Vector3{0, -half, 0}, n, {u, 0});
        b.Add(n * radius + Vector3{0, half, 0}, n, {u, 1});
    }
    for (int i = 0; i < kSegments; ++i) {
        // Column i has its bottom vertex at 2i and its top at 2i + 1, so segment 3 joins 6, 7, 8
        // and 9.
        const int v0 = 2 * i, v1 = v0 + 1, v2 = v0 + 2, v3 = v0 + 3;
        b.AddTriangle(v0, v1, v3);
        b.AddTriangle(v0, v3, v2);
    }
    // Caps: a centre and a ring each, with their own vertices so the rim stays sharp.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? half : -half;
        const Vector3 n = side == 0 ? Vector3::up : Vector3::down;
        const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        // Read after the centre is added, so it is the index of the first ring vertex: 51 for the
        // top cap, after 50 side vertices and the centre.
        const int first = static_cast<int>(b.positions.size());
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
            const float c = std::cos(a), s = std::sin(a);
            b.Add({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        // In this order the cross product points down, so AddTriangle() swaps corners on the top
        // cap and keeps the order on the bottom one. The ring's last vertex repeats its first, so
        // first + i + 1 needs no wrap.
        for (int i = 0; i < kSegments; ++i)
            b.AddTriangle(centre, first + i, first + i + 1);
    }
    return b.Finish("Cylinder");
}

Mesh MeshPrimitives::Sphere() {
    Builder b;
    const float radius = 0.5f;
    for (int j = 0; j <= kRings; ++j) {
        const float theta = Mathf::PI * static_cast<float>(j) / kRings;  // 0 at the top
        for (int i = 0; i <= kSegments; ++i) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            b.Add(n * radius, n, {static_cast<float>(i) / kSegments, 1.0f - static_cast<float>(j) / kRings});
        }
    }
    for (int j = 0; j < kRings; ++j) {
        for (int i = 0; i < kSegments; ++i) {
            // A row has 25 vertices, so the cell at j = 1, i = 0 uses 25, 26, 50 and 51. Cells
            // that touch a pole have one triangle with no area, which is dropped, leaving 24 x 30
            // = 720.
            const int v0 = j * (kSegments + 1) + i, v1 = v0 + 1, v2 = v0 + kSegments + 1, v3 = v2 + 1;
            b.AddTriangle(v0, v1, v3);
            b.AddTriangle(v0, v3, v2);
        }
    }
    return b.Finish("Sphere");
}

Mesh MeshPrimitives::Prism() {
    Builder b;
    const Vector2 corners[3] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    // The two triangular ends.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -0.5f : 0.5f;
        const Vector3 n = side == 0 ? Vector3::back : Vector3::forward;
        int v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = b.Add({corners[k].x, corners[k].y, z}, n, {corners[k].x + 0.5f, corners[k].y + 0.5f});
        // This order faces +z, so AddTriangle() swaps it for the end at z = -0.5.
        b.AddTriangle(v[0], v[1], v[2]);
    }
    // Three flat sides.
    for (int k = 0; k < 3; ++k) {
        const Vector2 p = corners[k], q = corners[(k + 1) % 3];
        const Vector3 edge{q.x - p.x, q.y - p.y, 0};
        // The bottom edge (1, 0) gives (0, -1), which points down and out; listing the corners
        // clockwise would turn the normals inwards, and the winding with them.
        const Vector3 n =
            Vector3{edge.y, -edge.x, 0}.normalized();  // outward for a counter-clockwise XY triangle
        const int v0 = b.Add({p.x, p.y, -0.5f}, n, {0, 0});
        const int v1 = b.Add({q.x, q.y, -0.5f}, n, {1, 0});
        const int v2 = b.Add({p.x, p.y, 0.5f}, n, {0, 1});
        const int v3 = b.Add({q.x, q.y, 0.5f}, n, {1, 1});
        b.AddTriangle(v0, v3, v1);
        b.AddTriangle(v3, v0, v2);
    }
    return b.Finish("Prism");
}

// Names must match exactly, in lower case. An unknown one returns false and leaves `out` as it
// was.
bool MeshPrimitives::Create(std::string_view kind, Mesh& out) {
    if (kind == "cube")
        out = Cube();
    else if (kind == "plane")
        out = Plane();
    else if (kind == "quad")
        out = Quad();
    else if (kind == "cylinder")
        out = Cylinder();
    else if (kind == "sphere")
        out = Sphere();
    else if (kind == "prism")
        out = Prism();
    else
        return false;
    return true;
}

}  // namespace engine
