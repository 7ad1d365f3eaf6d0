#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/geometry/linemesh/LineMeshControlPoint.h"
#include "game/geometry/linemesh/LineMeshRecords.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshCollider;
class Visitor;
}  // namespace engine

/// Sweeps a closed 2D cross-section along an ordered list of control points into one mesh, with
/// mitred joints, per-edge sub-meshes, optional smoothing across edges and along the line, UVs
/// around the shape and along the line, and triangulated caps at the ends. Every change to a
/// point goes through a setter that queues a refresh of the points it affects; once per frame,
/// in the late phase, the queue is worked in ascending point order and the mesh is uploaded
/// once. Moving points only rewrites vertices and UVs in place; structural changes append new
/// vertices and triangles (old triangles become degenerate) until a full regeneration compacts
/// the buffers. Points and the mesh are in the component's local space.
class LineMeshRenderer : public engine::GameBehaviour {
    PC_COMPONENT(LineMeshRenderer)
public:
    /// Place of the per-frame rebuild in the late phase: before the camera rig (1000), so the
    /// camera frames this frame's mesh.
    static constexpr int kLatePhaseOrder = 0;

    /// What a pending refresh of one point has to redo. The first five recompute the point's
    /// frame; position, rotation, scale and shape rewrite its vertices and UVs; shapeSize,
    /// smoothGroup, smoothConnection and materialIDs rebuild its faces; shape and shapeSize at an
    /// end point also rebuild that end's cap.
    struct RefreshRequest {
        bool position = false;
        bool rotation = false;
        bool scale = false;
        bool shape = false;
        bool shapeSize = false;
        bool smoothGroup = false;
        bool smoothConnection = false;
        bool materialIDs = false;

        /// Every flag set.
        static RefreshRequest All();
        /// The flags of both.
        RefreshRequest& operator|=(const RefreshRequest& other) {
            position |= other.position;
            rotation |= other.rotation;
            scale |= other.scale;
            shape |= other.shape;
            shapeSize |= other.shapeSize;
            smoothGroup |= other.smoothGroup;
            smoothConnection |= other.smoothConnection;
            materialIDs |= other.materialIDs;
            return *this;
        }
        /// Any of position, rotation, scale, shape, shapeSize.
        bool needsFrame() const { return position || rotation || scale || shape || shapeSize; }
        /// Any of shapeSize, smoothGroup, smoothConnection, materialIDs.
        bool needsFaces() const { return shapeSize || smoothGroup || smoothConnection || materialIDs; }
    };

    // --- Settings (serialised, in declaration order) ---

    /// The line is closed: the last point connects back to the first.
    bool loop = false;
    /// The control points, in order (never null entries).
    std::vector<std::unique_ptr<LineMeshPosition>> positions;
    /// Largest mitre widening given to new points.
    float maxStretching = 10.0f;
    /// Cross-section given to new points, wound clockwise (x right, y up); its length n also sizes
    /// the cap reservations of the buffers.
    std::vector<engine::Vector2> shape = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    /// Cross-section scale given to new points.
    float scale = 1.0f;
    /// Scale factors along the line (0..1), applied by Refresh only.
    engine::AnimationCurve widthX = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    engine::AnimationCurve widthY = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    /// Twist given to new points, degrees.
    float twistOffset = 0.0f;
    /// Degrees multiplied by the twist curve, applied by Refresh only.
    float twistRange = 360.0f;
    /// Twist profile along the line (0..1), applied by Refresh only.
    engine::AnimationCurve twist = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    /// Per-edge smooth groups given to new points (0 = hard edge).
    std::vector<int> smoothGroup;
    /// Given to new points: the last and first edges of the shape may be smoothed together.
    bool loopSmoothing = true;
    /// Point indices at which the line is not smoothed.
    std::vector<int> lineSmoothBreak;
    /// Per-edge sub-mesh index given to new points.
    std::vector<int> materialIDs;
    /// Per sub-mesh UV tiling and offset given to new points.
    std::vector<UVsOption> UVsOptions;
    /// Sub-mesh of the start cap and of the end cap.
    int startExtremityID = 0;
    int endExtremityID = 0;
    /// No smooth connections along the line at all.
    bool breakAll = true;
    /// Debug drawing toggles (tools only).
    bool showPositions = false;
    bool showShapes = false;
    bool showConnections = false;
    bool showVertices = false;
    bool showTriangles = false;

    // --- Output ---

    /// The generated mesh, local space; none until the first upload. A mesh renderer draws it with
    /// `materials` (sub-mesh k with material k); it is rewritten in place each frame something
    /// changed (watch Mesh::version()).
    engine::Asset<engine::Mesh> mesh;
    /// The mesh collider on the same object that also receives the mesh (none without one).
    engine::Ref<engine::MeshCollider> meshCollider;
    /// One material per sub-mesh; the mesh has at least this many sub-meshes.
    std::vector<engine::Asset<engine::Material>> materials;

    // --- Buffers (serialised so that a copy of the component carries its mesh state) ---

    /// Vertex buffer: 2n cap slots first, then face vertices.
    std::vector<engine::Vector3> verticesMain;
    /// UV buffer, as long as the vertex buffer.
    std::vector<engine::Vector2> UVsMain;
    /// One triangle index list per sub-mesh (empty: not created yet).
    std::vector<SubTriangles> subTrianglesMain;

    /// Raised at the end of every frame's update, whether or not anything was rebuilt.
    engine::Event<> OnRefresh;

    // --- Request queue ---

    /// Pending request per point index (empty slots for points without one).
    std::vector<std::optional<RefreshRequest>> refreshRequests;
    /// Point indices that have a pending request, in recording order until the update sorts them.
    std::vector<int> refreshRequestsIDs;
    /// The next update rebuilds all buffers.
    bool regenerateAllVertices = false;

    /// Also give the mesh to the mesh collider.
    bool useMeshCollider() const { return useMeshCollider_; }
    void useMeshCollider(bool value) { useMeshCollider_ = value; }

    /// Lists the serialised fields.
    void Reflect(engine::Visitor& v);

    // --- Building the line ---

    /// Appends a point (see Insert); returns it.
    LineMeshPosition* Add();
    /// Creates a point at index (0..number of points) with the default settings; returns it, or
    /// none (logged) for an index out of range.
    LineMeshPosition* Insert(int index);
    /// Removes a point, its triangles made degenerate; with regenerate, the next update rebuilds
    /// and compacts all buffers. An index out of range is logged and ignored.
    void RemoveAt(int index, bool regenerate = false);
    /// Removes all points and requests, recreates the buffers and uploads an empty mesh.
    void ClearLine();
    /// Asks the next update for a full regeneration of the buffers.
    void Regenerate();
    /// Rebuilds everything at once (width and twist curves, renderer defaults for the values not
    /// set by hand) and uploads, without the request queue.
    void Refresh();
    /// Opens or closes the line.
    void SetLoop(bool isLooping);

    // --- Point setters (an index out of range is logged and ignored) ---

    /// Moves a point (local space).
    void SetPosition(int index, const engine::Vector3& positionPoint);
    void SetPosition(const LineMeshPosition* position, const engine::Vector3& positionPoint);
    /// Gives a point a fixed rotation (its frame and twist are no longer derived).
    void SetRotation(int index, const engine::Quaternion& rotation);
    void SetRotation(const LineMeshPosition* position, const engine::Quaternion& rotation);
    /// Sets a point's cross-section scale along its frame's x and y.
    void SetScale(int index, const engine::Vector2& scale);
    void SetScale(const LineMeshPosition* position, const engine::Vector2& scale);
    /// Sets a point's twist about the line, degrees.
    void SetTwist(int index, float twist);
    void SetTwist(const LineMeshPosition* position, float twist);
    /// Replaces a point's cross-section; a new length regenerates the whole mesh.
    void SetShape(int index, const std::vector<engine::Vector2>& shape);
    void SetShape(const LineMeshPosition* position, const std::vector<engine::Vector2>& shape);
    /// Sets a point's per-edge smooth groups (one per shape point).
    void SetSmoothGroup(int index, const std::vector<int>& smoothGroup);
    void SetSmoothGroup(const LineMeshPosition* position, const std::vector<int>& smoothGroup);
    /// Sets whether a point's last and first edges may share vertices.
    void SetLoopSmoothing(int index, bool loop);
    void SetLoopSmoothing(const LineMeshPosition* position, bool loop);
    /// Sets a point's per-edge smooth connections with the previous point.
    void SetSmoothConnection(int index, const std::vector<bool>& smoothConnection, bool regenerate = false);
    void SetSmoothConnection(const LineMeshPosition* position, const std::vector<bool>& smoothConnection);
    /// Sets a point's per-edge sub-mesh indices (one per shape point).
    void SetMaterialIDs(int index, const std::vector<int>& materialIDs);
    void SetMaterialIDs(const LineMeshPosition* position, const std::vector<int>& materialIDs);

    // --- Queries ---

    /// Index of the point, -1 when it is not on this line.
    int IndexOf(const LineMeshPosition* position) const;
    /// Number of points.
    int count() const { return static_cast<int>(positions.size()); }
    /// First or last point; none when the line is empty.
    LineMeshPosition* firstPosition() const;
    LineMeshPosition* lastPosition() const;
    /// The line's length (the last point's distance along it); 0 when empty.
    float lenght() const;
    /// The neighbour before or after a point (wrapping on a looping line); none at an open end,
    /// and none (logged) for an index out of range.
    LineMeshPosition* GetPreviousPosition(int index) const;
    LineMeshPosition* GetNextPosition(int index) const;
    /// World position and orientation at a distance along the line, extrapolated along the end
    /// frames beyond either end; with ignoreTwist the points' twists are taken out.
    void GetPositionAndDirection(float distanceOnLine, engine::Vector3& position,
                                 engine::Quaternion& rotation, bool ignoreTwist = false) const;

    // --- Update ---

    /// Works the request queue and uploads (runs once per frame in the late phase).
    void GameUpdate();
    /// Records a request for a point, placed at list position id; merges with a pending one.
    void InsertRequest(int id, int positionIndex, const RefreshRequest& flags) {
        if (!ValidIndex(positionIndex)) return;
        const size_t slot = static_cast<size_t>(positionIndex);
        if (slot < refreshRequests.size() && refreshRequests[slot])
            *refreshRequests[slot] |= flags;
        else
            RecordRequest(id, positionIndex, flags);
    }
    /// Records a request for a point at the end of the pending list; merges with a pending one.
    void AddRequest(int positionIndex, const RefreshRequest& flags) {
        InsertRequest(static_cast<int>(refreshRequestsIDs.size()), positionIndex, flags);
    }
    /// Copies the buffers into the mesh, recomputes normals and bounds, feeds the collider.
    void LoadMesh();

    /// Takes a copy of an assigned mesh and makes the buffers' cap reservations.
    void Awake() override;
    /// Finds the mesh collider on the same object.
    void Start() override;
    /// The per-frame update, after every LateUpdate.
    void LatePhase() override { GameUpdate(); }
    /// Before the camera rig.
    int LatePhaseOrder() const override { return kLatePhaseOrder; }
    /// Drops the mesh at once.
    void OnDestroy() override;

private:
    bool ValidIndex(int index) const { return index >= 0 && index < count(); }
    /// GetPreviousPosition / GetNextPosition for an index known to be valid (no checks, no logs).
    LineMeshPosition* PreviousOf(int index) const {
        if (index == 0) return loop ? positions.back().get() : nullptr;
        return positions[static_cast<size_t>(index - 1)].get();
    }
    LineMeshPosition* NextOf(int index) const {
        if (index == count() - 1) return loop ? positions.front().get() : nullptr;
        return positions[static_cast<size_t>(index + 1)].get();
    }
    /// Index of the neighbour before / after (wrapping when looping), -1 at an open end.
    int PreviousIndex(int index) const;
    int NextIndex(int index) const;
    /// Logs "<operation> index was out of range" and answers false for a bad index.
    bool CheckIndex(int index, const char* operation) const;
    /// A new request for a valid point without one, placed at list position id.
    void RecordRequest(int id, int positionIndex, const RefreshRequest& flags);
    /// Sets regenerateAllVertices and puts the structural request of point 0 first in the queue.
    void RequestFullRegeneration();
    /// Recreates the vertex and UV buffers with the cap slots and the triangle lists.
    void CreateBuffers();
    /// Recreates the triangle lists with the cap reservations.
    void CreateSubTriangles();
    /// Whether a point's cross-section fits the cap slots (logged once when it does not).
    bool CapFits(const LineMeshPosition& point) const;
    /// The per-point rebuild of a full Refresh.
    void InspectorRefreshPositions();
    void InspectorRefreshMesh();
    /// Normals for the current buffers into `normals`: averaged over the triangles that share a
    /// vertex index, slivers left out, with the face or cap direction for vertices that only touch
    /// slivers.
    void ComputeNormals(std::vector<engine::Vector3>& normals);
    /// Works out the hard faces and the other valid triangles of the current lists.
    void CollectNormalTriangles();

    bool useMeshCollider_ = true;
    /// Scratch of the per-frame update, kept so that its storage is reused: the points whose
    /// faces follow a changed neighbour, the points that get a new frame, the points with a
    /// request and their flags, the bends, the framed points with their neighbours, and the
    /// bends' lanes.
    std::vector<int> trailing_;
    std::vector<int> framed_;
    struct Work {
        int point;
        RefreshRequest request;
    };
    std::vector<Work> work_;
    std::vector<LineMeshPosition*> around_;
    std::vector<float> bendLanes_;
    std::vector<LineMeshPosition::Bend> bends_;
    /// What the triangle lists imply for the normals, kept while the lists and the vertex count
    /// stay as uploaded: the hard faces (slots A, B, C, D each), the other valid triangles (three
    /// indices into normalShared_ each), the vertices those triangles use, and the vertices no
    /// valid triangle uses.
    std::vector<int> normalFaces_;
    std::vector<int> normalCorners_;
    std::vector<int> normalShared_;
    std::vector<int> normalUntouched_;
    /// Per four hard faces (in order), the first of their sixteen slots when the slots are
    /// consecutive, -1 otherwise.
    std::vector<int> normalFaceRows_;
    size_t normalVertexCount_ = 0;
    bool normalTrianglesKnown_ = false;
    /// Scratch of the normals in structure-of-arrays form (see ComputeNormals).
    std::vector<float> normalLanes_;
};
