#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

/// How a mesh cut ended.
enum class MeshSliceOutcome {
    /// The plane crossed the surface: both halves are there.
    Sliced,
    /// Every triangle lies wholly on one side of the plane: nothing to cut.
    Missed,
    /// The cut edges do not close into rings (a surface with holes, an open mesh).
    Impossible,
    /// The input cannot be read: indices past the vertices, a non-finite position or plane.
    InvalidMesh,
};

/// The two halves of a mesh cut: new meshes in the input mesh's space, the positive side (where
/// the plane's normal points) first. Both are null unless `outcome` is Sliced.
struct MeshSliceResult {
    std::shared_ptr<engine::Mesh> positive;
    std::shared_ptr<engine::Mesh> negative;
    MeshSliceOutcome outcome = MeshSliceOutcome::Missed;

    /// True when the plane cut the mesh and both halves exist.
    bool sliced() const { return outcome == MeshSliceOutcome::Sliced; }
    explicit operator bool() const { return sliced(); }
};

/// The game's own plane slicer: cuts a mesh (or an object that shows one) in two along a plane.
/// Every triangle is kept whole, split in three or moved to one side; the cut edges are chained
/// into closed rings and each ring is capped by ear clipping, the caps going to a chosen
/// sub-mesh (the cut-face material). Vertices are never shared: each triangle of a half has its
/// own three vertices. Each call works on its own state, so cuts may run on several threads at
/// once through Cut(); SliceMesh and SliceObject also read the preference store and log, which
/// belongs on the main thread.
class MeshSlicer {
public:
    MeshSlicer() = delete;

    /// Cuts `mesh` by `plane` (in the mesh's own space). The halves get the input's sub-meshes
    /// plus the caps in sub-mesh `newFacesSubMesh`. Logs "The cutting plane doesn't intersect
    /// with the Mesh. There is nothing to cut." or "This cut is impossible :/ (BUG)" as a warning
    /// unless muteWarning() is set. The input is not changed.
    static MeshSliceResult SliceMesh(const engine::Mesh& mesh, const engine::Plane& plane,
                                     int newFacesSubMesh = 0);

    /// SliceMesh without any log line or preference read: safe off the main thread.
    static MeshSliceResult Cut(const engine::Mesh& mesh, const engine::Plane& plane, int newFacesSubMesh = 0);

    /// Cuts a scene object by a world-space plane: two copies of it under the same parent (same
    /// place and components), named "<name>_sliced" (the name kept when it already holds
    /// "_sliced"), showing the halves (also in their mesh colliders); the object itself is
    /// destroyed at the end of the frame. `newFacesMaterial` is appended to the renderer's
    /// materials when it is not there yet and gets the caps. Returns the copies, positive side
    /// first; empty when nothing was cut (the object stays); none when the object has no mesh
    /// filter or no mesh.
    static std::optional<std::vector<engine::GameObject*>> SliceObject(
        engine::GameObject* gameObject, const engine::Plane& plane,
        const engine::Asset<engine::Material>& newFacesMaterial = {});

    /// A world-space plane in the local space of `transform`, scale included.
    static engine::Plane InverseTransformPlane(const engine::Plane& plane,
                                               const engine::Transform* transform);

    /// Whether the slicer's two warnings are kept out of the log; stored under
    /// "MeshSlicer_muteWarnings" (1 or 0) in the preference store, absent reads as false.
    static bool muteWarning();
    static void muteWarning(bool value);

    /// The name a cut mesh or object gets: `name` + "_sliced", or `name` unchanged when it already
    /// contains "_sliced".
    static std::string SlicedName(const std::string& name);

private:
    friend struct MeshSlicerTestAccess;

    /// The point where the edge from -> to meets the plane, as a fraction of the edge (0 when the
    /// edge is 1e-5 long or less or parallel to the plane; negative when the plane is behind).
    static float GetPlaneIntersectionRate(const engine::Vector3& from, const engine::Vector3& to,
                                          const engine::Plane& plane);
    /// Ear clipping of a simple polygon wound clockwise (y up); returns indices into shape, or the
    /// triangles found so far when no further ear can be clipped.
    static std::vector<int> TriangulatePolylon(const std::vector<engine::Vector2>& shape, bool flip = false);
    /// True when P lies in triangle ABC wound clockwise (y up); edges and corners count.
    static bool IsInTriangle(const engine::Vector2& P, const engine::Vector2& A, const engine::Vector2& B,
                             const engine::Vector2& C);
    /// Appends A, B, C (C, B, A when flip).
    static void AddTriangle(std::vector<int>& triangles, int A, int B, int C, bool flip);
    /// index wrapped into 0..size-1 for either sign.
    static int LoopIndex(int index, int size);
};
