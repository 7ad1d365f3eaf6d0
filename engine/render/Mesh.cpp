/*
 * Holds a mesh's vertex data and per-sub-mesh index lists, and derives normals and bounds from
 * them. Changes go through Touch, which marks the mesh dirty and moves its version. Setters do not
 * check that the arrays agree, so data can be filled in any order and checked with Validate at the
 * end. Normals and bounds are not refreshed when vertices change; the Recalculate methods must be
 * called after the edits.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

void Mesh::Touch() {
    dirty_ = true;
    ++version_;
}

void Mesh::vertices(std::vector<Vector3> value) {
    vertices_ = std::move(value);
    Touch();
}

void Mesh::normals(std::vector<Vector3> value) {
    normals_ = std::move(value);
    Touch();
}

void Mesh::uv(std::vector<Vector2> value) {
    uv_ = std::move(value);
    Touch();
}

void Mesh::colors(std::vector<Color> value) {
    colors_ = std::move(value);
    Touch();
}

void Mesh::subMeshCount(int value) {
    // At least one sub-mesh remains, even for 0 or a negative count. Shrinking discards the index
    // lists at the end.
    subMeshes_.resize(static_cast<size_t>(std::max(1, value)));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the reference returned for an out-of-range sub-mesh stays valid after the call.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0) return;
    // Setting sub-mesh 3 of a one-sub-mesh mesh creates 1 and 2 as empty lists.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    // Joins the lists in sub-mesh order. The boundaries are lost, so passing the result to the
    // setter leaves a single sub-mesh.
    std::vector<int> all;
    for (const auto& list : subMeshes_)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

void Mesh::triangles(std::vector<int> value) {
    subMeshes_.assign(1, std::move(value));
    Touch();
}

void Mesh::bounds(const Bounds& value) {
    bounds_ = value;
    Touch();
}

namespace {

// Bit pattern of a position, so that equal positions (and only those) share a key; -0 is
// folded onto +0.
struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        size_t h = k.x;
        // Multiplying between the XORs makes the order of the coordinates count, so swapping x and
        // y normally gives another hash.
        h = h * 0x9E3779B97F4A7C15ull ^ k.y;
        h = h * 0x9E3779B97F4A7C15ull ^ k.z;
        return h;
    }
};

uint32_t Bits(float f) {
    // True for -0 as well, which is then overwritten with +0; the two have different bit patterns.
    if (f == 0.0f) f = 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

void Mesh::RecalculateNormals(bool weldSharedPositions) {
    const size_t n = vertices_.size();
    // Each vertex points at the accumulator it shares (itself unless welded).
    std::vector<size_t> group(n);
    if (weldSharedPositions) {
        std::unordered_map<PositionKey, size_t, PositionKeyHash> first;
        first.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = vertices_[i];
            // emplace keeps an existing entry, so each vertex gets the index of the first one at
            // its position: if vertices 0 and 3 of four coincide, group is 0, 1, 2, 0.
            group[i] = first.emplace(PositionKey{Bits(p.x), Bits(p.y), Bits(p.z)}, i).first->second;
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            group[i] = i;
    }
    std::vector<Vector3> sum(n, Vector3::zero);
    for (const auto& list : subMeshes_) {
        // Leftover indices that do not fill a triangle are ignored: with 7 indices, t takes 0 and
        // 3.
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const int ia = list[t], ib = list[t + 1], ic = list[t + 2];
            if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= n || static_cast<size_t>(ib) >= n ||
                static_cast<size_t>(ic) >= n)
                continue;
            const size_t idx[3] = {static_cast<size_t>(ia), static_cast<size_t>(ib), static_cast<size_t>(ic)};
            const Vector3 a = vertices_[idx[0]], b = vertices_[idx[1]], c = vertices_[idx[2]];
            // Normalised by hand: tiny triangles of sliced meshes are below Vector3's epsilon.
            const Vector3 cross = Vector3::Cross(b - a, c - a);
            const float length = std::sqrt(Vector3::Dot(cross, cross));
            // Written as a negated comparison so that NaN is skipped along with zero-area
            // triangles.
            if (!(length > 0.0f)) continue;
            const Vector3 face = cross / length;
            // Each corner adds the face normal weighted by its angle there, so a face counts
            // the same however it is split into triangles.
            const Vector3 corners[3] = {a, b, c};
            // For a square cut along a diagonal, a corner on the cut gets 45 + 45 degrees from two
            // triangles, and an uncut corner gets 90 from one, so both weigh the same.
            for (int k = 0; k < 3; ++k) {
                const Vector3 e1 = corners[(k + 1) % 3] - corners[k];
                const Vector3 e2 = corners[(k + 2) % 3] - corners[k];
                const float l1 = std::sqrt(Vector3::Dot(e1, e1)), l2 = std::sqrt(Vector3::Dot(e2, e2));
                if (!(l1 > 0.0f) || !(l2 > 0.0f)) continue;
                // Rounding can push the quotient slightly past 1, where acos would return NaN and
                // spoil the whole sum.
                const float cosine = std::clamp(Vector3::Dot(e1, e2) / (l1 * l2), -1.0f, 1.0f);
                sum[group[idx[k]]] += face * std::acos(cosine);
            }
        }
    }
    normals_.assign(n, Vector3::zero);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& v = sum[group[i]];
        const float length = std::sqrt(Vector3::Dot(v, v));
        // A vertex that no usable triangle touches, or whose face normals cancel out, gets a zero
        // normal.
        normals_[i] = length > 0.0f ? v / length : Vector3::zero;
    }
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty sub-mesh is kept, since front() below and the rest of the class rely on it.
    subMeshes_.resize(1);
    subMeshes_.front().clear();
    bounds_ = Bounds();
    Touch();
}

std::vector<Vector3>& Mesh::EditVertices() {
    // The version moves when the reference is taken, not when it is written through, so ask for it
    // again for each later round of edits.
    Touch();
    return vertices_;
}

std::vector<Vector3>& Mesh::EditNormals() {
    Touch();
    return normals_;
}

std::vector<Vector2>& Mesh::EditUv() {
    Touch();
    return uv_;
}

std::vector<Color>& Mesh::EditColors() {
    Touch();
    return colors_;
}

std::vector<int>& Mesh::EditTriangles(int subMesh) {
    // A negative index edits sub-mesh 0, whereas SetTriangles ignores it. Adding sub-meshes later
    // can invalidate the returned reference.
    const size_t index = static_cast<size_t>(std::max(0, subMesh));
    if (index >= subMeshes_.size()) subMeshes_.resize(index + 1);
    Touch();
    return subMeshes_[index];
}

std::string Mesh::Validate() const {
    const size_t n = vertices_.size();
    // Normals, uv and colours are each optional, but when present need one entry per vertex: 3
    // normals for 4 vertices is an error. The first problem found is returned, and an empty string
    // means none.
    if (!normals_.empty() && normals_.size() != n)
        return Fmt("{} normals for {} vertices", normals_.size(), n);
    if (!uv_.empty() && uv_.size() != n) return Fmt("{} uv for {} vertices", uv_.size(), n);
    if (!colors_.empty() && colors_.size() != n) return Fmt("{} colors for {} vertices", colors_.size(), n);
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        const auto& list = subMeshes_[s];
        if (list.size() % 3 != 0)
            return Fmt("sub-mesh {} has {} indices (not a multiple of 3)", s, list.size());
        for (int index : list)
            if (index < 0 || static_cast<size_t>(index) >= n)
                return Fmt("sub-mesh {} names vertex {} of {}", s, index, n);
    }
    return {};
}

}  // namespace engine
