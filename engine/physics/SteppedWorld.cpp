// Bullet's discrete world, trimmed for the engine's step (see SteppedWorld in PhysicsWorldImpl.h).
//
// Invariants: with skipUnreadPredictions off every override does exactly what Bullet does, and on
// it only leaves out work whose result nothing reads before it is overwritten, so the motion is
// the same bit for bit; kinematic bodies move by their velocity during the substep (the step sets
// that velocity from the target and puts the body exactly on it after the last substep).
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics_detail {

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Bullet's damping scales the velocities by (1 - damping)^h: by exactly 1 at zero damping,
        // which is what the world's bodies have (drag is applied per substep instead, and Bullet's
        // additional damping is never turned on).
        if (!skipUnreadPredictions || body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
            body->applyDamping(timeStep);
        // The predicted pose widens the bounding boxes when contacts are looked for. Otherwise it is
        // read by nothing before integration overwrites it, for every body of an island that stays
        // awake: one that is not waiting to fall asleep keeps its whole island awake this substep.
        const int state = body->getActivationState();
        if (skipUnreadPredictions && !findContacts && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
            continue;
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    if (!skipUnreadPredictions) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    // A body without continuous detection only has its hit fraction reset; the others sweep.
    sweptBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0)
            sweptBodies_.push_back(body);
        else
            body->setHitFraction(1.f);
    }
    if (sweptBodies_.size() > 0)
        createPredictiveContactsInternal(&sweptBodies_[0], sweptBodies_.size(), timeStep);
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isKinematicObject()) continue;
        btTransform next;
        body->predictIntegratedTransform(timeStep, next);
        body->setWorldTransform(next);
        body->setInterpolationWorldTransform(next);
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
    }
    if (projector) projector->ProjectJoints();
}

void SteppedWorld::performDiscreteCollisionDetection() {
    if (findContacts) {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        return;
    }
    // Later substeps: the contact points found at the step's first substep, moved with their bodies
    // (points that separated beyond the breaking distance are dropped).
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(),
                                       manifold->getBody1()->getWorldTransform());
    }
}

}  // namespace engine::physics_detail
