#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/geometry/linemesh/LineMeshRecords.h"

#include <vector>

namespace engine {
class Visitor;
}

/// One control point of a line mesh: its frame (position and rotation, carried along from its
/// neighbours unless set by hand), its cross-section placed in space and widened at bends, the
/// faces that join its cross-section to the next point's with their vertex slots, UVs and
/// triangles, and at the ends of an open line the triangulated cap. The renderer owns the shared
/// buffers and calls these operations frames first, then geometry, in ascending point order.
/// Everything is in the renderer's local space.
class LineMeshPosition {
public:
    /// The four vertex slots of one face: A and B are this point's cross-section at shape points i
    /// and i + 1, C and D the next point's at the same shape points. Triangles (B, A, C), (C, D, B).
    struct FaceVerticesIDs {
        /// Set once the four slots are assigned in the current buffers.
        bool completed = false;
        /// Vertex indices (-1 until assigned).
        int indexA = -1;
        int indexB = -1;
        int indexC = -1;
        int indexD = -1;

        /// Lists the serialised fields.
        void Reflect(engine::Visitor& v);
    };

    // --- Serialised, in declaration order ---

    /// The rotation was set by hand: the frame is not recomputed.
    bool manualRotation = false;
    /// These values were set by hand: the renderer's full rebuild leaves them alone.
    bool manualScale = false;
    bool manualTwist = false;
    bool manualShape = false;
    bool manualSmoothing = false;
    bool manualMaterial = false;
    /// Position in the renderer's local space.
    engine::Vector3 position = engine::Vector3::zero;
    /// Frame; its forward axis (0, 0, 1) runs along the line.
    engine::Quaternion rotation = engine::Quaternion::identity;
    /// Upper bound of the mitre factor (the renderer gives its own on creation).
    float maxStretching = engine::Mathf::Infinity;
    /// Cross-section scale along the frame's x and y.
    engine::Vector2 scale = engine::Vector2{1, 1};
    /// The cross-section, n points wound clockwise in its x-right, y-up plane.
    std::vector<engine::Vector2> shape2D;
    /// The cross-section placed in space (one entry per shape2D point, local space).
    std::vector<engine::Vector3> shape3D;
    /// Twist about the line, degrees.
    float twist = 0.0f;
    /// Per shape edge: 0 = hard; equal non-zero values on adjacent edges share vertices. A missing
    /// entry counts as 0.
    std::vector<int> smoothGroup;
    /// The last and first edges of the shape may share vertices.
    bool loopSmoothing = false;
    /// Per shape edge: share vertices with the previous point's face.
    std::vector<bool> smoothConnections;
    /// Per shape edge: sub-mesh index (a missing or negative entry counts as 0).
    std::vector<int> materialIDs;
    /// Cap UV offset.
    engine::Vector2 extremityUVsOffset = engine::Vector2{0, 0};
    /// Distance to the previous point (world units of the local space).
    float lenght = 0.0f;
    /// Distance along the line from the first point.
    float distanceOnLine = 0.0f;
    /// Set once the point has appended a vertex.
    bool created = false;
    /// Per sub-mesh UV tiling and offset.
    std::vector<UVsOption> UVsOptions;
    /// Cap UV tiling (a zero component counts as 1).
    engine::Vector2 extremityUVsTilling = engine::Vector2{1, 1};
    /// One face per shape edge (entries stay incomplete on a point without a next point).
    std::vector<FaceVerticesIDs> facesVerticesIDs;
    /// Per sub-mesh, the positions in the renderer's index list of that sub-mesh that hold this
    /// point's triangle indices.
    std::vector<SubTriangles> trianglesIDs;
    /// This point is the first of the line.
    bool first = false;
    /// This point has no next point (and so no faces).
    bool isLast = false;
    /// Mitre factor applied at this point.
    float stretch = 1.0f;
    /// Twist increment (degrees) currently folded into the rotation, so that a frame that is not
    /// rebuilt from a neighbour does not take its twist twice.
    float appliedTwist = 0.0f;

    /// Lists the serialised fields.
    void Reflect(engine::Visitor& v);

    /// What a point's frame and cross-section are built from that depends on the positions of the
    /// point and its neighbours only (local space).
    struct Bend {
        /// Unit directions from the previous point and to the next one (zero when the segment is
        /// shorter than 1e-5 or there is no such neighbour).
        engine::Vector3 dirPrev = engine::Vector3::zero;
        engine::Vector3 dirNext = engine::Vector3::zero;
        /// Unit bisector of the two directions (zero when they cancel or both are missing).
        engine::Vector3 bisector = engine::Vector3::zero;
        /// Cross(dirPrev, dirNext), the bend axis unnormalised, and 1 / its squared length (0 when
        /// the bend is too small to have an axis).
        engine::Vector3 bendCross = engine::Vector3::zero;
        float inverseBendCross2 = 0.0f;
        /// Distance to the previous point (0 without one).
        float lenght = 0.0f;
        /// 1 / sin(half the bend), capped by maxStretching; the widest for a missing side.
        float mitre = 1.0f;
        /// The turn from dirPrev onto the bisector, unnormalised (identity unless both are set).
        engine::Quaternion settle = engine::Quaternion::identity;
        /// Worked out ahead by CarryTurns (when carryKnown): for a frame whose forward axis is
        /// carryFrom, the unit turn onto dirPrev and on onto the bisector, and carryFrom . dirPrev.
        bool carryKnown = false;
        engine::Vector3 carryFrom = engine::Vector3::zero;
        engine::Quaternion carry = engine::Quaternion::identity;
        float carryDot = 0.0f;
    };

    // --- Frame ---

    /// Recomputes distances, the frame (unless manual), the twist, the mitre factor and shape3D
    /// from the neighbours (either may be none): MeasureBend, TurnFrame and PlaceCrossSection in
    /// turn. A line refreshes many points at once by running each step over all of them, since
    /// only TurnFrame depends on the point before.
    void RefreshPosition(const LineMeshPosition* previousPoint, const LineMeshPosition* nextPoint,
                         bool isFirst = false);
    /// The directions, distance and mitre at this point from its neighbours' positions.
    Bend MeasureBend(const LineMeshPosition* previousPoint, const LineMeshPosition* nextPoint) const;
    /// MeasureBend for `count` points at once, side by side as vector code (the same bits):
    /// bends[k] for points[k] between previous[k] and next[k] (either may be null). `scratch`
    /// keeps its storage for the next call.
    static void MeasureBends(size_t count, const LineMeshPosition* const* points,
                             const LineMeshPosition* const* previous, const LineMeshPosition* const* next,
                             Bend* bends, std::vector<float>& scratch);
    /// Sets the distances, the frame (unless manual: carried from the previous point's frame), the
    /// twist and the mitre factor; a reversal on the point replaces the bend's bisector and axis
    /// by the fold's. `previousForward`, when given, is the previous frame's forward axis (its
    /// bisector, when TurnFrame just carried it). Answers whether this frame was carried straight
    /// onto its bisector (so that its forward axis is the bend's bisector).
    bool TurnFrame(const LineMeshPosition* previousPoint, const LineMeshPosition* nextPoint, bool isFirst,
                   Bend& bend, const engine::Vector3* previousForward = nullptr);
    /// For every bend after the first, the turn TurnFrame takes when the frame before was carried
    /// onto the previous bend's bisector (bends[k - 1], the point before on the line), worked side
    /// by side as vector code ahead of the frame chain (the same bits as TurnFrame's own).
    static void CarryTurns(size_t count, Bend* bends, std::vector<float>& scratch);
    /// Places the cross-section (shape3D) in the frame, widened across the bend axis.
    void PlaceCrossSection(const Bend& bend);
    /// PlaceCrossSection for `count` points at once, their axes worked side by side as vector
    /// code (the same bits). `scratch` keeps its storage for the next call.
    static void PlaceCrossSections(size_t count, LineMeshPosition* const* points, const Bend* bends,
                                   std::vector<float>& scratch);

    // --- Faces ---

    /// Makes new face records, sharing vertex slots within the ring and with the neighbours where
    /// smoothing asks for it, appending new (zero) vertices and UVs otherwise.
    void GenerateMeshData(const LineMeshPosition* previousPosition, const LineMeshPosition* nextPosition,
                          std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& UVs);
    /// Writes the faces' vertex positions from this cross-section and the next point's.
    void RefreshVertices(const LineMeshPosition* nextPosition, std::vector<engine::Vector3>& vertices) const;
    /// Writes the faces' UVs: u across each run of faces with one material, v along the line.
    void RefreshUVsCoords(const LineMeshPosition* nextPosition, std::vector<engine::Vector2>& uvs) const;
    /// RefreshVertices and RefreshUVsCoords together, in one pass where the faces allow it.
    void RefreshFaces(const LineMeshPosition* nextPosition, std::vector<engine::Vector3>& vertices,
                      std::vector<engine::Vector2>& UVs) const;
    /// Appends the faces' triangles to their sub-meshes and records where they went.
    void GenerateTriangles(std::vector<SubTriangles>& subTriangles);
    /// Makes this point's recorded triangles degenerate (all three indices 0).
    void RemoveTriangles(std::vector<SubTriangles>& subTriangles) const;
    /// Whether every face is complete with slots inside the current vertex buffer.
    bool isGenerated(const std::vector<engine::Vector3>& vertices) const;

    // --- Caps ---

    /// Writes the cap's vertices (slots 0.. for the start, k.. for the end) and triangulates the
    /// cross-section into the cap's reserved triangle slots of sub-mesh extremityID.
    void GenerateExtremityMeshData(std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& UVs,
                                   std::vector<SubTriangles>& subTriangles, int extremityID, int shapeLenght,
                                   bool end) const;
    /// Writes the cap's vertex positions.
    void RefreshExtremityVertices(std::vector<engine::Vector3>& vertices, bool end) const;
    /// Writes the cap's UVs from the cross-section's bounds (mirrored on the end cap).
    void RefreshExtremityUVs(std::vector<engine::Vector2>& UVs, bool end) const;

    /// Writes entries 3·triangleID .. 3·triangleID + 2 as A, B, C (C, B, A when flip); nothing when
    /// they lie outside the list.
    static void ReplaceTriangle(std::vector<int>& triangles, int triangleID, int A, int B, int C, bool flip);
    /// True when P lies inside the clockwise (y up) triangle ABC, edges included.
    static bool IsInTriangle(const engine::Vector2& P, const engine::Vector2& A, const engine::Vector2& B,
                             const engine::Vector2& C);

    /// Places the cross-section along the frame's two (widened) axes.
    void PlaceRing(const engine::Vector3& axisX, const engine::Vector3& axisY);

    /// Sub-mesh of face i (materialIDs, missing or negative entries read as 0).
    int MaterialOf(int face) const;
    /// Smooth group of face i (a missing entry reads as 0).
    int SmoothGroupOf(int face) const;
};
