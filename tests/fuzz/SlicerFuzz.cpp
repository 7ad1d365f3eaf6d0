// Feeds arbitrary meshes and planes to the mesh slicer. The bytes give a plane, a cap sub-mesh and
// a mesh: positions either on a coarse grid (so that many corners coincide or lie exactly on the
// plane) or as raw floats (infinities and NaNs included), normals, UVs, and triangles whose
// indices may point past the vertices. Nothing may crash; an unreadable mesh must be refused; a
// cut must give two well-formed halves (three vertices per triangle, every index valid, every
// vertex on its own side of the plane, no NaN from finite input) and anything else no halves.

#include "engine/core/Debug.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/slicing/MeshSlicer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Reads the input front to back; past its end every read gives zeros.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    /// A coordinate on a grid of 1/64 within -4..4.
    float Grid() {
        const int v = static_cast<int>(Byte()) | (static_cast<int>(Byte()) << 8);
        return static_cast<float>(static_cast<int16_t>(v) % 256) / 64.0f;
    }
    float Raw() {
        uint8_t b[4] = {Byte(), Byte(), Byte(), Byte()};
        float f;
        std::memcpy(&f, b, sizeof f);
        return f;
    }
    bool done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Stops the fuzzer on a broken promise, naming the line.
#define Check(condition)                                                                      \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "slicer_fuzz:%d: check failed: %s\n", __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

void CheckHalf(const Mesh& half, const engine::Plane& plane, int capSubMesh, bool positive, bool finiteInput,
               float tolerance) {
    Check(half.Validate().empty());
    Check(half.normals().size() == half.vertices().size());
    Check(half.uv().size() == half.vertices().size());
    size_t indices = 0;
    for (int s = 0; s < half.subMeshCount(); ++s)
        indices += half.GetTriangles(s).size();
    Check(indices == half.vertices().size());
    Check(indices > 0);
    Check(half.subMeshCount() >= 1 && half.subMeshCount() <= capSubMesh + 1 + 3);
    if (!finiteInput) return;
    // A raw plane's normal need not be unit length: sides are measured in its own units, and only
    // checked while that scale keeps rounding small.
    const float length = plane.normal().magnitude();
    const bool sidesMeasurable = length > 1e-3f && length < 1e3f;
    for (const Vector3& v : half.vertices()) {
        Check(Finite(v));
        if (!sidesMeasurable) continue;
        const float side = plane.GetDistanceToPoint(v) / length;
        Check(positive ? side > -tolerance : side < tolerance);
    }
    for (const Vector3& n : half.normals())
        Check(Finite(n));
    for (const Vector2& uv : half.uv())
        Check(std::isfinite(uv.x) && std::isfinite(uv.y));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const uint8_t flags = in.Byte();
    const bool raw = (flags & 1) != 0;
    const int capSubMesh = (flags >> 1) % 4;
    const int subMeshes = 1 + (flags >> 3) % 3;
    auto read = [&] { return raw ? in.Raw() : in.Grid(); };

    const Vector3 normal{read(), read(), read()};
    const float distance = read();
    const engine::Plane plane = raw ? [&] {
        engine::Plane p;
        p.normal(normal);
        p.distance(distance);
        return p;
    }()
                                    : engine::Plane(normal, distance);

    const int vertexCount = 1 + in.Byte() % 48;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    for (int i = 0; i < vertexCount; ++i) {
        vertices.push_back({read(), read(), read()});
        normals.push_back({in.Grid(), in.Grid(), in.Grid()});
        uv.push_back({in.Grid(), in.Grid()});
    }
    Mesh mesh("Fuzz");
    mesh.vertices(vertices);
    mesh.normals(normals);
    mesh.uv(uv);
    mesh.subMeshCount(subMeshes);
    for (int s = 0; s < subMeshes; ++s) {
        std::vector<int> triangles;
        const int count = in.Byte() % 40;
        for (int t = 0; t < count * 3; ++t)
            triangles.push_back(in.Byte() % (vertexCount + 1));
        mesh.SetTriangles(std::move(triangles), s);
    }

    bool finiteInput = Finite(plane.normal()) && std::isfinite(plane.distance());
    float scale = std::fabs(plane.distance());
    for (const Vector3& v : vertices) {
        finiteInput = finiteInput && Finite(v) && std::fabs(v.x) < 1e6f && std::fabs(v.y) < 1e6f &&
                      std::fabs(v.z) < 1e6f;
        scale = std::fmax(scale, std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z));
    }
    finiteInput = finiteInput && scale < 1e6f;

    const MeshSliceResult halves = MeshSlicer::SliceMesh(mesh, plane, capSubMesh);
    const bool readable =
        mesh.Validate().empty() && Finite(plane.normal()) && std::isfinite(plane.distance()) && [&] {
            for (const Vector3& v : vertices)
                if (!Finite(v)) return false;
            return true;
        }();
    Check(readable == (halves.outcome != MeshSliceOutcome::InvalidMesh));
    Check(halves.sliced() == (halves.positive != nullptr));
    Check(halves.sliced() == (halves.negative != nullptr));
    if (halves.sliced()) {
        const float tolerance = 1e-4f * (scale + 1.0f);
        CheckHalf(*halves.positive, plane, capSubMesh, true, finiteInput, tolerance);
        CheckHalf(*halves.negative, plane, capSubMesh, false, finiteInput, tolerance);
    }
    // The same cut again gives the same halves (no state kept between cuts).
    const MeshSliceResult again = MeshSlicer::Cut(mesh, plane, capSubMesh);
    Check(again.outcome == halves.outcome);
    if (again.sliced()) {
        Check(again.positive->vertices().size() == halves.positive->vertices().size());
        Check(again.negative->vertices().size() == halves.negative->vertices().size());
    }
    return 0;
}
