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
// J·M⁻¹·Jᵀ is block tridiagonal along it, so a block LDLᵀ sweep from one end to the other solves it
// in linear time with one small (≤6×6) inverse per joint; a joint to a fixed or kinematic body is
// simply an end with one body. A branching tree uses Baraff's factorisation of the full system
// (TreeSystem, "Linear-time dynamics using Lagrange multipliers", 1996), where a joint to a fixed
// body is a leaf with a compliance of 1e-9 of its own scale.
//
// Both factorisations depend only on the configuration, so they are built when the joints are
// converted; after the iterations only the right-hand side is new. Tree rows get two Gauss-Seidel
// iterations (enough to couple them with contacts and springs), not the body's full count.
#include "engine/physics/JointTreeSolver.h"

#include <algorithm>
#include <cstring>

namespace engine::physics_detail {
namespace {

/// Gauss-Seidel iterations left to the rows the exact pass solves.
constexpr int kTreeRowIterations = 2;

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
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
    current_ = nullptr;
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
            joints_.push_back(jr);
        }
        row += rows;
    }
    if (!exactJoints || joints_.empty()) return;
    if (groupIndex_ >= static_cast<int>(groups_.size())) groups_.emplace_back();
    Group& g = groups_[static_cast<size_t>(groupIndex_++)];
    current_ = &g;
    g.joints = joints_;
    BuildTrees(g);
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
    for (const Path& p : g.paths)
        SolvePath(g, p);
    for (const Tree& t : g.trees)
        SolveTree(g, t);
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

void JointTreeSolver::BuildTrees(Group& g) {
    const int numBodies = m_tmpSolverBodyPool.size();
    std::vector<JointRows>& joints = g.joints;
    TreeSystem& system = g.system;
    g.trees.clear();
    g.paths.clear();
    g.pathJoints.clear();
    g.nodeBody.clear();
    g.nodeJoint.clear();
    system.Clear();
    // Equality rows of each joint, and body-to-joint adjacency (compressed).
    adjacencyStart_.assign(static_cast<size_t>(numBodies) + 1, 0);
    for (JointRows& jr : joints) {
        jr.numEq = 0;
        jr.inTree = false;
        if (jr.bodyA == jr.bodyB) continue;
        for (int r = 0; r < jr.numRows && jr.numEq < 6; ++r) {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.firstRow + r];
            if (row.m_lowerLimit == -SIMD_INFINITY && row.m_upperLimit == SIMD_INFINITY && row.m_cfm == 0 &&
                row.m_jacDiagABInv != 0)
                jr.eq[jr.numEq++] = jr.firstRow + r;
        }
        if (jr.numEq == 0) continue;
        if (IsDynamic(jr.bodyA)) ++adjacencyStart_[static_cast<size_t>(jr.bodyA) + 1];
        if (IsDynamic(jr.bodyB)) ++adjacencyStart_[static_cast<size_t>(jr.bodyB) + 1];
    }
    for (int b = 0; b < numBodies; ++b)
        adjacencyStart_[static_cast<size_t>(b) + 1] += adjacencyStart_[static_cast<size_t>(b)];
    adjacency_.resize(static_cast<size_t>(adjacencyStart_[static_cast<size_t>(numBodies)]));
    queue_.assign(adjacencyStart_.begin(), adjacencyStart_.end() - 1);
    for (int j = 0; j < static_cast<int>(joints.size()); ++j) {
        const JointRows& jr = joints[static_cast<size_t>(j)];
        if (jr.numEq == 0) continue;
        if (IsDynamic(jr.bodyA)) adjacency_[static_cast<size_t>(queue_[static_cast<size_t>(jr.bodyA)]++)] = j;
        if (IsDynamic(jr.bodyB)) adjacency_[static_cast<size_t>(queue_[static_cast<size_t>(jr.bodyB)]++)] = j;
    }

    bodyNode_.assign(static_cast<size_t>(numBodies), -1);
    std::vector<int>& visited = visited_;  // 1 once a body is in a component
    visited.assign(static_cast<size_t>(numBodies), 0);
    std::vector<int> bodies;
    for (int start = 0; start < numBodies; ++start) {
        if (visited[static_cast<size_t>(start)] || !IsDynamic(start)) continue;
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
                const int w = jr.bodyA == u ? jr.bodyB : jr.bodyA;
                const bool wDynamic = IsDynamic(w);
                if (wDynamic && visited[static_cast<size_t>(w)]) continue;  // closes a loop
                jr.inTree = true;
                for (int r = 0; r < jr.numEq; ++r) {
                    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[jr.eq[r]];
                    row.m_overrideNumSolverIterations =
                        std::min(row.m_overrideNumSolverIterations, kTreeRowIterations);
                }
                componentJoints_.push_back(j);
                if (wDynamic) {
                    visited[static_cast<size_t>(w)] = 1;
                    bodies.push_back(w);
                }
            }
        }
        if (BuildPath(g, bodies, componentJoints_)) continue;

        // A branching tree: Baraff's factorisation, nodes parents first in the same order.
        Tree tree;
        tree.first = system.size();
        auto addBody = [&](int body, int parentJointNode, int joint) {
            const int node = system.AddBody(parentJointNode);
            g.nodeBody.push_back(body);
            g.nodeJoint.push_back(-1);
            bodyNode_[static_cast<size_t>(body)] = node;
            TreeSystem::Node& n = system.node(node);
            FillMassBlock(*m_tmpSolverBodyPool[body].m_originalBody, n.d);
            if (parentJointNode >= 0) {
                const JointRows& jr = joints[static_cast<size_t>(joint)];
                for (int r = 0; r < jr.numEq; ++r) {
                    double jac[6];
                    RowJacobian(jr, body, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
                    for (int k = 0; k < 6; ++k)
                        n.j[k * 6 + r] = jac[k];
                }
            }
        };
        addBody(start, -1, -1);
        for (const int j : componentJoints_) {
            const JointRows& jr = joints[static_cast<size_t>(j)];
            // The parent is whichever end is already in the tree.
            const bool aIn = IsDynamic(jr.bodyA) && bodyNode_[static_cast<size_t>(jr.bodyA)] >= 0;
            const int u = aIn ? jr.bodyA : jr.bodyB;
            const int w = aIn ? jr.bodyB : jr.bodyA;
            const bool wDynamic = IsDynamic(w);
            double compliance[6];
            for (int r = 0; r < jr.numEq; ++r)
                compliance[r] = 1e-9 / m_tmpSolverNonContactConstraintPool[jr.eq[r]].m_jacDiagABInv;
            const int jNode =
                system.AddJoint(bodyNode_[static_cast<size_t>(u)], jr.numEq, !wDynamic, compliance);
            g.nodeBody.push_back(-1);
            g.nodeJoint.push_back(j);
            TreeSystem::Node& n = system.node(jNode);
            for (int r = 0; r < jr.numEq; ++r) {
                double jac[6];
                RowJacobian(jr, u, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
                for (int k = 0; k < 6; ++k)
                    n.j[r * 6 + k] = jac[k];
            }
            if (wDynamic) addBody(w, jNode, j);
        }
        tree.end = system.size();
        if (system.Factor(tree.first, tree.end)) g.trees.push_back(tree);
    }
}

void JointTreeSolver::MobilityTimesJacobian(int solverBody, const JointRows& jr, double* w) const {
    // w = M⁻¹·Jᵀ for this body (6 × rows, stride 6), with frozen axes masked out.
    const btRigidBody& rb = *m_tmpSolverBodyPool[solverBody].m_originalBody;
    const btVector3 lf = rb.getLinearFactor();
    const btVector3 af = rb.getAngularFactor();
    const btScalar invMass = rb.getInvMass();
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    for (int r = 0; r < jr.numEq; ++r) {
        double jac[6];
        RowJacobian(jr, solverBody, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
        for (int k = 0; k < 3; ++k)
            w[k * 6 + r] = invMass * lf[k] * jac[k];
        const double t[3] = {af[0] * jac[3], af[1] * jac[4], af[2] * jac[5]};
        for (int k = 0; k < 3; ++k)
            w[(3 + k) * 6 + r] = af[k] * (invI[k][0] * t[0] + invI[k][1] * t[1] + invI[k][2] * t[2]);
    }
}

bool JointTreeSolver::BuildPath(Group& g, const std::vector<int>& bodies, const std::vector<int>& joints) {
    // A chain: no body with more than two joints. Its joints in order, from one end to the other.
    if (joints.empty()) return false;
    const size_t numBodies = static_cast<size_t>(m_tmpSolverBodyPool.size());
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
        if (leafJoint < 0 && (!IsDynamic(jr.bodyA) || !IsDynamic(jr.bodyB))) leafJoint = j;
        for (const int b : {jr.bodyA, jr.bodyB}) {
            if (!IsDynamic(b)) continue;
            const size_t i = static_cast<size_t>(b);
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
        PathJoint pj;
        pj.joint = joint;
        pj.n = jr.numEq;
        int other = jr.bodyA == body ? jr.bodyB : jr.bodyA;
        if (body < 0) other = IsDynamic(jr.bodyA) ? jr.bodyA : jr.bodyB;
        pj.left = body >= 0 && IsDynamic(body) ? body : -1;
        pj.right = IsDynamic(other) ? other : -1;
        g.pathJoints.push_back(pj);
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

    // Blocks: A_ii = Σ J·M⁻¹·Jᵀ over the joint's bodies, A_{i,i+1} through the body they share.
    for (int i = path.first; i < path.end; ++i) {
        PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        if (pj.left >= 0) MobilityTimesJacobian(pj.left, jr, pj.wl);
        if (pj.right >= 0) MobilityTimesJacobian(pj.right, jr, pj.wr);
    }
    for (int i = path.first; i < path.end; ++i) {
        PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        std::memset(pj.d, 0, sizeof pj.d);
        for (int side = 0; side < 2; ++side) {
            const int b = side == 0 ? pj.left : pj.right;
            if (b < 0) continue;
            const double* w = side == 0 ? pj.wl : pj.wr;
            for (int r = 0; r < pj.n; ++r) {
                double jac[6];
                RowJacobian(jr, b, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
                for (int c = 0; c < pj.n; ++c) {
                    double sum = 0;
                    for (int k = 0; k < 6; ++k)
                        sum += jac[k] * w[k * 6 + c];
                    pj.d[r * 6 + c] += sum;
                }
            }
        }
        if (i + 1 < path.end) {
            const PathJoint& next = g.pathJoints[static_cast<size_t>(i + 1)];
            for (int r = 0; r < pj.n; ++r) {
                double jac[6];
                RowJacobian(jr, pj.right, m_tmpSolverNonContactConstraintPool[jr.eq[r]], jac);
                for (int c = 0; c < next.n; ++c) {
                    double sum = 0;
                    for (int k = 0; k < 6; ++k)
                        sum += jac[k] * next.wl[k * 6 + c];
                    pj.a[r * 6 + c] = sum;
                }
            }
        }
    }
    // Block LDLᵀ along the chain: d_i ← (A_ii − a_{i-1}ᵀ·u_{i-1})⁻¹, u_i = d_i·a_i.
    for (int i = path.first; i < path.end; ++i) {
        PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        if (i > path.first) {
            const PathJoint& prev = g.pathJoints[static_cast<size_t>(i - 1)];
            for (int r = 0; r < pj.n; ++r) {
                for (int c = r; c < pj.n; ++c) {
                    double sum = 0;
                    for (int k = 0; k < prev.n; ++k)
                        sum += prev.a[k * 6 + r] * prev.u[k * 6 + c];
                    pj.d[r * 6 + c] -= sum;
                    if (c != r) pj.d[c * 6 + r] -= sum;
                }
            }
        }
        if (!InvertSymmetricBlock(pj.n, pj.d, 1.0)) {
            g.pathJoints.resize(static_cast<size_t>(path.first));
            return true;  // singular: leave this chain to the iterations
        }
        if (i + 1 < path.end) {
            const int nextN = g.pathJoints[static_cast<size_t>(i + 1)].n;
            for (int r = 0; r < pj.n; ++r) {
                for (int c = 0; c < nextN; ++c) {
                    double sum = 0;
                    for (int k = 0; k < pj.n; ++k)
                        sum += pj.d[r * 6 + k] * pj.a[k * 6 + c];
                    pj.u[r * 6 + c] = sum;
                }
            }
        }
    }
    g.paths.push_back(path);
    return true;
}

void JointTreeSolver::SolvePath(Group& g, const Path& path) {
    // Right-hand side: each row's remaining velocity error.
    for (int i = path.first; i < path.end; ++i) {
        PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        for (int r = 0; r < pj.n; ++r) {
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
    // Forward: z_{i+1} -= u_iᵀ·z_i.
    for (int i = path.first; i + 1 < path.end; ++i) {
        const PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        PathJoint& next = g.pathJoints[static_cast<size_t>(i + 1)];
        for (int c = 0; c < next.n; ++c) {
            double sum = 0;
            for (int k = 0; k < pj.n; ++k)
                sum += pj.u[k * 6 + c] * pj.z[k];
            next.z[c] -= sum;
        }
    }
    // Back: λ_i = d_i·z_i − u_i·λ_{i+1}.
    for (int i = path.end - 1; i >= path.first; --i) {
        PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        for (int r = 0; r < pj.n; ++r) {
            double sum = 0;
            for (int k = 0; k < pj.n; ++k)
                sum += pj.d[r * 6 + k] * pj.z[k];
            pj.lambda[r] = sum;
        }
        if (i + 1 < path.end) {
            const PathJoint& next = g.pathJoints[static_cast<size_t>(i + 1)];
            for (int r = 0; r < pj.n; ++r) {
                double sum = 0;
                for (int k = 0; k < next.n; ++k)
                    sum += pj.u[r * 6 + k] * next.lambda[k];
                pj.lambda[r] -= sum;
            }
        }
    }
    // Apply: rows take λ, bodies M⁻¹·Jᵀ·λ.
    for (int i = path.first; i < path.end; ++i) {
        const PathJoint& pj = g.pathJoints[static_cast<size_t>(i)];
        const JointRows& jr = g.joints[static_cast<size_t>(pj.joint)];
        for (int r = 0; r < pj.n; ++r) {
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
                for (int r = 0; r < pj.n; ++r)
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
