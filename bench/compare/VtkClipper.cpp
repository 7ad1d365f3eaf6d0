/*
 * Cuts a closed mesh by a plane with two vtkClipClosedSurface filters, one per half, and hands the
 * halves back as loose triangles. The constructor copies the mesh into one vtkPolyData that both
 * filters share and wires each filter to a plane of its own. Cut then just moves the planes and
 * updates the filters, so building the input stays out of the timed path, and Collect copies the
 * output when the caller asks for it.
 */
#include "SliceComparison.h"

#include <vtkCellArray.h>
#include <vtkClipClosedSurface.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace slicecompare {
namespace {

class VtkClipper final : public Clipper {
public:
    explicit VtkClipper(const IndexedMesh& mesh) {
        vtkNew<vtkPoints> points;
        points->SetDataTypeToDouble();
        for (size_t i = 0; i + 2 < mesh.xyz.size(); i += 3)
            points->InsertNextPoint(mesh.xyz[i], mesh.xyz[i + 1], mesh.xyz[i + 2]);
        vtkNew<vtkCellArray> polys;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const vtkIdType ids[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
            polys->InsertNextCell(3, ids);
        }
        input_->SetPoints(points);
        input_->SetPolys(polys);
        for (int side = 0; side < 2; ++side) {
            // The filter holds the collection and the collection holds this plane, so Cut can move
            // the plane in place without wiring anything again.
            planes_[side]->AddItem(plane_[side]);
            clip_[side]->SetInputData(input_);
            clip_[side]->SetClippingPlanes(planes_[side]);
            // Caps the cut with new faces; without them each half would be an open shell.
            clip_[side]->SetGenerateFaces(1);
            clip_[side]->SetGenerateOutline(0);
            clip_[side]->SetPassPointData(0);
            clip_[side]->SetScalarModeToNone();
            clip_[side]->SetTriangulationErrorDisplay(0);
        }
    }

    void Cut(const CutPlane& plane, bool collect, CutHalves& out) override {
        // vtkClipClosedSurface keeps the side its planes' normals point to.
        for (int side = 0; side < 2; ++side) {
            // Side 1 flips the normal but shares the origin. The plane y = 2 is normal (0, 1, 0)
            // with distance -2, so both origins are (0, 2, 0).
            const double s = side == 0 ? 1.0 : -1.0;
            plane_[side]->SetNormal(s * plane.nx, s * plane.ny, s * plane.nz);
            // A point on the plane: -distance * normal.
            plane_[side]->SetOrigin(-plane.distance * plane.nx, -plane.distance * plane.ny,
                                    -plane.distance * plane.nz);
            clip_[side]->Update();
            if (collect) Collect(clip_[side]->GetOutput(), side == 0 ? out.positive : out.negative);
        }
    }

private:
    static void Collect(vtkPolyData* data, std::vector<double>& corners) {
        corners.clear();
        vtkCellArray* polys = data->GetPolys();
        vtkNew<vtkIdList> ids;
        polys->InitTraversal();
        while (polys->GetNextCell(ids)) {
            const vtkIdType n = ids->GetNumberOfIds();
            // A polygon of n corners gives n - 2 triangles around corner 0: a quad gives 0, 1, 2
            // and 0, 2, 3.
            for (vtkIdType k = 1; k + 1 < n; ++k)
                for (vtkIdType id : {ids->GetId(0), ids->GetId(k), ids->GetId(k + 1)}) {
                    double p[3];
                    data->GetPoint(id, p);
                    corners.insert(corners.end(), p, p + 3);
                }
        }
    }

    vtkNew<vtkPolyData> input_;
    vtkNew<vtkPlane> plane_[2];
    vtkNew<vtkPlaneCollection> planes_[2];
    vtkNew<vtkClipClosedSurface> clip_[2];
};

}  // namespace

std::unique_ptr<Clipper> MakeVtkClipper(const IndexedMesh& mesh) {
    return std::make_unique<VtkClipper>(mesh);
}

}  // namespace slicecompare
