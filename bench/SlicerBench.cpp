// Our mesh slicer side by side with vtkClipClosedSurface and CGAL's clip() on the same closed
// meshes and the same planes: a 12-triangle cube, a 500-triangle sphere and ellipsoids of 5 000
// and 50 000 triangles. Each benchmark makes both halves of one cut per iteration, cycling over
// 16 planes through the middle part of the mesh; its counters give the share of closed halves
// and how far the halves' volumes stray from the whole. At exit a table gives the time per cut
// and the ratios. VTK and CGAL are optional: without them their benchmarks are skipped.
#include "compare/SliceComparison.h"

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "game/slicing/MeshSlicer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using slicecompare::CutHalves;
using slicecompare::CutPlane;
using slicecompare::IndexedMesh;

// One test mesh with what the benchmarks need to cut it, built by MakeShape and then only read.
// The name doubles as the key under which Summary looks up the times.
struct Shape {
    const char* name;
    Mesh mesh;            // as the game holds it
    IndexedMesh indexed;  // welded, for the other libraries
    std::vector<CutPlane> planes;
    // Signed volume of the uncut mesh. CheckHalves divides by it, so the mesh has to be closed,
    // with its triangles wound outwards, to give a value above zero.
    double volume = 0;
};

/// An ellipsoid of radii rx, ry, rz with `rings` bands of `segments` quads and single points at
/// the poles: segments * (2 * rings - 2) triangles, vertices shared.
Mesh Ellipsoid(int rings, int segments, float rx, float ry, float rz) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    // Stretches a point of the unit sphere by the radii and returns its vertex index. The normal
    // divides by the radii instead: with rx = 0.5 and ry = 0.25 the unit point (0.6, 0.8, 0) lands
    // at (0.3, 0.2, 0), and its normal points along (1.2, 3.2, 0).
    auto add = [&](const Vector3& unit, float u, float v) {
        vertices.push_back({unit.x * rx, unit.y * ry, unit.z * rz});
        normals.push_back(Vector3(unit.x / rx, unit.y / ry, unit.z / rz).normalized());
        uv.push_back({u, v});
        return static_cast<int>(vertices.size()) - 1;
    };
    const int top = add({0, 1, 0}, 0.5f, 1);
    std::vector<int> grid;
    // The rows between the poles, stored from the top down: 11 rings of 25 segments give 10 rows,
    // so 250 grid points and 252 vertices with the poles.
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            grid.push_back(
                add({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)},
                    static_cast<float>(s) / static_cast<float>(segments),
                    1.0f - static_cast<float>(r) / static_cast<float>(rings)));
        }
    const int bottom = add({0, -1, 0}, 0.5f, 0);
    // Rows 0 and `rings` collapse to the single pole points, so grid starts at row 1, hence r - 1.
    // The modulo joins the last column to the first: with 25 segments, s = 25 gives column 0
    // again, and the seam shares its vertices instead of leaving a gap.
    auto at = [&](int r, int s) {
        if (r == 0) return top;
        if (r == rings) return bottom;
        return grid[static_cast<size_t>((r - 1) * segments + s % segments)];
    };
    std::vector<int> triangles;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The quad is split along a-d. In the top band a and b are both the pole, and in the
            // bottom band c and d are, so the triangle that would have no area is left out there.
            const int a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            if (r != 0) triangles.insert(triangles.end(), {a, b, d});
            if (r != rings - 1) triangles.insert(triangles.end(), {a, d, c});
        }
    Mesh mesh("Ellipsoid");
    mesh.vertices(std::move(vertices));
    mesh.normals(std::move(normals));
    mesh.uv(std::move(uv));
    mesh.triangles(std::move(triangles));
    mesh.RecalculateBounds();
    return mesh;
}

/// The mesh with equal positions merged into one vertex.
IndexedMesh Weld(const Mesh& mesh) {
    IndexedMesh out;
    std::map<std::tuple<float, float, float>, int> index;
    std::vector<int> remap;
    for (const Vector3& v : mesh.vertices()) {
        // Only exactly equal coordinates merge; near neighbours stay apart. The size of the map
        // before the insertion is the number of the next new vertex, which keeps the indices in
        // step with out.xyz.
        auto [it, added] =
            index.try_emplace({v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}, static_cast<int>(index.size()));
        if (added) out.xyz.insert(out.xyz.end(), {v.x, v.y, v.z});
        remap.push_back(it->second);
    }
    // Triangles keep their order and their corner order, so the winding survives the merge.
    for (int i : mesh.triangles())
        out.triangles.push_back(remap[static_cast<size_t>(i)]);
    return out;
}

// Writes the triangles out as nine doubles each, in winding order and without sharing corners,
// which is the layout Volume and IsClosed read.
std::vector<double> Corners(const Mesh& mesh) {
    std::vector<double> corners;
    for (int i : mesh.triangles()) {
        const Vector3& v = mesh.vertices()[static_cast<size_t>(i)];
        corners.insert(corners.end(), {v.x, v.y, v.z});
    }
    return corners;
}

Shape MakeShape(const char* name, Mesh mesh) {
    // The mesh is moved into the shape first, so the steps below must read shape.mesh and not the
    // parameter.
    Shape shape{name, std::move(mesh), {}, {}, 0};
    shape.indexed = Weld(shape.mesh);
    shape.volume = slicecompare::Volume(Corners(shape.mesh));
    // The generator starts from the same seed for each shape, so runs of one build repeat their
    // planes, and the shapes share the same normals with points placed in proportion to their
    // bounds.
    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const engine::Bounds& bounds = shape.mesh.bounds();
    while (shape.planes.size() < 16) {
        const Vector3 normal(unit(random), unit(random), unit(random));
        // A very short draw gives a poor direction. Skipping it adds no plane, so the loop still
        // ends with 16.
        if (normal.sqrMagnitude() < 0.05f) continue;
        // Keeps the plane near the middle: where the extent is 0.5, the point lies at most 0.2
        // from the centre on that axis.
        const Vector3 point =
            bounds.center() +
            Vector3::Scale(bounds.extents(), Vector3(unit(random), unit(random), unit(random))) * 0.4f;
        const engine::Plane plane(normal, point);
        shape.planes.push_back({plane.normal().x, plane.normal().y, plane.normal().z, plane.distance()});
    }
    return shape;
}

// Built on the first call and kept until exit. The order matters, because the benchmark arguments
// are indices into this list. The benchmarks call this before Record first calls TheSummary, so
// the list is destroyed after the summary, whose destructor still loops over it.
std::vector<Shape>& Shapes() {
    static std::vector<Shape> shapes = [] {
        std::vector<Shape> list;
        list.push_back(MakeShape("Cube12", engine::MeshPrimitives::Cube()));
        list.push_back(MakeShape("Sphere500", Ellipsoid(11, 25, 0.5f, 0.5f, 0.5f)));
        list.push_back(MakeShape("Ellipsoid5k", Ellipsoid(51, 50, 0.5f, 0.35f, 0.3f)));
        list.push_back(MakeShape("Ellipsoid50k", Ellipsoid(101, 250, 0.5f, 0.35f, 0.3f)));
        return list;
    }();
    return shapes;
}

engine::Plane ToPlane(const CutPlane& p) {
    return engine::Plane(
        Vector3(static_cast<float>(p.nx), static_cast<float>(p.ny), static_cast<float>(p.nz)),
        static_cast<float>(p.distance));
}

/// Mean time per cut of every benchmark's longest run, for the table at exit.
struct Summary {
    std::map<std::string, std::map<std::string, double>> microseconds;  // shape -> library -> us

    // Runs at exit, when the static in TheSummary is destroyed. Rows follow the order of Shapes()
    // rather than the map's alphabetical one, and shapes without a recorded time get no row.
    ~Summary() {
        if (microseconds.empty()) return;
        std::printf("\nTime per cut (both halves), microseconds, and how many times our slicer is faster:\n");
        std::printf("%-14s %12s %12s %12s %10s %10s\n", "mesh", "ours", "VTK", "CGAL", "VTK/ours",
                    "CGAL/ours");
        for (const Shape& shape : Shapes()) {
            auto it = microseconds.find(shape.name);
            if (it == microseconds.end()) continue;
            // A library without a time yields -1, which prints as a dash both in its own column
            // and in its ratio.
            auto get = [&](const char* library) {
                auto found = it->second.find(library);
                return found == it->second.end() ? -1.0 : found->second;
            };
            const double ours = get("ours"), vtk = get("VTK"), cgal = get("CGAL");
            auto cell = [](double us) { return us < 0 ? std::string("-") : std::to_string(us); };
            // Above 1 means ours is faster: 30 us for VTK against 10 us for ours prints 3.000000.
            auto ratio = [&](double other) {
                return other < 0 || ours <= 0 ? std::string("-") : std::to_string(other / ours);
            };
            std::printf("%-14s %12s %12s %12s %10s %10s\n", shape.name, cell(ours).c_str(), cell(vtk).c_str(),
                        cell(cgal).c_str(), ratio(vtk).c_str(), ratio(cgal).c_str());
        }
    }
};

Summary& TheSummary() {
    static Summary summary;
    return summary;
}

void Record(benchmark::State& state, const char* shape, const char* library,
            std::chrono::steady_clock::duration elapsed) {
    // Without iterations there is no mean, and the division below would be by zero.
    if (state.iterations() == 0) return;
    const double us =
        std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(state.iterations());
    // The longest run (the one reported) is the last; earlier ones only size it.
    TheSummary().microseconds[shape][library] = us;
}

/// Closed halves and volume error over every plane, outside the timing.
void CheckHalves(benchmark::State& state, const Shape& shape,
                 const std::function<void(const CutPlane&, CutHalves&)>& cut) {
    // The same CutHalves is passed for each plane, so `cut` must replace both lists and not append
    // to them.
    int closed = 0;
    double worst = 0;
    CutHalves halves;
    for (const CutPlane& plane : shape.planes) {
        cut(plane, halves);
        closed += slicecompare::IsClosed(halves.positive) ? 1 : 0;
        closed += slicecompare::IsClosed(halves.negative) ? 1 : 0;
        // Volume lost or gained by the cut shows here: halves of 0.6 and 0.39 from a whole of 1.0
        // give an error of 0.01. The worst plane is kept, not the mean.
        const double sum = slicecompare::Volume(halves.positive) + slicecompare::Volume(halves.negative);
        worst = std::max(worst, std::fabs(sum - shape.volume) / shape.volume);
    }
    // 16 planes make 32 halves, so a single open one gives 0.96875.
    state.counters["closed"] = static_cast<double>(closed) / static_cast<double>(2 * shape.planes.size());
    state.counters["volErr"] = worst;
}

void BM_SliceOurs(benchmark::State& state) {
    const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
    MeshSlicer::muteWarning(true);
    CheckHalves(state, shape, [&](const CutPlane& plane, CutHalves& out) {
        const MeshSliceResult halves = MeshSlicer::SliceMesh(shape.mesh, ToPlane(plane), 1);
        // A failed slice becomes two empty lists. IsClosed accepts those, so the failure shows as
        // a volErr of 1 and not in the closed share.
        out.positive = halves ? Corners(*halves.positive) : std::vector<double>{};
        out.negative = halves ? Corners(*halves.negative) : std::vector<double>{};
    });
    size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The result goes out of scope within the iteration, so freeing what it owns counts
        // towards our time.
        MeshSliceResult halves =
            MeshSlicer::SliceMesh(shape.mesh, ToPlane(shape.planes[i++ % shape.planes.size()]), 1);
        benchmark::DoNotOptimize(halves.positive.get());
    }
    Record(state, shape.name, "ours", std::chrono::steady_clock::now() - start);
    state.SetLabel(shape.name);
}

void RunClipper(benchmark::State& state, const char* library, slicecompare::Clipper* clipper,
                const Shape& shape) {
    // The check asks for the halves' corners with collect = true; the timed loop passes false, so
    // copying them out is not counted as cutting.
    CheckHalves(state, shape, [&](const CutPlane& plane, CutHalves& out) { clipper->Cut(plane, true, out); });
    CutHalves unused;
    size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        clipper->Cut(shape.planes[i++ % shape.planes.size()], false, unused);
        benchmark::ClobberMemory();
    }
    Record(state, shape.name, library, std::chrono::steady_clock::now() - start);
    state.SetLabel(shape.name);
}

void BM_SliceVtk(benchmark::State& state) {
    const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
    // Made before the timed loop, so its construction is not measured. A null clipper means the
    // library is not built in; returning early records no time, which leaves a dash in the table.
    auto clipper = slicecompare::MakeVtkClipper(shape.indexed);
    if (!clipper) {
        state.SkipWithError("VTK is not built in (./run bench installs libvtk9-dev)");
        return;
    }
    RunClipper(state, "VTK", clipper.get(), shape);
}

void BM_SliceCgal(benchmark::State& state) {
    const Shape& shape = Shapes()[static_cast<size_t>(state.range(0))];
    auto clipper = slicecompare::MakeCgalClipper(shape.indexed);
    if (!clipper) {
        state.SkipWithError("CGAL is not built in (./run bench installs libcgal-dev)");
        return;
    }
    RunClipper(state, "CGAL", clipper.get(), shape);
}

// Arguments index Shapes(): cube, sphere, 5k, 50k.
BENCHMARK(BM_SliceOurs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliceVtk)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliceCgal)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
