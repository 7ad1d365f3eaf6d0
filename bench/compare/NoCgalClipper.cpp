#include "SliceComparison.h"

namespace slicecompare {

// Built when CGAL is not installed: the comparison with its clip() is skipped.
std::unique_ptr<Clipper> MakeCgalClipper(const IndexedMesh&) {
    return nullptr;
}

}  // namespace slicecompare
