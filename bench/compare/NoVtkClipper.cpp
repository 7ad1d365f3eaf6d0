#include "SliceComparison.h"

namespace slicecompare {

// Built when VTK is not installed: the comparison with vtkClipClosedSurface is skipped.
std::unique_ptr<Clipper> MakeVtkClipper(const IndexedMesh&) {
    return nullptr;
}

}  // namespace slicecompare
