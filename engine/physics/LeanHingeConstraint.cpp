// Hinge rows written directly.
//
// The base class treats every axis alike: Euler angles of the relative rotation, a Jacobian and a
// limit test per axis, motors and springs on each, for six axes every substep. A hinge needs much
// less. With frames a (on body A) and b (on body B) in world space, anchors pA, pB, arms rA = pA -
// comA, rB = pB - comB, and every row written as J·v = target with J·v the rate of an error e:
//
//   - swing (2 locked rows): s = a.x × b.x is the turn that would align the hinge axes; along a.y
//     and a.z its rate is (ωB - ωA)·a.y, a.z. Rows J = (0, a.y; 0, -a.y) and the same with a.z,
//     e = -s·a.y (resp. a.z), target -ERP·e/h.
//   - anchors (3 locked rows, world axes n): e = -(pB - pA)·n, J = (n, rA × n; -n, -(rB × n)),
//     target -ERP·e/h.
//   - twist θ (A relative to B about a.x, the base class's sign), rate (ωA - ωB)·a.x, J = (0, a.x;
//     0, -a.x):
//       spring: the impulse of an explicit spring over the substep, f = (k·(θ₀ - θ) - c·θ')·h, as
//       a row whose target is the rate that impulse gives the pair's effective inertia m about the
//       hinge, with the impulse bounded between 0, f and the damping part alone. Like the base class
//       it softens a spring too stiff for the substep (√(k/m)·h > 1/4: k = m/(16·h²)) and a damper
//       that would reverse the motion (c·h > m: c = m/h), with m from both bodies' inertia about
//       the axis plus mass × arm², combined as two inertias in series.
//       limits: one-sided rows that keep the twist from closing more than the stop ERP's share of
//       its distance to a limit per substep (target -ERP·(θ - limit)/h, impulse pushing away only).
//       The base class writes both every substep; a row only acts when the hinge turns towards
//       its limit at least that fast. Here a limit's row is written when the twist is past the
//       limit, or when its rate towards it plus a margin for what the substep's solve may add
//       (kLimitSpeedMargin) covers half that share (kLimitLookahead). For the strip (±35°, 4 ms
//       substeps) that is the nearer limit's row unless the hinge is within a degree of straight,
//       and the farther one only when turning towards it at some 15 rad/s or more. A row left out
//       when it would have acted lets the hinge close faster for one substep, and the row is there
//       in the next.
//
// The hinge axis rows come first, limits then spring, as in the base class (their order within
// the Gauss-Seidel sweep shows: a hinge kicked into its limit overshoots it more with the spring
// first); the five locked rows follow, angular then linear, so that every hinge has the same
// equality rows whatever its limit rows do. The exact pass keeps its chains when only the number
// of rows before them changes (JointTreeSolver::SameLayout).
//
// What it was measured against: docs/physics-tuning.md.
#include "engine/physics/LeanHingeConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

/// Share of the stop ERP's closing rate at which a limit row is written (see the top comment).
constexpr btScalar kLimitLookahead = 0.5f;
/// Turning speed the substep's solve may add towards a limit, radians per second (see the top
/// comment): a hinge at rest gets a limit's row within 15·h/(0.5·ERP) of it, 0.6 rad at the
/// strip's 4 ms and stop ERP 0.2.
constexpr btScalar kLimitSpeedMargin = 15.0f;

/// Effective inertia of a body about `axis` through its arm (infinite for a fixed body).
btScalar InertiaAbout(const btRigidBody& body, const btVector3& arm, const btVector3& axis) {
    const btScalar invMass = body.getInvMass();
    if (invMass == 0) return SIMD_INFINITY;
    return arm.length2() / invMass + 1 / (body.getInvInertiaTensorWorld() * axis).length();
}

/// Writes one row: the Jacobian for both bodies, the target rate and the impulse bounds.
inline void WriteRow(btTypedConstraint::btConstraintInfo2* info, int row, const btVector3& linA,
                     const btVector3& angA, const btVector3& angB, btScalar target, btScalar lo,
                     btScalar hi) {
    const int s = row * info->rowskip;
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[s + k] = linA[k];
        info->m_J1angularAxis[s + k] = angA[k];
        info->m_J2linearAxis[s + k] = -linA[k];
        info->m_J2angularAxis[s + k] = angB[k];
    }
    info->m_constraintError[s] = target;
    info->m_lowerLimit[s] = lo;
    info->m_upperLimit[s] = hi;
}

}  // namespace

LeanHingeConstraint::LeanHingeConstraint(btRigidBody& rbA, btRigidBody& rbB, const btTransform& frameInA,
                                         const btTransform& frameInB)
    : btGeneric6DofSpring2Constraint(rbA, rbB, frameInA, frameInB, RO_XYZ) {}

bool LeanHingeConstraint::HingeLayout() const {
    if (m_rotateOrder != RO_XYZ) return false;
    // Only the twist's stop ERP may be set per axis.
    if ((m_flags & ~(BT_6DOF_FLAGS_ERP_STOP2 << (3 * BT_6DOF_FLAGS_AXIS_SHIFT2))) != 0) return false;
    const btTranslationalLimitMotor2& lin = m_linearLimits;
    for (int i = 0; i < 3; ++i) {
        if (lin.m_lowerLimit[i] != 0 || lin.m_upperLimit[i] != 0) return false;
        if (lin.m_enableMotor[i] || lin.m_servoMotor[i] || lin.m_enableSpring[i]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const btRotationalLimitMotor2& m = m_angularLimits[i];
        if (m.m_enableMotor || m.m_servoMotor) return false;
        if (i == 0) {
            if (m.m_bounce != 0) return false;
        } else if (m.m_loLimit != 0 || m.m_hiLimit != 0 || m.m_enableSpring) {
            return false;
        }
    }
    return true;
}

void LeanHingeConstraint::getInfo1(btConstraintInfo1* info) {
    lean_ = HingeLayout();
    if (!lean_) {
        btGeneric6DofSpring2Constraint::getInfo1(info);
        return;
    }
    const btTransform& comA = m_rbA.getCenterOfMassTransform();
    const btTransform& comB = m_rbB.getCenterOfMassTransform();
    m_calculatedTransformA = comA * m_frameInA;
    m_calculatedTransformB = comB * m_frameInB;
    const btMatrix3x3& a = m_calculatedTransformA.getBasis();
    const btMatrix3x3& b = m_calculatedTransformB.getBasis();
    axis_ = a.getColumn(0);
    axisU_ = a.getColumn(1);
    axisV_ = a.getColumn(2);
    const btVector3 swing = axis_.cross(b.getColumn(0));
    swingU_ = swing.dot(axisU_);
    swingV_ = swing.dot(axisV_);
    // B's y axis seen in A's yz plane gives B's twist relative to A; the base class measures A's.
    const btVector3 by = b.getColumn(1);
    twist_ = -std::atan2(by.dot(axisV_), by.dot(axisU_));
    twistRate_ = (m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity()).dot(axis_);
    m_calculatedAxis[0] = axis_;
    m_calculatedAxisAngleDiff[0] = twist_;
    armA_ = m_calculatedTransformA.getOrigin() - comA.getOrigin();
    armB_ = m_calculatedTransformB.getOrigin() - comB.getOrigin();
    gap_ = m_calculatedTransformB.getOrigin() - m_calculatedTransformA.getOrigin();

    const btRotationalLimitMotor2& twist = m_angularLimits[0];
    springRow_ = twist.m_enableSpring;
    loRow_ = hiRow_ = false;
    if (twist.m_loLimit <= twist.m_hiLimit) {
        const btScalar reach = kLimitLookahead * twist.m_stopERP;
        const btScalar h = lastSubstep_;
        const btScalar toLo = twist_ - twist.m_loLimit;
        const btScalar toHi = twist.m_hiLimit - twist_;
        loRow_ = h == 0 || toLo <= 0 || (kLimitSpeedMargin - twistRate_) * h >= reach * toLo;
        hiRow_ = h == 0 || toHi <= 0 || (kLimitSpeedMargin + twistRate_) * h >= reach * toHi;
    }
    info->m_numConstraintRows = 5 + (springRow_ ? 1 : 0) + (loRow_ ? 1 : 0) + (hiRow_ ? 1 : 0);
    info->nub = 0;
}

void LeanHingeConstraint::getInfo2(btConstraintInfo2* info) {
    if (!lean_) {
        btGeneric6DofSpring2Constraint::getInfo2(info);
        return;
    }
    const btScalar h = 1 / info->fps;
    lastSubstep_ = h;
    const btScalar lockRate = info->erp * info->fps;
    const btVector3 zero(0, 0, 0);
    int row = 0;
    const btRotationalLimitMotor2& twist = m_angularLimits[0];
    if (loRow_ || hiRow_) {
        const int erpFlag = BT_6DOF_FLAGS_ERP_STOP2 << (3 * BT_6DOF_FLAGS_AXIS_SHIFT2);
        const btScalar stopRate = ((m_flags & erpFlag) ? twist.m_stopERP : info->erp) * info->fps;
        if (loRow_)
            WriteRow(info, row++, zero, axis_, -axis_, -stopRate * (twist_ - twist.m_loLimit), 0,
                     SIMD_INFINITY);
        if (hiRow_)
            WriteRow(info, row++, zero, axis_, -axis_, -stopRate * (twist_ - twist.m_hiLimit), -SIMD_INFINITY,
                     0);
    }
    if (springRow_) {
        const btScalar mA = InertiaAbout(m_rbA, armA_, axis_);
        const btScalar mB = InertiaAbout(m_rbB, armB_, axis_);
        const btScalar m = mA == SIMD_INFINITY ? mB : mB == SIMD_INFINITY ? mA : mA * mB / (mA + mB);
        btScalar k = twist.m_springStiffness;
        btScalar c = twist.m_springDamping;
        if (twist.m_springStiffnessLimited && std::sqrt(k / m) * h > btScalar(0.25)) k = m / (16 * h * h);
        if (twist.m_springDampingLimited && c * h > m) c = m / h;
        const btScalar damping = -c * twistRate_ * h;
        const btScalar impulse = k * (twist.m_equilibriumPoint - twist_) * h + damping;
        const btScalar lo = std::min(btScalar(0), std::min(impulse, damping));
        const btScalar hi = std::max(btScalar(0), std::max(impulse, damping));
        WriteRow(info, row, zero, axis_, -axis_, twistRate_ + impulse / m, lo, hi);
        info->cfm[row * info->rowskip] = 0;
        ++row;
    }
    // Swing: e = -s·u, target -ERP·e/h.
    WriteRow(info, row + 0, zero, axisU_, -axisU_, lockRate * swingU_, -SIMD_INFINITY, SIMD_INFINITY);
    WriteRow(info, row + 1, zero, axisV_, -axisV_, lockRate * swingV_, -SIMD_INFINITY, SIMD_INFINITY);
    // Anchors along the world axes: rA × x = (0, rA.z, -rA.y) and so on.
    const btVector3& ra = armA_;
    const btVector3& rb = armB_;
    WriteRow(info, row + 2, btVector3(1, 0, 0), btVector3(0, ra.z(), -ra.y()), btVector3(0, -rb.z(), rb.y()),
             lockRate * gap_.x(), -SIMD_INFINITY, SIMD_INFINITY);
    WriteRow(info, row + 3, btVector3(0, 1, 0), btVector3(-ra.z(), 0, ra.x()), btVector3(rb.z(), 0, -rb.x()),
             lockRate * gap_.y(), -SIMD_INFINITY, SIMD_INFINITY);
    WriteRow(info, row + 4, btVector3(0, 0, 1), btVector3(ra.y(), -ra.x(), 0), btVector3(-rb.y(), rb.x(), 0),
             lockRate * gap_.z(), -SIMD_INFINITY, SIMD_INFINITY);
}

}  // namespace engine::physics_detail
