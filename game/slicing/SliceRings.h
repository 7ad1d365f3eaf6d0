#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

/// The cut edges of one mesh cut and how they chain into closed rings.
///
/// Each segment is one edge where the plane crosses a triangle. Segments are linked to the
/// neighbour that shares each endpoint, then walked into rings. The slicer computes a crossing the
/// same way from both triangles that share the edge, so on a surface whose triangles share their
/// corner positions the two segments meeting there have bit-equal endpoints: they are linked by
/// equality first, found through a hash of the endpoints. Ends still free after that (a surface
/// whose seams are only nearly closed) are linked to a free end closer than 1e-5 (1e-10 squared).
/// A new segment is tried against the earlier ones in the order they were added, as a scan over
/// the whole list would, so the rings do not depend on the hashing.
class SliceRings {
public:
    /// The endpoint at which the ring walk leaves a segment.
    enum class Dir { A = 0, B = 1 };

    /// One edge of the cut (mesh space).
    struct Segment {
        /// Already walked into a ring.
        bool used = false;
        /// The endpoints, from and to.
        engine::Vector3 A, B;
        /// Index of the neighbouring segment at A and at B, -1 until connected.
        int segmentA = -1;
        int segmentB = -1;
        /// The endpoint at which the walk leaves this segment.
        Dir dir = Dir::A;
        /// Dropped from the walk (no neighbour at all).
        bool removed = false;

        /// A = from, B = to; dir is the endpoint nearer to the midpoint pushed along
        /// cross(normal, planeNormal), which runs along the segment.
        Segment(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& normal,
                const engine::Vector3& planeNormal);
        Segment() = default;

        /// The endpoint named by dir, and the neighbour there (-1 for none).
        const engine::Vector3& GetConnectedSegment(int& connection) const;
    };

    /// Forgets every segment (keeps the memory).
    void Clear();
    /// Adds one cut edge: dropped when its ends are the same point, else linked to the earlier
    /// segments that share its endpoints and appended.
    void AddSegmentToRings(const Segment& newSegment);
    /// Links the ends left free to free ends within 1e-5, then chains the segments into rings of
    /// points in walking order. False when the cut is open (a segment with a single neighbour);
    /// segments without any neighbour are left out.
    bool GetRings(std::vector<std::vector<engine::Vector3>>& rings);

    const std::vector<Segment>& segments() const { return segments_; }

    /// True when two endpoints are near enough to join a seam (squared distance below 1e-10).
    static bool SamePoint(const engine::Vector3& a, const engine::Vector3& b);

    /// Bit pattern of a position (-0 folded onto +0), the key of the endpoint hash.
    struct PointKey {
        uint32_t x, y, z;
        bool operator==(const PointKey& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct PointKeyHash {
        size_t operator()(const PointKey& k) const;
    };

private:
    /// Links segments_[self] with segments_[other] where they share an endpoint (bit-equal): other's
    /// A first (while its slot is free), then other's B. Only other's slot is checked for being free.
    void Connect(int self, int other);
    /// Links free ends to free ends within SamePoint distance, in list order.
    void JoinNearEnds();

    std::vector<Segment> segments_;
    std::unordered_map<PointKey, std::vector<int>, PointKeyHash> ends_;
    std::vector<int> candidates_;
};
