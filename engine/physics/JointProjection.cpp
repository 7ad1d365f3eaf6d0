// Hinge chains put back onto their joints after integration.
//
// The velocity solve (Gauss-Seidel, then the exact pass) makes every locked row's rate what it
// should be, but the bodies then turn along arcs the linear rows do not see: a joint opens by
// about |ω|²·h²·r/2 per substep. That is nothing in flight, but a long strip whipped against its
// hinge limits on the floor spins single sections at hundreds of radians per second (a turn of a
// radian per substep), and a joint then opens by a third of a section within a step.
//
// After integration each chain of lean hinges solved exactly in the substep is checked against
// what its locked rows asked for: that a joint's gap shrink to (1 − ERP) of the gap the substep
// started from. Where the integration left a joint further from that than kProjectionTolerance of
// its arms, the anchors of the whole chain are brought back to it by moving the bodies' centres of
// mass, each by its share of the chain's mass (J·M⁻¹·Jᵀ·λ = −C over the three anchor rows of every
// joint, with the chain's own block elimination; a fixed or kinematic end does not move, nor does a
// frozen axis). Only the integration's share is taken away: a gap the step started with (a section
// just placed, a joint pulled open) closes through the rows as before. Moved by translations alone
// the anchors are linear in the moves, so one solve does it to rounding. Turning the bodies as well
// would be cheaper in mass terms, but light sections would then turn by large angles per correction,
// where the linearisation no longer holds (tried: the corrections grew from substep to substep).
// Rotations and velocities are left as they are: the velocity solve has already made the rows'
// rates right, so nothing gains energy.
//
// Chains whose joints are not all lean hinges, and branching trees, are left to the velocity solve,
// and so is a chain with a joint torn wider than its arms (a body moved away by code, a blow-up):
// pulling its neighbours across would hide what the game checks for.
#include "engine/physics/JointTreeSolver.h"
#include "engine/physics/LeanHingeConstraint.h"

#include <algorithm>
#include <cfloat>

namespace engine::physics_detail {
namespace {

/// A joint is put back when its anchors are apart by more than this share of its two arms.
constexpr btScalar kProjectionTolerance = 0.01f;
/// Joints open by more than this share of their arms were torn or moved apart by code, not opened
/// by the integration: such a chain is not put back.
constexpr btScalar kProjectionLimit = 1.0f;
/// Steps of float rounding at a position's magnitude below which a gap is not counted.
constexpr btScalar kRoundingSteps = 4;

}  // namespace

void JointTreeSolver::ProjectJoints() {
    if (!exactJoints || !projectJoints) return;
    for (int i = 0; i < groupIndex_ && i < static_cast<int>(groups_.size()); ++i) {
        Group& g = groups_[static_cast<size_t>(i)];
        for (const Path& p : g.paths)
            if (p.factored && p.n == 5 && ProjectPath(g, p)) ++projections_;
    }
}

bool JointTreeSolver::ProjectPath(Group& g, const Path& path) {
    PathJoint* joints = &g.pathJoints[static_cast<size_t>(path.first)];
    const int count = path.end - path.first;
    const int mid = path.mid - path.first;
    for (int i = 0; i < count; ++i) {
        const JointRows& jr = g.joints[static_cast<size_t>(joints[i].joint)];
        if (!jr.hinge || !jr.hinge->lean()) return false;
    }
    // The anchors at the integrated poses; nothing to do while every joint is closed.
    auto anchors = [](const LeanHingeConstraint& hinge, btVector3& pA, btVector3& pB) {
        const btTransform& comA = hinge.getRigidBodyA().getCenterOfMassTransform();
        const btTransform& comB = hinge.getRigidBodyB().getCenterOfMassTransform();
        pA = comA * hinge.getFrameOffsetA().getOrigin();
        pB = comB * hinge.getFrameOffsetB().getOrigin();
        return hinge.getFrameOffsetA().getOrigin().length() + hinge.getFrameOffsetB().getOrigin().length();
    };
    // What the locked rows leave of the gap a substep started from; the rest the integration added.
    const btScalar closing = 1 - erp_;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        btVector3 pA, pB;
        const btScalar reach = anchors(*g.joints[static_cast<size_t>(joints[i].joint)].hinge, pA, pB);
        // Far from the origin the rounding of a position alone reads as a gap: it is not one.
        const btVector3 size = pA.absolute();
        const btScalar rounding = kRoundingSteps * FLT_EPSILON * std::max({size.x(), size.y(), size.z()});
        const LeanHingeConstraint& hinge = *g.joints[static_cast<size_t>(joints[i].joint)].hinge;
        const btScalar gap = (pB - pA).length();
        // A joint torn wider than its arms was not opened by a turn: the chain is left as it is.
        if (gap > kProjectionLimit * reach) return false;
        const btScalar drift = (pB - pA - closing * hinge.startGap()).length();
        open = open || drift > std::max(kProjectionTolerance * reach, rounding);
    }
    if (!open) return false;
    for (int i = 0; i < count; ++i) {
        PathJoint& pj = joints[i];
        const LeanHingeConstraint& hinge = *g.joints[static_cast<size_t>(pj.joint)].hinge;
        btVector3 pA, pB;
        anchors(hinge, pA, pB);
        const btVector3 gap = pB - pA - closing * hinge.startGap();
        // C = (pA − pB)·n along the world axes n, moved by the bodies' translations alone: J = ±n.
        const bool leftIsA =
            pj.left >= 0 ? pj.bodyL == &hinge.getRigidBodyA() : pj.bodyR != &hinge.getRigidBodyA();
        for (int r = 0; r < 3; ++r) {
            for (int side = 0; side < 2; ++side) {
                const double sign = ((side == 0) == leftIsA) ? 1.0 : -1.0;
                double* jac = (side == 0 ? pj.jacL : pj.jacR) + r * 6;
                for (int k = 0; k < 6; ++k)
                    jac[k] = k == r ? sign : 0.0;
            }
            pj.z[r] = gap[r];
        }
    }
    if (!FactorAnchorPath(g, path)) return false;
    SubstituteAnchors(joints, count, mid);
    // Every body of the chain moves by M⁻¹·Jᵀ·λ summed over its (at most two) joints.
    for (int i = 0; i < count; ++i) {
        const PathJoint& pj = joints[i];
        for (int side = 0; side < 2; ++side) {
            btRigidBody* body = side == 0 ? pj.bodyL : pj.bodyR;
            if ((side == 0 ? pj.left : pj.right) < 0 || !body) continue;
            const double* w = side == 0 ? pj.wl : pj.wr;
            btTransform t = body->getCenterOfMassTransform();
            for (int k = 0; k < 3; ++k)
                t.getOrigin()[k] += btScalar(w[k * 6 + 0] * pj.lambda[0] + w[k * 6 + 1] * pj.lambda[1] +
                                             w[k * 6 + 2] * pj.lambda[2]);
            body->setCenterOfMassTransform(t);
        }
    }
    return true;
}

}  // namespace engine::physics_detail
