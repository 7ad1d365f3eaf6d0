// Exact solve of joint equality rows on trees of bodies.
//
// Gauss-Seidel converges slowly along a chain: every iteration moves an impulse one link, so a
// hundred light links hanging from a fixed point need hundreds of iterations to carry their own
// weight, and Bullet does not warm-start joint rows. Instead the velocity residual of every equality
// row (J·Δv should equal the row's target) is removed exactly after the iterations:
//
//     [ M   Jᵀ ] [ δv ]   [ 0 ]
//     [ J   0  ] [ μ  ] = [ e ]      δv = -M⁻¹Jᵀμ, so J·δv = e; the row impulses grow by -μ.
//
// A chain (no body with more than two joints, the strip's case) is solved in joint space: A =
// J·M⁻¹·Jᵀ is block tridiagonal along it, so block elimination solves it in linear time with one
// small (≤6×6) inverse per joint. The elimination runs from both ends at once and meets at the
// middle joint: each inverse waits for its neighbour's, so two independent recurrences of half the
// length take about half as long as one from end to end. A joint to a fixed or kinematic body is
// simply an end with one body. A branching tree uses Baraff's factorisation of the full system
// (TreeSystem, "Linear-time dynamics using Lagrange multipliers", 1996), where a joint to a fixed
// body is a leaf with a compliance of 1e-9 of its own scale.
//
// Both factorisations depend only on the configuration, so they are built when the joints are
// converted; after the iterations only the right-hand side is new. Tree rows get two Gauss-Seidel
// iterations (enough to couple them with contacts and springs), not the body's full count.
//
// Which chains and trees there are, and the order of their joints, depend only on the joints of
// the solve group: their rows, which rows are equalities, and which bodies they tie (by solver
// index) and whether those are dynamic. Each group keeps that structure and checks it against the
// joints just converted, so it is worked out again only when something changed: a joint added,
// removed, broken or reconnected, a body made kinematic or asleep, a limit engaging, islands
// merging. A joint gaining or losing a row that is not an equality (a hinge's limit row, see
// LeanHingeConstraint) only moves the rows: the structure keeps its chains and takes the new row
// indices. Only the blocks, which follow the bodies' poses, are filled every substep; the
// arithmetic is the same whichever way the structure was found.
//
// The block arithmetic is shaped for the hinge without changing a single result: chains whose
// joints all have the same number of rows (a hinge has five) use loops of that fixed size; the
// angular rows, which come first, have no linear part, so their products with it (exact zeros) are
// left out of the sums, the other terms being added in the same order; and only the lower triangle
// of each diagonal block is formed, as that is all the Cholesky inverse reads (the whole block is
// formed for the pivoting inverse in the rare indefinite case).
#include "engine/physics/JointTreeSolver.h"

#include "engine/physics/LeanHingeConstraint.h"

#include <algorithm>
#include <cstring>

namespace engine::physics_detail {
namespace {

/// Gauss-Seidel iterations left to the rows the exact pass solves.
constexpr int kTreeRowIterations = 2;

/// Σ_k a[k]·b[6k] for k from `From` to 5, summed in order from zero.
template <int From>
inline double SumFrom(const double* a, const double* b) {
    double sum = 0;
    for (int k = From; k < 6; ++k)
        sum += a[k] * b[k * 6];
    return sum;
}

/// out = a·b for blocks of stride 6 (a: rows × inner, b: inner × cols). Each entry is summed over
/// the inner index in order, from zero; the loops run along b's rows so they vectorise.
[[gnu::always_inline]] inline void MultiplyBlocks(int rows, int inner, int cols, const double* a,
                                                  const double* b, double* out) {
    for (int r = 0; r < rows; ++r) {
        double sum[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < inner; ++k) {
            const double x = a[r * 6 + k];
            for (int c = 0; c < cols; ++c)
                sum[c] += x * b[k * 6 + c];
        }
        for (int c = 0; c < cols; ++c)
            out[r * 6 + c] = sum[c];
    }
}

}  // namespace

void FillMassBlock(const btRigidBody& rb, double* d) {
    std::memset(d, 0, sizeof(double) * 36);
    const btVector3 lf = rb.getLinearFactor();
    const btVector3 af = rb.getAngularFactor();
    const double mass = 1.0 / rb.getInvMass();
    for (int k = 0; k < 3; ++k)
        d[k * 6 + k] = lf[k] > 0 ? mass / lf[k] : mass * 1e9;
    const btVector3& invLocal = rb.getInvInertiaDiagLocal();
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    if (af.x() == 1 && af.y() == 1 && af.z() == 1 && invLocal.x() > 0 && invLocal.y() > 0 &&
        invLocal.z() > 0) {
        // I = R · diag(1 / I⁻¹local) · Rᵀ
        const double il[3] = {1.0 / invLocal.x(), 1.0 / invLocal.y(), 1.0 / invLocal.z()};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                d[(3 + a) * 6 + 3 + b] =
                    r[a][0] * il[0] * r[b][0] + r[a][1] * il[1] * r[b][1] + r[a][2] * il[2] * r[b][2];
        return;
    }
    // The inverse of diag(af)·I⁻¹·diag(af), with frozen axes made very stiff.
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    double a[9];
    const double trace = invI[0][0] + invI[1][1] + invI[2][2];
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            a[p * 3 + q] = af[p] * invI[p][q] * af[q];
    for (int p = 0; p < 3; ++p)
        if (af[p] == 0) a[p * 3 + p] = trace > 0 ? trace * 1e-9 : 1e-9;
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    if (!(std::abs(det) > 1e-300)) {
        for (int p = 0; p < 3; ++p)
            d[(3 + p) * 6 + 3 + p] = 1e9;
        return;
    }
    const double inv[9] = {(a[4] * a[8] - a[5] * a[7]) / det, (a[2] * a[7] - a[1] * a[8]) / det,
                           (a[1] * a[5] - a[2] * a[4]) / det, (a[5] * a[6] - a[3] * a[8]) / det,
                           (a[0] * a[8] - a[2] * a[6]) / det, (a[2] * a[3] - a[0] * a[5]) / det,
                           (a[3] * a[7] - a[4] * a[6]) / det, (a[1] * a[6] - a[0] * a[7]) / det,
                           (a[0] * a[4] - a[1] * a[3]) / det};
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            d[(3 + p) * 6 + 3 + q] = inv[p * 3 + q];
}

void JointTreeSolver::BeginSubstep() {
    groupIndex_ = 0;
}

void JointTreeSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info) {
    SetUpJointRows(constraints, numConstraints, info);
    erp_ = info.m_erp;
    current_ = nullptr;
    // Every enabled constraint with rows has its solver bodies by now; a six-degree constraint has
    // no per-iteration solve of its own.
    constraintsIdle_ = true;
    for (int i = 0; i < numConstraints && constraintsIdle_; ++i)
        constraintsIdle_ = !constraints[i]->isEnabled() ||
                           (m_tmpConstraintSizesPool[i].m_numConstraintRows > 0 &&
                            constraints[i]->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE);
    if (!exactJoints) return;
    // Each joint's rows, its equality rows and its bodies.
    joints_.clear();
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows > 0) {
            JointRows jr;
            jr.firstRow = row;
            jr.numRows = rows;
            jr.bodyA = m_tmpSolverNonContactConstraintPool[row].m_solverBodyIdA;
            jr.bodyB = m_tmpSolverNonContactConstraintPool[row].m_solverBodyIdB;
            jr.dynamicA = IsDynamic(jr.bodyA);
            jr.dynamicB = IsDynamic(jr.bodyB);
            jr.constraint = constraints[i];
            if (jr.bodyA != jr.bodyB) {
                for (int r = 0; r < jr.numRows && jr.numEq < 6; ++r) {
                    const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[jr.firstRow + r];
                    if (c.m_lowerLimit == -SIMD_INFINITY && c.m_upperLimit == SIMD_INFINITY && c.m_cfm == 0 &&
                        c.m_jacDiagABInv != 0)
                        jr.eq[jr.numEq++] = jr.firstRow + r;
                }
            }
            joints_.push_back(jr);
        }
        row += rows;
    }
    if (joints_.empty()) return;
    if (groupIndex_ >= static_cast<int>(groups_.size())) groups_.emplace_back();
    Group& g = groups_[static_cast<size_t>(groupIndex_++)];
    current_ = &g;
    if (!reuseStructure || !g.built || !SameStructure(g)) {
        if (reuseStructure && g.built && SameLayout(g)) {
            MoveRows(g);
        } else {
            g.joints = joints_;
            g.numBodies = m_tmpSolverBodyPool.size();
            BuildStructure(g);
        }
    }
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointRows& jr = g.joints[i];
        if (jr.hingeOf == joints_[i].constraint) continue;
        jr.constraint = joints_[i].constraint;
        jr.hingeOf = jr.constraint;
        jr.hinge = dynamic_cast<const LeanHingeConstraint*>(jr.constraint);
    }
    for (const int r : g.treeRows) {
        btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[r];
        c.m_overrideNumSolverIterations = std::min(c.m_overrideNumSolverIterations, kTreeRowIterations);
    }
    Factor(g);
}

bool JointTreeSolver::SameStructure(const Group& g) const {
    if (g.numBodies != m_tmpSolverBodyPool.size() || g.joints.size() != joints_.size()) return false;
    for (size_t i = 0; i < joints_.size(); ++i) {
        const JointRows& a = g.joints[i];
        const JointRows& b = joints_[i];
        if (a.firstRow != b.firstRow || a.numRows != b.numRows || a.bodyA != b.bodyA || a.bodyB != b.bodyB ||
            a.dynamicA != b.dynamicA || a.dynamicB != b.dynamicB || a.numEq != b.numEq)
            return false;
        for (int r = 0; r < a.numEq; ++r)
            if (a.eq[r] != b.eq[r]) return false;
    }
    return true;
}

bool JointTreeSolver::SameLayout(const Group& g) const {
    if (g.numBodies != m_tmpSolverBodyPool.size() || g.joints.size() != joints_.size()) return false;
    for (size_t i = 0; i < joints_.size(); ++i) {
        const JointRows& a = g.joints[i];
        const JointRows& b = joints_[i];
        if (a.bodyA != b.bodyA || a.bodyB != b.bodyB || a.dynamicA != b.dynamicA ||
            a.dynamicB != b.dynamicB || a.numEq != b.numEq)
            return false;
        for (int r = 1; r < a.numEq; ++r)
            if (a.eq[r] - a.eq[0] != b.eq[r] - b.eq[0]) return false;
    }
    return true;
}

void JointTreeSolver::MoveRows(Group& g) {
    // The chains and trees name joints, not rows: only the row indices move.
    g.treeRows.clear();
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointRows& a = g.joints[i];
        const JointRows& b = joints_[i];
        a.firstRow = b.firstRow;
        a.numRows = b.numRows;
        for (int r = 0; r < a.numEq; ++r) {
            a.eq[r] = b.eq[r];
            if (a.inTree) g.treeRows.push_back(a.eq[r]);
        }
    }
}

btScalar JointTreeSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // The constraints' own per-iteration call is empty for six-degree constraints: it is not made
    // (their rows are solved by the base as always).
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraintsIdle_ ? nullptr : constraints,
        constraintsIdle_ ? 0 : numConstraints, info, debugDrawer);
}

btScalar JointTreeSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                            btPersistentManifold** manifolds,
                                                            int numManifolds, btTypedConstraint** constraints,
                                                            int numConstraints,
                                                            const btContactSolverInfo& info,
                                                            btIDebugDraw* debugDrawer) {
    const btScalar residual = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);

    if (current_) SolveExact(*current_);
    return residual;
}

void JointTreeSolver::SolveExact(Group& g) {
    for (const Path& p : g.paths) {
        if (!p.factored) continue;
        if (p.n == 5 && p.angularRows >= 2)
            SolvePath<5, 2>(g, p);
        else if (p.n == 6 && p.angularRows >= 3)
            SolvePath<6, 3>(g, p);
        else if (p.n == 5)
            SolvePath<5, 0>(g, p);
        else if (p.n == 3)
            SolvePath<3, 0>(g, p);
        else if (p.n == 6)
            SolvePath<6, 0>(g, p);
        else
            SolvePath<0, 0>(g, p);
    }
    for (const Tree& t : g.trees)
        if (t.factored) SolveTree(g, t);
}

bool JointTreeSolver::IsDynamic(int solverBody) const {
    const btSolverBody& s = m_tmpSolverBodyPool[solverBody];
    return s.m_originalBody && s.m_originalBody->getInvMass() > 0;
}

void JointTreeSolver::RowJacobian(const JointRows& jr, int solverBody, const btSolverConstraint& row,
                                  double* out) const {
    const bool isA = solverBody == jr.bodyA;
    const btVector3& lin = isA ? row.m_contactNormal1 : row.m_contactNormal2;
    const btVector3& ang = isA ? row.m_relpos1CrossNormal : row.m_relpos2CrossNormal;
    out[0] = lin.x();
    out[1] = lin.y();
    out[2] = lin.z();
    out[3] = ang.x();
    out[4] = ang.y();
    out[5] = ang.z();
}

void JointTreeSolver::BuildStructure(Group& g) {
    ++structureBuilds_;
    g.built = true;
    const int numBodies = g.numBodies;
    std::vector<JointRows>& joints = g.joints;
    g.treeRows.clear();
    g.trees.clear();
    g.paths.clear();
    g.pathJoints.clear();
    g.nodeBody.clear();
    g.nodeJoint.clear();
    g.system.Clear();
    // Body-to-joint adjacency over the joints with equality rows (compressed).
    adjacencyStart_.assign(static_cast<size_t>(numBodies) + 1, 0);
    for (JointRows& jr : joints) {
        jr.inTree = false;
        if (jr.numEq == 0) continue;
        if (jr.dynamicA) ++adjacencyStart_[static_cast<size_t>(jr.bodyA) + 1];
        if (jr.dynamicB) ++adjacencyStart_[static_cast<size_t>(jr.bodyB) + 1];
    }
    for (int b = 0; b < numBodies; ++b)
        adjacencyStart_[static_cast<size_t>(b) + 1] += adjacencyStart_[static_cast<size_t>(b)];
    adjacency_.resize(static_cast<size_t>(adjacencyStart_[static_cast<size_t>(numBodies)]));
    queue_.assign(adjacencyStart_.begin(), adjacencyStart_.end() - 1);
    for (int j = 0; j < static_cast<int>(joints.size()); ++j) {
        const JointRows& jr = joints[static_cast<size_t>(j)];
        if (jr.numEq == 0) continue;
        if (jr.dynamicA) adjacency_[static_cast<size_t>(queue_[static_cast<size_t>(jr.bodyA)]++)] = j;
        if (jr.dynamicB) adjacency_[static_cast<size_t>(queue_[static_cast<size_t>(jr.bodyB)]++)] = j;
    }

    bodyNode_.assign(static_cast<size_t>(numBodies), -1);
    std::vector<int>& visited = visited_;  // 1 once a body is in a component
    visited.assign(static_cast<size_t>(numBodies), 0);
    std::vector<int>& bodies = componentBodies_;
    for (int start = 0; start < numBodies; ++start) {
        // Only dynamic bodies have joints in the adjacency.
        if (visited[static_cast<size_t>(start)]) continue;
        if (adjacencyStart_[static_cast<size_t>(start)] == adjacencyStart_[static_cast<size_t>(start) + 1])
            continue;
        // Breadth-first search: the component's bodies, and its tree joints in discovery order.
        bodies.clear();
        componentJoints_.clear();
        visited[static_cast<size_t>(start)] = 1;
        bodies.push_back(start);
        for (size_t q = 0; q < bodies.size(); ++q) {
            const int u = bodies[q];
            for (int a = adjacencyStart_[static_cast<size_t>(u)];
                 a < adjacencyStart_[static_cast<size_t>(u) + 1]; ++a) {
                const int j = adjacency_[static_cast<size_t>(a)];
                JointRows& jr = joints[static_cast<size_t>(j)];
                if (jr.inTree) continue;
                const bool uIsA = jr.bodyA == u;
                const int w = uIsA ? jr.bodyB : jr.bodyA;
                const bool wDynamic = uIsA ? jr.dynamicB : jr.dynamicA;
                if (wDynamic && visited[static_cast<size_t>(w)]) continue;  // closes a loop
                jr.inTree = true;
                for (int r = 0; r < jr.numEq; ++r)
                    g.treeRows.push_back(jr.eq[r]);
                componentJoints_.push_back(j);
                if (wDynamic) {
                    visited[static_cast<size_t>(w)] = 1;
                    bodies.push_back(w);
                }
            }
        }
        if (!BuildPath(g, bodies, componentJoints_)) BuildTree(g, start, componentJoints_);
    }
}

bool JointTreeSolver::BuildPath(Group& g, const std::vector<int>& bodies, const std::vector<int>& joints) {
    // A chain: no body with more than two joints. Its joints in order, from one end to the other.
    if (joints.empty()) return false;
    const size_t numBodies = static_cast<size_t>(g.numBodies);
    if (firstJoint_.size() < numBodies) {
        firstJoint_.resize(numBodies);
        secondJoint_.resize(numBodies);
    }
    for (const int b : bodies) {
        firstJoint_[static_cast<size_t>(b)] = -1;
        secondJoint_[static_cast<size_t>(b)] = -1;
    }
    int leafJoint = -1;
    for (const int j : joints) {
        const JointRows& jr = g.joints[static_cast<size_t>(j)];
        if (leafJoint < 0 && (!jr.dynamicA || !jr.dynamicB)) leafJoint = j;
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? jr.dynamicA : jr.dynamicB)) continue;
            const size_t i = static_cast<size_t>(side == 0 ? jr.bodyA : jr.bodyB);
            if (firstJoint_[i] < 0)
                firstJoint_[i] = j;
            else if (secondJoint_[i] < 0)
                secondJoint_[i] = j;
            else
                return false;  // a branch
        }
    }
    // Start at a fixed end if there is one, else at a body with a single joint.
    int body = -1, joint = leafJoint;
    if (joint < 0) {
        for (const int b : bodies) {
            if (secondJoint_[static_cast<size_t>(b)] < 0) {
                body = b;
                joint = firstJoint_[static_cast<size_t>(b)];
                break;
            }
        }
        if (joint < 0) return false;
    }
    Path path;
    path.first = static_cast<int>(g.pathJoints.size());
    for (size_t guard = 0; joint >= 0 && guard <= joints.size(); ++guard) {
        const JointRows& jr = g.joints[static_cast<size_t>(joint)];
        PathJoint& pj = g.pathJoints.emplace_back();
        pj.joint = joint;
        pj.n = jr.numEq;
        int other = jr.bodyA == body ? jr.bodyB : jr.bodyA;
        bool otherDynamic = jr.bodyA == body ? jr.dynamicB : jr.dynamicA;
        if (body < 0) {
            other = jr.dynamicA ? jr.bodyA : jr.bodyB;
            otherDynamic = jr.dynamicA || jr.dynamicB;
        }
        pj.left = body;
        pj.right = otherDynamic ? other : -1;
        if (pj.right < 0) break;
        const size_t r = static_cast<size_t>(pj.right);
        const int next = firstJoint_[r] == joint ? secondJoint_[r] : firstJoint_[r];
        body = pj.right;
        joint = next;
    }
    path.end = static_cast<int>(g.pathJoints.size());
    if (path.end - path.first != static_cast<int>(joints.size())) {
        g.pathJoints.resize(static_cast<size_t>(path.first));
        return false;
    }
    path.n = g.pathJoints[static_cast<size_t>(path.first)].n;
    for (int i = path.first; i < path.end; ++i)
        if (g.pathJoints[static_cast<size_t>(i)].n != path.n) path.n = 0;
    g.paths.push_back(path);
    return true;
}

void JointTreeSolver::BuildTree(Group& g, int root, const std::vector<int>& joints) {
    // A branching tree: Baraff's factorisation, nodes parents first in the breadth-first order.
    TreeSystem& system = g.system;
    Tree tree;
    tree.first = system.size();
    const double noCompliance[6] = {0, 0, 0, 0, 0, 0};  // filled with the blocks, see FactorTree
    auto addBody = [&](int body, int parentJointNode) {
        const int node = system.AddBody(parentJointNode);
        g.nodeBody.push_back(body);
        g.nodeJoint.push_back(-1);
        bodyNode_[static_cast<size_t>(body)] = node;
    };
    addBody(root, -1);
    for (const int j : joints) {
        const JointRows& jr = g.joints[static_cast<size_t>(j)];
        // The parent is whichever end is already in the tree.
        const bool aIn = jr.dynamicA && bodyNode_[static_cast<size_t>(jr.bodyA)] >= 0;
        const int u = aIn ? jr.bodyA : jr.bodyB;
        const int w = aIn ? jr.bodyB : jr.bodyA;
        const bool wDynamic = aIn ? jr.dynamicB : jr.dynamicA;
        const int jNode =
            system.AddJoint(bodyNode_[static_cast<size_t>(u)], jr.numEq, !wDynamic, noCompliance);
        g.nodeBody.push_back(-1);
        g.nodeJoint.push_back(j);
        if (wDynamic) addBody(w, jNode);
    }
    tree.end = system.size();
    g.trees.push_back(tree);
}

void JointTreeSolver::Factor(Group& g) {
    for (PathJoint& pj : g.pathJoints) {
        pj.bodyL = pj.left >= 0 ? m_tmpSolverBodyPool[pj.left].m_originalBody : nullptr;
        pj.bodyR = pj.right >= 0 ? m_tmpSolverBodyPool[pj.right].m_originalBody : nullptr;
    }
    for (Path& p : g.paths) {
        p.angularRows = p.n > 0 ? LeadingAngularRows(g, p) : 0;
        p.mid = twoEndedChains ? p.first + (p.end - p.first) / 2 : p.end - 1;
        if (p.n == 5 && p.angularRows >= 2)
            p.factored = FactorPath<5, 2>(g, p);
        else if (p.n == 6 && p.angularRows >= 3)
            p.factored = FactorPath<6, 3>(g, p);
        else if (p.n == 5)
            p.factored = FactorPath<5, 0>(g, p);
        else if (p.n == 3)
            p.factored = FactorPath<3, 0>(g, p);
        else if (p.n == 6)
            p.factored = FactorPath<6, 0>(g, p);
        else
            p.factored = FactorPath<0, 0>(g, p);
    }
    for (Tree& t : g.trees)
        FactorTree(g, t);
}

int JointTreeSolver::LeadingAngularRows(const Group& g, const Path& path) const {
    int rows = path.n;
    for (int i = path.first; i < path.end && rows > 0; ++i) {
        const JointRows& jr = g.joints[static_cast<size_t>(g.pathJoints[static_cast<size_t>(i)].joint)];
        int r = 0;
        while (r < rows) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            const btVector3& a = row.m_contactNormal1;
            const btVector3& b = row.m_contactNormal2;
            if (a.x() != 0 || a.y() != 0 || a.z() != 0 || b.x() != 0 || b.y() != 0 || b.z() != 0) break;
            ++r;
        }
        rows = r;
    }
    return rows;
}

void JointTreeSolver::FactorTree(Group& g, Tree& tree) {
    TreeSystem& system = g.system;
    for (int i = tree.first; i < tree.end; ++i) {
        TreeSystem::Node& n = system.node(i);
        std::memset(n.d, 0, sizeof n.d);
        std::fill(n.y, n.y + 6, 0.0);
        const int body = g.nodeBody[static_cast<size_t>(i)];
        if (body >= 0) {
            FillMassBlock(*m_tmpSolverBodyPool[body].m_originalBody, n.d);
            if (n.parent < 0) continue;
            const JointRows& jr = g.joints[static_cast<size_t>(g.nodeJoint[static_cast<size_t>(n.parent)])];
            for (int r = 0; r < jr.numEq; ++r) {
                double jac[6];
                RowJacobian(jr, body, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
                for (int k = 0; k < 6; ++k)
                    n.j[k * 6 + r] = jac[k];
            }
            continue;
        }
        const JointRows& jr = g.joints[static_cast<size_t>(g.nodeJoint[static_cast<size_t>(i)])];
        const int u = g.nodeBody[static_cast<size_t>(n.parent)];
        const bool wDynamic = u == jr.bodyA ? jr.dynamicB : jr.dynamicA;
        for (int r = 0; r < jr.numEq; ++r) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            // A joint to a fixed body is a leaf with a tiny compliance of its own scale.
            if (!wDynamic) n.d[r * 6 + r] = -(1e-9 / row.m_jacDiagABInv);
            double jac[6];
            RowJacobian(jr, u, row, jac);
            for (int k = 0; k < 6; ++k)
                n.j[r * 6 + k] = jac[k];
        }
    }
    tree.factored = system.Factor(tree.first, tree.end);
}

template <int N>
void JointTreeSolver::MobilityTimesJacobian(const btRigidBody& rb, int n, const double* jac, double* w) {
    // w = M⁻¹·Jᵀ for this body (6 × rows, stride 6), with frozen axes masked out.
    const btVector3 lf = rb.getLinearFactor();
    const btVector3 af = rb.getAngularFactor();
    const btScalar invMass = rb.getInvMass();
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    for (int r = 0; r < (N ? N : n); ++r) {
        const double* j = jac + r * 6;
        for (int k = 0; k < 3; ++k)
            w[k * 6 + r] = invMass * lf[k] * j[k];
        const double t[3] = {af[0] * j[3], af[1] * j[4], af[2] * j[5]};
        for (int k = 0; k < 3; ++k)
            w[(3 + k) * 6 + r] = af[k] * (invI[k][0] * t[0] + invI[k][1] * t[1] + invI[k][2] * t[2]);
    }
}

template <int N, int NA>
bool JointTreeSolver::FactorPath(Group& g, const Path& path, bool rowsFromSolver) {
    // N > 0: every joint of the chain has N rows, so the block loops have fixed bounds. NA: the
    // first NA rows of every joint have no linear part, so neither has M⁻¹·Jᵀ: their products over
    // the linear components are exact zeros and are left out (a sum of the remaining terms in the
    // same order, from zero, is the same number, as such a sum is never -0).
    static_assert(N > 0 || NA == 0, "angular rows need a fixed row count");
    constexpr int kMax = N ? N : 6;
    PathJoint* joints = &g.pathJoints[static_cast<size_t>(path.first)];
    const int count = path.end - path.first;
    const int mid = path.mid - path.first;
    auto rows = [](const PathJoint& pj) { return N ? N : pj.n; };
    auto jacobians = [&](PathJoint& pj) {
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        const int n = rows(pj);
        for (int r = 0; r < n && rowsFromSolver; ++r) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            if (pj.left >= 0) RowJacobian(jr, pj.left, row, pj.jacL + r * 6);
            if (pj.right >= 0) RowJacobian(jr, pj.right, row, pj.jacR + r * 6);
        }
        if (pj.left >= 0) MobilityTimesJacobian<N>(*pj.bodyL, n, pj.jacL, pj.wl);
        if (pj.right >= 0) MobilityTimesJacobian<N>(*pj.bodyR, n, pj.jacR, pj.wr);
    };
    // out[r][c] = Σ_k j[r][k]·w[k][c], for c ≤ r only with `lower`. Each entry is summed over k in
    // order from zero; the inner loops run along w's rows so they vectorise.
    auto product = [](int n, int m, bool lower, const double* j, const double* w, double* out) {
#pragma GCC unroll 6
        for (int r = 0; r < kMax; ++r) {
            if (r >= n) break;
            const int end = lower ? r + 1 : m;
            double sum[6] = {0, 0, 0, 0, 0, 0};
            // Linear components: none for the first NA rows, nor for the first NA columns.
            if (r >= NA) {
                for (int k = 0; k < 3; ++k) {
                    const double x = j[r * 6 + k];
                    for (int c = NA; c < end; ++c)
                        sum[c] += x * w[k * 6 + c];
                }
            }
            for (int k = 3; k < 6; ++k) {
                const double x = j[r * 6 + k];
                for (int c = 0; c < end; ++c)
                    sum[c] += x * w[k * 6 + c];
            }
            for (int c = 0; c < end; ++c)
                out[r * 6 + c] = sum[c];
        }
    };
    // The blocks, which depend on nothing but the poses: A_ii = Σ J·M⁻¹·Jᵀ over the joint's bodies
    // (lower triangle), and A_{i,i+1} through the body two neighbouring joints share.
    for (int i = 0; i < count; ++i)
        jacobians(joints[i]);
    for (int i = 0; i < count; ++i) {
        PathJoint& pj = joints[i];
        const int n = rows(pj);
        double left[36], right[36];
        if (pj.left >= 0) product(n, n, true, pj.jacL, pj.wl, left);
        if (pj.right >= 0) product(n, n, true, pj.jacR, pj.wr, right);
        if (pj.left >= 0 && pj.right >= 0) {
            for (int r = 0; r < n; ++r)
                for (int c = 0; c <= r; ++c)
                    pj.d[r * 6 + c] = 0.0 + left[r * 6 + c] + right[r * 6 + c];
        } else {
            const double* only = pj.left >= 0 ? left : right;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c <= r; ++c)
                    pj.d[r * 6 + c] = 0.0 + only[r * 6 + c];
        }
        if (i + 1 < count) product(n, rows(joints[i + 1]), false, pj.jacR, joints[i + 1].wl, pj.a);
    }
    // Block elimination from both ends towards the middle joint, two recurrences that do not wait
    // for each other. From the left: d_i ← (A_ii − a_{i-1}ᵀ·u_{i-1})⁻¹, u_i = d_i·a_i; from the
    // right: d_i ← (A_ii − a_i·u_{i+1})⁻¹, u_i = d_i·a_{i-1}ᵀ; the middle joint takes both terms. The
    // two eliminations take their steps in lockstep, the two inverses of a step worked side by side.
    // schur(i, r, c): the (r, c) entry of the terms joint i takes from the neighbours eliminated
    // before it (the previous one from the left, the next one from the right).
    auto schur = [&](int i, bool fromLeft, bool fromRight, int r, int c) {
        const PathJoint& pj = joints[i];
        double sum = 0;
        if (fromLeft) {
            const PathJoint& prev = joints[i - 1];
            const int prevN = rows(prev);
#pragma GCC unroll 6
            for (int k = 0; k < kMax; ++k) {
                if (k >= prevN) break;
                sum += prev.a[k * 6 + r] * prev.u[k * 6 + c];
            }
        }
        if (fromRight) {
            const PathJoint& next = joints[i + 1];
            const int nextN = rows(next);
#pragma GCC unroll 6
            for (int k = 0; k < kMax; ++k) {
                if (k >= nextN) break;
                sum += pj.a[r * 6 + k] * next.u[k * 6 + c];
            }
        }
        return sum;
    };
    // The Schur complement's lower triangle, in place of A_ii's.
    auto reduce = [&](int i, bool fromLeft, bool fromRight) {
        if (!fromLeft && !fromRight) return;
        PathJoint& pj = joints[i];
        const int n = rows(pj);
#pragma GCC unroll 6
        for (int r = 0; r < kMax; ++r) {
            if (r >= n) break;
#pragma GCC unroll 6
            for (int c = r; c < kMax; ++c) {
                if (c >= n) break;
                pj.d[c * 6 + r] -= schur(i, fromLeft, fromRight, r, c);
            }
        }
    };
    // The reduced block's inverse; a block that is not positive definite is formed again whole for
    // the pivoting inverse. False when it is singular (the chain is left to the iterations).
    auto invert = [&](int i, bool fromLeft, bool fromRight) {
        PathJoint& pj = joints[i];
        const int n = rows(pj);
        if (InvertPositiveDefiniteBlock(n, pj.d)) return true;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                double value = 0;
                if (pj.left >= 0) value += SumFrom<0>(pj.jacL + r * 6, pj.wl + c);
                if (pj.right >= 0) value += SumFrom<0>(pj.jacR + r * 6, pj.wr + c);
                pj.d[r * 6 + c] = value;
            }
        }
        for (int r = 0; r < (fromLeft || fromRight ? n : 0); ++r) {
            for (int c = r; c < n; ++c) {
                const double sum = schur(i, fromLeft, fromRight, r, c);
                pj.d[r * 6 + c] -= sum;
                if (c != r) pj.d[c * 6 + r] -= sum;
            }
        }
        return InvertGeneralBlock(n, pj.d);
    };
    // u for the next step of each elimination.
    auto carryLeft = [&](int i) {
        PathJoint& pj = joints[i];
        MultiplyBlocks(rows(pj), rows(pj), rows(joints[i + 1]), pj.d, pj.a, pj.u);
    };
    auto carryRight = [&](int i) {
        PathJoint& pj = joints[i];
        const PathJoint& prev = joints[i - 1];
        const int n = rows(pj), prevN = rows(prev);
        double transposed[36];
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < prevN; ++c)
                transposed[r * 6 + c] = prev.a[c * 6 + r];
        MultiplyBlocks(n, n, prevN, pj.d, transposed, pj.u);
    };
    int left = 0, right = count - 1;
    for (; left < mid && right > mid; ++left, --right) {
        const bool fromLeft = left > 0, fromRight = right + 1 < count;
        reduce(left, fromLeft, false);
        reduce(right, false, fromRight);
        const int n = rows(joints[left]);
        if (n != rows(joints[right]) || !InvertPositiveDefiniteBlocks(n, joints[left].d, joints[right].d)) {
            if (!invert(left, fromLeft, false) || !invert(right, false, fromRight)) return false;
        }
        carryLeft(left);
        carryRight(right);
    }
    for (; left < mid; ++left) {
        reduce(left, left > 0, false);
        if (!invert(left, left > 0, false)) return false;
        carryLeft(left);
    }
    for (; right > mid; --right) {
        reduce(right, false, right + 1 < count);
        if (!invert(right, false, right + 1 < count)) return false;
        carryRight(right);
    }
    reduce(mid, mid > 0, mid + 1 < count);
    return invert(mid, mid > 0, mid + 1 < count);
}

template <int N>
[[gnu::always_inline]] inline void JointTreeSolver::Substitute(PathJoint* joints, int count, int mid) {
    auto rows = [](const PathJoint& pj) { return N ? N : pj.n; };
    // Forward, from both ends towards the middle: z_to -= u_fromᵀ·z_from.
    auto carry = [&](const PathJoint& from, PathJoint& to) {
        // Summed over k in order for every c at once (the loop along u's rows vectorises).
        const int toN = rows(to);
        double sum[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < rows(from); ++k)
            for (int c = 0; c < toN; ++c)
                sum[c] += from.u[k * 6 + c] * from.z[k];
        for (int c = 0; c < toN; ++c)
            to.z[c] -= sum[c];
    };
    for (int i = 0, j = count - 1; i < mid || j > mid;) {
        if (i < mid) {
            carry(joints[i], joints[i + 1]);
            ++i;
        }
        if (j > mid) {
            carry(joints[j], joints[j - 1]);
            --j;
        }
    }
    // Back, from the middle outwards: λ_i = d_i·z_i − u_i·λ_from.
    auto settle = [&](PathJoint& pj, const PathJoint* from) {
        const int n = rows(pj);
        for (int r = 0; r < n; ++r) {
            double sum = 0;
            for (int k = 0; k < n; ++k)
                sum += pj.d[r * 6 + k] * pj.z[k];
            pj.lambda[r] = sum;
        }
        if (from) {
            for (int r = 0; r < n; ++r) {
                double sum = 0;
                for (int k = 0; k < rows(*from); ++k)
                    sum += pj.u[r * 6 + k] * from->lambda[k];
                pj.lambda[r] -= sum;
            }
        }
    };
    settle(joints[mid], nullptr);
    for (int i = mid - 1, j = mid + 1; i >= 0 || j < count;) {
        if (i >= 0) {
            settle(joints[i], &joints[i + 1]);
            --i;
        }
        if (j < count) {
            settle(joints[j], &joints[j - 1]);
            ++j;
        }
    }
}

void JointTreeSolver::SubstituteAnchors(PathJoint* joints, int count, int mid) {
    Substitute<3>(joints, count, mid);
}

bool JointTreeSolver::FactorAnchorPath(Group& g, const Path& path) {
    return FactorPath<3, 0>(g, path, false);
}

template <int N, int NA>
void JointTreeSolver::SolvePath(Group& g, const Path& path) {
    PathJoint* joints = &g.pathJoints[static_cast<size_t>(path.first)];
    const int count = path.end - path.first;
    const int mid = path.mid - path.first;
    auto rows = [](const PathJoint& pj) { return N ? N : pj.n; };
    // Right-hand side: each row's remaining velocity error.
    for (int i = 0; i < count; ++i) {
        PathJoint& pj = joints[i];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        for (int r = 0; r < rows(pj); ++r) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            const btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
            const btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
            const double jv = row.m_contactNormal1.dot(a.getDeltaLinearVelocity()) +
                              row.m_relpos1CrossNormal.dot(a.getDeltaAngularVelocity()) +
                              row.m_contactNormal2.dot(b.getDeltaLinearVelocity()) +
                              row.m_relpos2CrossNormal.dot(b.getDeltaAngularVelocity());
            pj.z[r] = row.m_rhs / row.m_jacDiagABInv - jv;
        }
    }
    Substitute<N>(joints, count, mid);
    // Apply: rows take λ, bodies M⁻¹·Jᵀ·λ.
    for (int i = 0; i < count; ++i) {
        const PathJoint& pj = joints[i];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        const int n = rows(pj);
        for (int r = 0; r < n; ++r) {
            btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            row.m_appliedImpulse = row.m_appliedImpulse + btScalar(pj.lambda[r]);
        }
        for (int side = 0; side < 2; ++side) {
            const int b = side == 0 ? pj.left : pj.right;
            if (b < 0) continue;
            const double* w = side == 0 ? pj.wl : pj.wr;
            double dv[6];
            for (int k = 0; k < 6; ++k) {
                double sum = 0;
                for (int r = k < 3 ? NA : 0; r < n; ++r)  // angular rows move no body linearly
                    sum += w[k * 6 + r] * pj.lambda[r];
                dv[k] = sum;
            }
            btSolverBody& sb = m_tmpSolverBodyPool[b];
            sb.internalGetDeltaLinearVelocity() +=
                btVector3(btScalar(dv[0]), btScalar(dv[1]), btScalar(dv[2]));
            sb.internalGetDeltaAngularVelocity() +=
                btVector3(btScalar(dv[3]), btScalar(dv[4]), btScalar(dv[5]));
        }
    }
}

void JointTreeSolver::SolveTree(Group& g, const Tree& tree) {
    TreeSystem& system = g.system;
    // Right-hand side: each joint row's remaining velocity error; zero for bodies.
    for (int i = tree.first; i < tree.end; ++i) {
        TreeSystem::Node& n = system.node(i);
        std::fill(n.y, n.y + 6, 0.0);
        const int j = g.nodeJoint[static_cast<size_t>(i)];
        if (j < 0) continue;
        const JointRows& jr = g.joints[static_cast<size_t>(j)];
        for (int r = 0; r < n.dim; ++r) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
            const btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
            const btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
            const double jv = row.m_contactNormal1.dot(a.getDeltaLinearVelocity()) +
                              row.m_relpos1CrossNormal.dot(a.getDeltaAngularVelocity()) +
                              row.m_contactNormal2.dot(b.getDeltaLinearVelocity()) +
                              row.m_relpos2CrossNormal.dot(b.getDeltaAngularVelocity());
            n.y[r] = row.m_rhs / row.m_jacDiagABInv - jv;
        }
    }
    system.Solve(tree.first, tree.end);
    // Apply: bodies take δv, joint rows take -μ.
    for (int i = tree.first; i < tree.end; ++i) {
        const TreeSystem::Node& n = system.node(i);
        const int body = g.nodeBody[static_cast<size_t>(i)];
        if (body >= 0) {
            btSolverBody& sb = m_tmpSolverBodyPool[body];
            const btVector3 lf = sb.m_originalBody->getLinearFactor();
            const btVector3 af = sb.m_originalBody->getAngularFactor();
            sb.internalGetDeltaLinearVelocity() +=
                btVector3(btScalar(n.x[0]), btScalar(n.x[1]), btScalar(n.x[2])) * lf;
            sb.internalGetDeltaAngularVelocity() +=
                btVector3(btScalar(n.x[3]), btScalar(n.x[4]), btScalar(n.x[5])) * af;
        } else {
            const JointRows& jr = g.joints[static_cast<size_t>(g.nodeJoint[static_cast<size_t>(i)])];
            for (int r = 0; r < n.dim; ++r) {
                btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
                row.m_appliedImpulse = row.m_appliedImpulse - btScalar(n.x[r]);
            }
        }
    }
}

}  // namespace engine::physics_detail
