#pragma once

// Internal to engine/physics (sees Bullet).

#include "engine/physics/TreeSystem.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

/// The 6×6 mass block of a body for a TreeSystem: mass and world inertia, with frozen axes (linear
/// or angular factor 0) made 1e9 times stiffer than the body.
void FillMassBlock(const btRigidBody& body, double* block);

/// Bullet's sequential-impulse solver plus an exact solve of the joints' bilateral rows.
///
/// After the Gauss-Seidel iterations, the rows of every joint that are pure equalities (locked
/// axes: unbounded impulse, no softness) are solved exactly, all at once, for each chain or tree
/// of bodies the joints form. Contacts, springs, limits and drives keep their iterative solution;
/// joints that would close a loop are left to the iterations. See JointTreeSolver.cpp.
class JointTreeSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Turns the exact pass on or off (on by default).
    bool exactJoints = true;
    /// Called before each substep (the solve groups of a substep keep their own scratch).
    void BeginSubstep();

protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info,
                                               btIDebugDraw* debugDrawer) override;

private:
    struct JointRows {
        int firstRow = 0;
        int numRows = 0;
        int bodyA = -1;
        int bodyB = -1;
        int eq[6];
        int numEq = 0;
        bool inTree = false;
    };
    struct Tree {
        int first = 0;
        int end = 0;
    };
    /// One joint of a chain (a tree where no body has more than two joints), solved in joint
    /// space: A = J·M⁻¹·Jᵀ is block tridiagonal along the chain.
    struct PathJoint {
        int joint = -1;
        int left = -1, right = -1;  // solver bodies before and after it along the chain (-1: fixed)
        int n = 0;
        double wl[36], wr[36];  // M⁻¹·Jᵀ for the left and right body: 6 × n (stride 6)
        double d[36];           // A_ii, then the inverse of its Schur complement
        double a[36];           // A_{i,i+1}: n × next n
        double u[36];           // d⁻¹ · a
        double z[6], lambda[6];
    };
    struct Path {
        int first = 0;
        int end = 0;
    };
    /// The factored trees of one solve group of the substep (Bullet may split a substep in groups).
    struct Group {
        std::vector<JointRows> joints;
        std::vector<Tree> trees;
        std::vector<Path> paths;
        std::vector<PathJoint> pathJoints;
        std::vector<int> nodeBody;   // per node: solver body, or -1 for joint nodes
        std::vector<int> nodeJoint;  // per node: index into joints, or -1 for body nodes
        TreeSystem system;
    };

    bool IsDynamic(int solverBody) const;
    void BuildTrees(Group& g);
    void RowJacobian(const JointRows& jr, int solverBody, const btSolverConstraint& row, double* out) const;
    void SolveTree(Group& g, const Tree& tree);
    /// The component just found by the breadth-first search is a chain: set it up for the joint-space
    /// solve and return true; otherwise return false (it becomes a tree).
    bool BuildPath(Group& g, const std::vector<int>& bodies, const std::vector<int>& joints);
    void MobilityTimesJacobian(int solverBody, const JointRows& jr, double* w) const;
    void SolvePath(Group& g, const Path& path);
    void SolveExact(Group& g);

    std::vector<Group> groups_;
    int groupIndex_ = 0;
    Group* current_ = nullptr;
    std::vector<JointRows> joints_;
    std::vector<int> bodyNode_;
    std::vector<int> adjacencyStart_;
    std::vector<int> adjacency_;
    std::vector<int> queue_;
    std::vector<int> componentJoints_;
    std::vector<int> visited_;
    std::vector<int> firstJoint_, secondJoint_;  // per body: its joints in a chain
};

}  // namespace engine::physics_detail
