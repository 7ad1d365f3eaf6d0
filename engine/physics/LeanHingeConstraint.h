#pragma once

// Internal to engine/physics (sees Bullet).

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine::physics_detail {

/// A six-degree constraint set up as a hinge (frame x free, the other five axes locked) that writes
/// its solver rows directly instead of through the general six-axis machinery.
///
/// Rows, in this order: on the hinge axis the spring and whichever limit rows can act this
/// substep; then two angular rows keeping the hinge axes aligned and three linear rows joining the
/// anchors (all locked: unbounded, no softness). The settings are the base class's (limits, spring,
/// error reduction), so HingeJoint configures either class the same way. A constraint set up any
/// other way (a motor, a bounce, a free or limited linear axis, softness on a locked axis) falls
/// back to the base class's rows.
class LeanHingeConstraint : public btGeneric6DofSpring2Constraint {
public:
    /// Same frames as the base class; rotation order XYZ.
    LeanHingeConstraint(btRigidBody& rbA, btRigidBody& rbB, const btTransform& frameInA,
                        const btTransform& frameInB);

    /// Works out the substep's geometry and how many rows it needs (Bullet calls it right before
    /// getInfo2, with the bodies where getInfo2 will find them).
    void getInfo1(btConstraintInfo1* info) override;
    /// Writes the rows counted by the last getInfo1.
    void getInfo2(btConstraintInfo2* info) override;

    /// Whether the last getInfo1 took the hinge path (false: the base class's rows).
    bool lean() const { return lean_; }
    /// Twist of body A relative to body B about the hinge axis at the last getInfo1, radians (the
    /// base class's sign).
    btScalar twist() const { return twist_; }
    /// Anchor B minus anchor A at the last getInfo1 (world space): the gap the substep started from.
    const btVector3& startGap() const { return gap_; }

private:
    /// True when the settings are those of a hinge on frame x.
    bool HingeLayout() const;

    bool lean_ = false;
    bool loRow_ = false, hiRow_ = false, springRow_ = false;
    /// Substep of the last getInfo2 (0 until there is one: both limit rows are then written).
    btScalar lastSubstep_ = 0;
    btScalar twist_ = 0;
    /// Relative turning speed about the hinge axis, A minus B (the twist's rate).
    btScalar twistRate_ = 0;
    btScalar swingU_ = 0, swingV_ = 0;
    btVector3 axis_, axisU_, axisV_;
    btVector3 armA_, armB_, gap_;
};

}  // namespace engine::physics_detail
