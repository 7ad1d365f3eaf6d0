/*
 * Puts CGAL's clip() behind the Clipper interface. The constructor turns the welded mesh into a
 * connected surface mesh once; a cut then clips two copies of it, one for each side of the plane,
 * and on request Collect writes the results out as plain triangle corners. The stored mesh is not
 * changed by a cut, so cuts do not depend on their order.
 */
#include "SliceComparison.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

namespace slicecompare {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

class CgalClipper final : public Clipper {
public:
    // Vertices are added in the order of xyz, so the triangle indices can look them up directly.
    // They must be welded: faces connect through shared vertices, and clipping a volume needs a
    // closed surface.
    explicit CgalClipper(const IndexedMesh& mesh) {
        std::vector<SurfaceMesh::Vertex_index> vertices;
        for (size_t i = 0; i + 2 < mesh.xyz.size(); i += 3)
            vertices.push_back(
                mesh_.add_vertex(Kernel::Point_3(mesh.xyz[i], mesh.xyz[i + 1], mesh.xyz[i + 2])));
        // Both sides take Cross(b - a, c - a) as the outward normal, so the faces keep their order.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
            mesh_.add_face(vertices[static_cast<size_t>(mesh.triangles[t])],
                           vertices[static_cast<size_t>(mesh.triangles[t + 1])],
                           vertices[static_cast<size_t>(mesh.triangles[t + 2])]);
    }

    void Cut(const CutPlane& plane, bool collect, CutHalves& out) override {
        // clip() keeps the part on the negative side of its plane (a x + b y + c z + d < 0).
        for (int side = 0; side < 2; ++side) {
            // Negating all four coefficients swaps the side that is kept. For normal (0, 1, 0) and
            // distance -0.25, a point at y = 0.5 gives 0.25; with s = -1 it gives -0.25 and stays,
            // so side 0 is the positive half.
            const double s = side == 0 ? -1.0 : 1.0;
            // clip() changes the mesh it is given, so each side needs a fresh copy, and copying is
            // part of the measured time.
            SurfaceMesh copy = mesh_;
            // clip_volume closes the cut with a cap; without it the half could be left open.
            PMP::clip(copy, Kernel::Plane_3(s * plane.nx, s * plane.ny, s * plane.nz, s * plane.distance),
                      CGAL::parameters::clip_volume(true));
            if (collect) Collect(copy, side == 0 ? out.positive : out.negative);
        }
    }

private:
    static void Collect(const SurfaceMesh& mesh, std::vector<double>& corners) {
        corners.clear();
        for (SurfaceMesh::Face_index f : mesh.faces()) {
            std::vector<Kernel::Point_3> ring;
            for (SurfaceMesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
                ring.push_back(mesh.point(v));
            // Splits a face into a fan around its first corner: a ring of four gives (0, 1, 2) and
            // (0, 2, 3), a triangle just itself.
            for (size_t k = 1; k + 1 < ring.size(); ++k)
                for (const Kernel::Point_3* p : {&ring[0], &ring[k], &ring[k + 1]}) {
                    corners.push_back(CGAL::to_double(p->x()));
                    corners.push_back(CGAL::to_double(p->y()));
                    corners.push_back(CGAL::to_double(p->z()));
                }
        }
    }

    SurfaceMesh mesh_;
};

}  // namespace

std::unique_ptr<Clipper> MakeCgalClipper(const IndexedMesh& mesh) {
    return std::make_unique<CgalClipper>(mesh);
}

}  // namespace slicecompare
