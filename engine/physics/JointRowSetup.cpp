// Setting up the solver rows of the joints for a substep.
//
// The same rows, number for number, as the sequential-impulse solver's own set-up: each row is
// cleared, the constraint writes its Jacobian, target and bounds, and the row is finished with the
// bodies' effective mass along it (jacDiagABInv), the angular impulse responses and the impulse
// that meets the target from the bodies' current velocities. The arithmetic of every finished
// value is the one the base solver does, in the same order; what differs is the bookkeeping
// around it, which for the strip's hundred hinges over five substeps was a tenth of a physics step:
//   - a row is cleared with vector stores rather than a string instruction per joint;
//   - what a row reads of its constraint and bodies (inverse inertia and mass, angular factors,
//     velocities with the step's external impulses, the break threshold) is read once per joint;
//   - the inverse inertia times the angular Jacobian, which the base forms twice per side (once
//     for the impulse response, once for the effective mass), is formed once.
#include "engine/physics/JointTreeSolver.h"

#include <cstddef>
#include <immintrin.h>

namespace engine::physics_detail {

namespace {

/// What a joint's rows read of one of its bodies.
struct RowBody {
    const btMatrix3x3* invInertia;
    btVector3 angularFactor;
    btScalar invMass;
    /// Velocities plus the substep's external impulses (none for the fixed body).
    btVector3 linear, angular;
};

RowBody ReadBody(const btRigidBody& rb, const btSolverBody& sb) {
    RowBody b;
    b.invInertia = &rb.getInvInertiaTensorWorld();
    b.angularFactor = rb.getAngularFactor();
    b.invMass = rb.getInvMass();
    const btVector3 force = sb.m_originalBody ? sb.m_externalForceImpulse : btVector3(0, 0, 0);
    const btVector3 torque = sb.m_originalBody ? sb.m_externalTorqueImpulse : btVector3(0, 0, 0);
    b.linear = rb.getLinearVelocity() + force;
    b.angular = rb.getAngularVelocity() + torque;
    return b;
}

static_assert(sizeof(btSolverConstraint) % 16 == 0, "rows are cleared in 16-byte stores");

/// Zeroes a row with vector stores. A plain memset of the rows is turned into a string
/// instruction whose start-up cost is about that of the whole clear, once per joint.
[[gnu::always_inline]] inline void ClearRow(btSolverConstraint& row) {
    auto* out = reinterpret_cast<__m128*>(&row);
    const __m128 zero = _mm_setzero_ps();
    for (size_t i = 0; i < sizeof(btSolverConstraint) / 16; ++i)
        _mm_storeu_ps(reinterpret_cast<float*>(out + i), zero);
}

}  // namespace

void JointTreeSolver::SetUpJointRows(btTypedConstraint** constraints, int numConstraints,
                                     const btContactSolverInfo& info) {
    for (int i = 0; i < numConstraints; ++i) {
        constraints[i]->buildJacobian();
        constraints[i]->internalSetAppliedImpulse(0.0f);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
            fb->m_appliedForceBodyA.setZero();
            fb->m_appliedTorqueBodyA.setZero();
            fb->m_appliedForceBodyB.setZero();
            fb->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&info1);
        } else {
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);

    int firstRow = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows > 0) {
            btTypedConstraint* constraint = constraints[i];
            btRigidBody& rbA = constraint->getRigidBodyA();
            btRigidBody& rbB = constraint->getRigidBodyB();
            const int idA = getOrInitSolverBody(rbA, info.m_timeStep);
            const int idB = getOrInitSolverBody(rbB, info.m_timeStep);
            SetUpRows(&m_tmpSolverNonContactConstraintPool[firstRow], rows, constraint, idA, idB, info);
        }
        firstRow += rows;
    }
}

void JointTreeSolver::SetUpRows(btSolverConstraint* rows, int numRows, btTypedConstraint* constraint, int idA,
                                int idB, const btContactSolverInfo& info) {
    const int iterations = constraint->getOverrideNumSolverIterations() > 0
                               ? constraint->getOverrideNumSolverIterations()
                               : info.m_numIterations;
    if (iterations > m_maxOverrideNumSolverIterations) m_maxOverrideNumSolverIterations = iterations;
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& row = rows[j];
        ClearRow(row);
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        row.m_solverBodyIdA = idA;
        row.m_solverBodyIdB = idB;
        row.m_overrideNumSolverIterations = iterations;
    }

    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.f / info.m_timeStep;
    info2.erp = info.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    constraint->getInfo2(&info2);

    const RowBody a = ReadBody(constraint->getRigidBodyA(), m_tmpSolverBodyPool[idA]);
    const RowBody b = ReadBody(constraint->getRigidBodyB(), m_tmpSolverBodyPool[idB]);
    const btScalar threshold = constraint->getBreakingImpulseThreshold();
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& row = rows[j];
        if (row.m_upperLimit >= threshold) row.m_upperLimit = threshold;
        if (row.m_lowerLimit <= -threshold) row.m_lowerLimit = -threshold;
        row.m_originalContactPoint = constraint;
        const btVector3 turnA = *a.invInertia * row.m_relpos1CrossNormal;
        const btVector3 turnB = *b.invInertia * row.m_relpos2CrossNormal;
        row.m_angularComponentA = turnA * a.angularFactor;
        row.m_angularComponentB = turnB * b.angularFactor;
        btScalar sum = (row.m_contactNormal1 * a.invMass).dot(row.m_contactNormal1);
        sum += turnA.dot(row.m_relpos1CrossNormal);
        sum += (row.m_contactNormal2 * b.invMass).dot(row.m_contactNormal2);
        sum += turnB.dot(row.m_relpos2CrossNormal);
        row.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? btScalar(1.f) / sum : btScalar(0.f);
        const btScalar velocity =
            row.m_contactNormal1.dot(a.linear) + row.m_relpos1CrossNormal.dot(a.angular) +
            (row.m_contactNormal2.dot(b.linear) + row.m_relpos2CrossNormal.dot(b.angular));
        const btScalar velocityError = btScalar(0.f) - velocity * info2.m_damping;
        row.m_rhs = row.m_rhs * row.m_jacDiagABInv + velocityError * row.m_jacDiagABInv;
        row.m_appliedImpulse = 0.f;
    }
}

}  // namespace engine::physics_detail
