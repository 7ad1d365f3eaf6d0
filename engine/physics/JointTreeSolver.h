#pragma once

// Internal to engine/physics (sees Bullet).

#include "engine/physics/TreeSystem.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class LeanHingeConstraint;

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
    /// Keeps each solve group's chains and trees from one substep to the next while its joints,
    /// their rows and their bodies stay the same (on by default; off works them out every substep).
    bool reuseStructure = true;
    /// Eliminates each chain from both ends towards its middle joint, two recurrences that run side
    /// by side (on by default; off eliminates from one end to the other).
    bool twoEndedChains = true;
    /// Moves the bodies of a hinge chain back onto their joints after integration when it opened a
    /// joint by more than kProjectionTolerance of its arms (on by default; see JointProjection.cpp).
    bool projectJoints = true;
    /// Called before each substep (the solve groups of a substep keep their own scratch).
    void BeginSubstep();
    /// How many times the chains and trees of a solve group were worked out (internal, for tests).
    int structureBuilds() const { return structureBuilds_; }
    /// After the substep's integration: puts the bodies of every hinge chain solved in the substep
    /// back onto their joints where one has opened (JointProjection.cpp).
    void ProjectJoints();
    /// How many chains were moved back onto their joints so far (internal, for tests and reports).
    int64_t projections() const { return projections_; }

protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info,
                                               btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    /// The rows of one converted joint and which of them are equalities.
    struct JointRows {
        int firstRow = 0;
        int numRows = 0;
        int bodyA = -1;
        int bodyB = -1;
        bool dynamicA = false;
        bool dynamicB = false;
        int eq[6];
        int numEq = 0;
        bool inTree = false;
        /// The joint's constraint this substep, and the same as a lean hinge (else null), worked
        /// out for the constraint `hingeOf`.
        btTypedConstraint* constraint = nullptr;
        const LeanHingeConstraint* hinge = nullptr;
        const btTypedConstraint* hingeOf = nullptr;
    };
    struct Tree {
        int first = 0;
        int end = 0;
        bool factored = false;  // this substep
    };
    /// One joint of a chain (a tree where no body has more than two joints), solved in joint
    /// space: A = J·M⁻¹·Jᵀ is block tridiagonal along the chain.
    struct PathJoint {
        int joint = -1;
        int left = -1, right = -1;     // solver bodies before and after it along the chain (-1: fixed)
        btRigidBody* bodyL = nullptr;  // the bodies of `left` and `right` this substep
        btRigidBody* bodyR = nullptr;
        int n = 0;
        double jacL[36], jacR[36];  // J for the left and right body: n × 6 (stride 6)
        double wl[36], wr[36];      // M⁻¹·Jᵀ for the left and right body: 6 × n (stride 6)
        double d[36];               // A_ii, then the inverse of its Schur complement
        double a[36];               // A_{i,i+1}: n × next n
        double u[36];               // before the middle joint d·a; after it d·(previous a)ᵀ
        double z[6], lambda[6];
    };
    struct Path {
        int first = 0;
        int end = 0;
        int n = 0;              // rows of every joint when they all have the same count, else 0
        int angularRows = 0;    // this substep: leading rows of every joint with no linear part
        int mid = 0;            // the joint both eliminations end on (end - 1: one from the first)
        bool factored = false;  // this substep
    };
    /// The chains and trees of one solve group of the substep (Bullet may split a substep in
    /// groups), kept while the group's joints, rows and bodies stay the same.
    struct Group {
        bool built = false;
        int numBodies = 0;
        std::vector<JointRows> joints;
        std::vector<int> treeRows;  // equality rows of the chains and trees: fewer iterations
        std::vector<Tree> trees;
        std::vector<Path> paths;
        std::vector<PathJoint> pathJoints;
        std::vector<int> nodeBody;   // per node: solver body, or -1 for joint nodes
        std::vector<int> nodeJoint;  // per node: index into joints, or -1 for body nodes
        TreeSystem system;
    };

    /// The joints' solver rows for the substep, as the base solver's convertJoints makes them
    /// (JointRowSetup.cpp).
    void SetUpJointRows(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info);
    /// One constraint's rows: cleared, written by the constraint, finished for the solve.
    void SetUpRows(btSolverConstraint* rows, int numRows, btTypedConstraint* constraint, int solverBodyA,
                   int solverBodyB, const btContactSolverInfo& info);
    bool IsDynamic(int solverBody) const;
    /// True when the joints just converted have the rows and bodies the group was built for.
    bool SameStructure(const Group& g) const;
    /// True when the joints just converted differ from the group's only in where their equality rows
    /// sit (a row that is not one, such as a hinge's limit row, coming or going).
    bool SameLayout(const Group& g) const;
    /// Keeps the group's chains and trees for joints whose rows moved (SameLayout).
    void MoveRows(Group& g);
    /// Works out the group's chains and trees from its joints (breadth-first over the bodies).
    void BuildStructure(Group& g);
    /// The component just found by the breadth-first search is a chain: record it for the
    /// joint-space solve and return true; otherwise return false (it becomes a tree).
    bool BuildPath(Group& g, const std::vector<int>& bodies, const std::vector<int>& joints);
    void BuildTree(Group& g, int root, const std::vector<int>& joints);
    /// Fills and factors the chains and trees for this substep's configuration.
    void Factor(Group& g);
    /// The leading rows every joint of the chain has without a linear part (on either body).
    int LeadingAngularRows(const Group& g, const Path& path) const;
    /// Factors a chain; with `rowsFromSolver` false its joints' Jacobians are already in place.
    template <int N, int NA>
    bool FactorPath(Group& g, const Path& path, bool rowsFromSolver = true);
    /// Factors a chain for its joints' three anchor rows, whose Jacobians are in place
    /// (JointProjection.cpp).
    bool FactorAnchorPath(Group& g, const Path& path);
    /// λ = A⁻¹·z along a factored chain, z in each joint's `z` (both solves share it).
    template <int N>
    static void Substitute(PathJoint* joints, int count, int mid);
    /// Substitute for the anchor rows of FactorAnchorPath.
    static void SubstituteAnchors(PathJoint* joints, int count, int mid);
    /// Puts one chain back onto its joints; false when it was left as it is.
    bool ProjectPath(Group& g, const Path& path);
    void FactorTree(Group& g, Tree& tree);
    void RowJacobian(const JointRows& jr, int solverBody, const btSolverConstraint& row, double* out) const;
    template <int N>
    static void MobilityTimesJacobian(const btRigidBody& rb, int n, const double* jac, double* w);
    template <int N, int NA>
    void SolvePath(Group& g, const Path& path);
    void SolveTree(Group& g, const Tree& tree);
    void SolveExact(Group& g);

    std::vector<Group> groups_;
    int groupIndex_ = 0;
    Group* current_ = nullptr;
    int structureBuilds_ = 0;
    int64_t projections_ = 0;
    /// The substep's joint error reduction: the share of a gap the locked rows close per substep.
    btScalar erp_ = 0;
    /// The solve group's constraints all have rows and no per-iteration work of their own.
    bool constraintsIdle_ = false;
    std::vector<JointRows> joints_;
    std::vector<int> bodyNode_;
    std::vector<int> adjacencyStart_;
    std::vector<int> adjacency_;
    std::vector<int> queue_;
    std::vector<int> componentBodies_;
    std::vector<int> componentJoints_;
    std::vector<int> visited_;
    std::vector<int> firstJoint_, secondJoint_;  // per body: its joints in a chain
};

}  // namespace engine::physics_detail
