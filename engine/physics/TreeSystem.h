#pragma once

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

/// In-place inverse of a symmetric n×n block (stride 6, n ≤ 6) that is positive (`sign` +1) or
/// negative (`sign` -1) definite; false when it is singular.
bool InvertSymmetricBlock(int n, double* m, double sign);
/// In-place inverse of a positive definite symmetric n×n block (stride 6, n ≤ 6) from its lower
/// triangle alone, exactly as InvertSymmetricBlock gives it; false, with the block untouched, when
/// the block is not positive definite.
bool InvertPositiveDefiniteBlock(int n, double* m);
/// InvertPositiveDefiniteBlock of two n×n blocks at once, worked side by side; false, with both
/// blocks untouched, when either is not positive definite.
bool InvertPositiveDefiniteBlocks(int n, double* a, double* b);
/// In-place inverse of any n×n block (stride 6, n ≤ 6) by pivoting; false when it is singular.
bool InvertGeneralBlock(int n, double* m);

/// The sparse system [M Jᵀ; J 0] of bodies tied by joints into a tree, factored in linear time
/// (Baraff 1996, "Linear-time dynamics using Lagrange multipliers"). A joint node sits between the
/// two body nodes it ties; nodes are added parents first. Body blocks must be positive definite;
/// a joint whose other body is fixed is a leaf and gets a tiny compliance so it can be eliminated.
/// Used for the exact velocity solve of joint rows and for the post-step position projection.
class TreeSystem {
public:
    struct Node {
        int dim = 0;
        int parent = -1;
        bool body = false;
        double d[36];  // diagonal block, inverted in place by Factor() (row-major, stride 6)
        double j[36];  // coupling block with the parent: dim rows × parent-dim columns
        double l[36];  // d⁻¹ · j
        double y[6];   // right-hand side (joint nodes), then working values
        double x[6];   // solution: body displacement or joint multiplier
    };

    void Clear() { nodes_.clear(); }
    int size() const { return static_cast<int>(nodes_.size()); }
    Node& node(int i) { return nodes_[static_cast<size_t>(i)]; }
    const Node& node(int i) const { return nodes_[static_cast<size_t>(i)]; }

    /// Adds a body node (fill d with its 6×6 mass block and, unless it is a root, j with the
    /// transposed Jacobian of its parent joint: 6 rows × the joint's rows). Returns its index.
    int AddBody(int parentJoint);
    /// Adds a joint node of `dim` rows (fill j with its Jacobian with respect to the parent body:
    /// dim rows × 6). A leaf's diagonal gets -compliance on each row. Returns its index.
    int AddJoint(int parentBody, int dim, bool leaf, const double* compliance);

    /// Factors the nodes [first, end); false (and nothing usable) when a block is singular.
    bool Factor(int first, int end);
    /// Solves with the joint nodes' y as right-hand side (body y must be zero or a known load);
    /// results land in each node's x.
    void Solve(int first, int end);

private:
    std::vector<Node> nodes_;
};

}  // namespace engine::physics_detail
