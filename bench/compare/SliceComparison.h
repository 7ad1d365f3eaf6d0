#pragma once

// The plane cuts of other geometry libraries, for side-by-side benchmarks with our slicer. Each is
// built only when its library is installed (`./run bench` installs them); otherwise its Make
// function returns null and the comparison is skipped.

#include <memory>
#include <string>
#include <vector>

namespace slicecompare {

/// A closed triangle mesh with shared vertices: x, y, z per vertex and three indices per triangle,
/// wound so that Cross(b - a, c - a) points out.
struct IndexedMesh {
    std::vector<double> xyz;
    std::vector<int> triangles;
};

/// The plane of points p with Dot(normal, p) + distance == 0 (unit normal).
struct CutPlane {
    double nx = 0, ny = 1, nz = 0, distance = 0;
};

/// What one cut produced: the triangles of both halves (polygons fanned), as positions.
struct CutHalves {
    std::vector<double> positive;  // x, y, z per corner, three corners per triangle
    std::vector<double> negative;
};

/// A library's cut, set up once for a mesh (its own data structures built outside the timing).
class Clipper {
public:
    virtual ~Clipper() = default;
    /// Both halves of the mesh cut by `plane`; `collect` false skips copying the result out (the
    /// timed path), true fills `out`.
    virtual void Cut(const CutPlane& plane, bool collect, CutHalves& out) = 0;
};

/// vtkClipClosedSurface run once per side (null without VTK).
std::unique_ptr<Clipper> MakeVtkClipper(const IndexedMesh& mesh);
/// CGAL Polygon_mesh_processing::clip with clip_volume on a copy of the mesh, once per side (null
/// without CGAL).
std::unique_ptr<Clipper> MakeCgalClipper(const IndexedMesh& mesh);

/// True when every edge of the triangles is walked once each way after welding equal
/// positions (edges of zero length ignored).
bool IsClosed(const std::vector<double>& corners);
/// Enclosed volume of the triangles (outward winding).
double Volume(const std::vector<double>& corners);

}  // namespace slicecompare
