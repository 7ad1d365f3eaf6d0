#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

/// The cut edges of one mesh cut and how they chain into closed rings.
///
/// Each segment is one edge where the plane crosses a triangle. Segments are linked to the
/// neighbour that shares each endpoint (endpoints are equal when their squared distance is below
/// 1e-10), then walked into rings. A new segment is tried against the earlier ones in the order
/// they were added until both its ends are linked, exactly as a scan over the whole list would;
/// a grid of endpoints hands it only the earlier segments that can share one of its endpoints,
/// so a cut stays linear in the number of segments.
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
    /// Adds one cut edge: dropped when its ends are closer than 1e-10 (squared), else linked to
    /// the earlier segments that share its endpoints and appended.
    void AddSegmentToRings(const Segment& newSegment);
    /// Chains the segments into rings of points in walking order. False when the cut is open
    /// (a segment with a single neighbour); segments without any neighbour are left out.
    bool GetRings(std::vector<std::vector<engine::Vector3>>& rings);

    const std::vector<Segment>& segments() const { return segments_; }

    /// True when two endpoints count as the same point.
    static bool SamePoint(const engine::Vector3& a, const engine::Vector3& b);

private:
    /// Links segments_[self] with segments_[other] where they share an endpoint: other's A first
    /// (while its slot is free), then other's B. Only other's slot is checked for being free.
    void Connect(int self, int other);
    /// Grid cells that may hold a point within the equality distance of p.
    void CollectNear(const engine::Vector3& p, std::vector<int>& out) const;
    void Insert(const engine::Vector3& p, int segment);

    std::vector<Segment> segments_;
    std::unordered_map<uint64_t, std::vector<int>> grid_;
    std::vector<int> candidates_;
};
