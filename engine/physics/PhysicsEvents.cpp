// Contact filtering, the contact scan and the trigger and collision callbacks.
//
// After every substep the scan walks Bullet's contact manifolds and notes, per pair of colliders
// (keyed by instance ids, smaller first), the smallest separation seen during the step. A pair is
// touching when a point reached separation ≤ 0; a solid pair that was touching stays so while its
// points are within 5 mm, so a box resting on the floor does not flicker in and out of contact.
// After the step the new touching set is compared with the previous one: new trigger pairs send
// OnTriggerEnter, vanished trigger pairs OnTriggerExit, new solid pairs OnCollisionEnter with the
// points, velocities and impulses of the substep where they met.
//
// A collider that is destroyed, switched off or deactivated leaves every pair silently: nobody gets
// an OnTriggerExit for it (the common contract). A body teleported out of a trigger stops touching
// at the next step and gets its exit then.
//
// Callbacks go to every awake component on the collider's object and, when different, on its
// body's object, for both sides in turn. Before each call both colliders are checked again, since a
// callback may destroy or switch off either side (DestroyImmediate frees at once).
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

/// A solid pair that touched stays touching while its points are this close, metres.
constexpr float kHoldDistance = 0.005f;

bool IsDynamicBody(const Rigidbody* rb) {
    return rb && !rb->isKinematic();
}

bool Alive(const Ref<Collider>& c) {
    Collider* p = c.get();
    return p && p->state()->registered;
}

/// Velocity of the body a collider belongs to, at a world point, at the start of the substep.
Vector3 PointVelocity(const Collider* c, const Vector3& point) {
    const Rigidbody* rb = c->state()->owner;
    if (!rb || !rb->state()->body) return Vector3::zero;
    const BodyState& s = *rb->state();
    const Vector3 com = FromBt(s.body->getCenterOfMassPosition());
    return s.substepVelocity + Vector3::Cross(s.substepAngularVelocity, point - com);
}

template <typename F>
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, F&& call) {
    Collider* c = self.get();
    if (!c) return;
    GameObject* objects[2] = {c->gameObject(), nullptr};
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        std::vector<Ref<Component>> components;
        components.reserve(go->components().size());
        for (const auto& comp : go->components())
            components.emplace_back(comp.get());
        for (const Ref<Component>& ref : components) {
            if (!Alive(self) || !Alive(other)) return;
            Component* comp = ref.get();
            if (!comp || !comp->awoken() || comp == static_cast<Component*>(c->transform())) continue;
            call(comp);
        }
        if (!Alive(self) || !Alive(other)) return;
    }
}

}  // namespace

namespace physics_detail {

bool CollidersMayTouch(const Collider* a, const Collider* b) {
    const int la = a->gameObject()->layer() & 31;
    const int lb = b->gameObject()->layer() & 31;
    const FilterSettings& f = Filters();
    if (!(f.layerMask[la] & (1u << lb))) return false;
    if (!f.ignoredPairs.empty()) {
        int64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
        if (ia > ib) std::swap(ia, ib);
        if (f.ignoredPairs.count({ia, ib})) return false;
    }
    return true;
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    const auto* a = static_cast<const ObjectInfo*>(body0->getUserPointer());
    const auto* b = static_cast<const ObjectInfo*>(body1->getUserPointer());
    PC_ASSERT(a && b, "every object in the world carries its ObjectInfo");
    if (!a || !b) return true;
    if (!a->detectCollisions || !b->detectCollisions) return false;
    if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
    const bool aTrigger = a->kind == ObjectInfo::Kind::Trigger;
    const bool bTrigger = b->kind == ObjectInfo::Kind::Trigger;
    if (!aTrigger && !bTrigger) {
        const bool aDynamic = a->kind == ObjectInfo::Kind::Body && IsDynamicBody(a->rigidbody);
        const bool bDynamic = b->kind == ObjectInfo::Kind::Body && IsDynamicBody(b->rigidbody);
        if (!aDynamic && !bDynamic) return false;
    } else if (!a->rigidbody && !b->rigidbody) {
        return false;  // a trigger needs a body on one side
    }
    if (a->collider && b->collider) return CollidersMayTouch(a->collider, b->collider);
    return true;  // compound: filtered per child
}

namespace {
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
    const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
    if (!a || !b) return true;
    return CollidersMayTouch(a, b);
}
}  // namespace

void InstallChildFilters(bool on) {
    gCompoundChildShapePairCallback = on ? &ChildPairAllowed : nullptr;
    gCompoundCompoundChildShapePairCallback = on ? &ChildPairAllowed : nullptr;
}

}  // namespace physics_detail

void PhysicsWorld::BeginContactScan() {
    Impl& m = *impl_;
    ++m.scanStep;
    // A pair unseen for a second of steps is forgotten; one that keeps touching keeps its entry.
    constexpr uint64_t kForgetAfterSteps = 50;
    for (auto it = m.scan.begin(); it != m.scan.end();)
        it = m.scanStep - it->second.step > kForgetAfterSteps ? m.scan.erase(it) : std::next(it);
}

void PhysicsWorld::ScanContacts(int substep) {
    (void)substep;
    Impl& m = *impl_;
    const int numManifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        const int numPoints = manifold->getNumContacts();
        if (numPoints == 0) continue;
        const auto* info0 = static_cast<const ObjectInfo*>(manifold->getBody0()->getUserPointer());
        const auto* info1 = static_cast<const ObjectInfo*>(manifold->getBody1()->getUserPointer());
        PC_ASSERT(info0 && info1, "every object in the world carries its ObjectInfo");
        if (!info0 || !info1) continue;
        for (int k = 0; k < numPoints; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            Collider* c0 = info0->ColliderAt(point.m_index0);
            Collider* c1 = info1->ColliderAt(point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            const bool flipped = c0->GetInstanceID() > c1->GetInstanceID();
            Collider* ca = flipped ? c1 : c0;
            Collider* cb = flipped ? c0 : c1;
            const PairKey key{ca->GetInstanceID(), cb->GetInstanceID()};
            auto [entry, inserted] = m.scan.try_emplace(key);
            if (inserted) ++contactEvents_;
            PairScan& scan = entry->second;
            if (scan.step != m.scanStep) {  // first seen in this step
                scan.a = Ref<Collider>(ca);
                scan.b = Ref<Collider>(cb);
                scan.trigger = trigger;
                scan.minSeparation = 1e30f;
                scan.touchingNow = false;
                scan.step = m.scanStep;
            }
            const float d = point.getDistance();
            scan.minSeparation = std::min(scan.minSeparation, d);
            if (trigger || d > 0.0f || m.touching.count(key)) continue;
            // A solid pair meeting for the first time this step: keep this substep's points.
            const bool known = std::any_of(m.newContacts.begin(), m.newContacts.end(),
                                           [&](const NewContact& n) { return n.key == key; });
            if (known) continue;
            NewContact contact;
            contact.key = key;
            contact.a = scan.a;
            contact.b = scan.b;
            for (int q = 0; q < numPoints; ++q) {
                const btManifoldPoint& p = manifold->getContactPoint(q);
                Collider* p0 = info0->ColliderAt(p.m_index0);
                Collider* p1 = info1->ColliderAt(p.m_index1);
                if (!((p0 == ca && p1 == cb) || (p0 == cb && p1 == ca))) continue;
                RawContact raw;
                raw.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                // Bullet's normal points from body 1 towards body 0.
                const Vector3 n = FromBt(p.m_normalWorldOnB);
                raw.normal = p0 == ca ? n : -n;
                raw.separation = p.getDistance();
                raw.impulse = p.getAppliedImpulse();
                contact.points.push_back(raw);
            }
            if (contact.points.empty()) continue;
            const Vector3 at = contact.points.front().point;
            contact.relativeVelocity = PointVelocity(cb, at) - PointVelocity(ca, at);
            m.newContacts.push_back(std::move(contact));
            ++contactEvents_;
        }
    }
}

void PhysicsWorld::DropPairs(const Collider* c) {
    Impl& m = *impl_;
    const int64_t id = c->GetInstanceID();
    for (auto it = m.touching.begin(); it != m.touching.end();)
        it = (it->first.a == id || it->first.b == id) ? m.touching.erase(it) : std::next(it);
}

void PhysicsWorld::DispatchEvents() {
    Impl& m = *impl_;
    // The step's touching set, worked out against the last one before either changes.
    for (auto& [key, scan] : m.scan) {
        scan.touchingNow = false;
        if (scan.step != m.scanStep) continue;
        if (!Alive(scan.a) || !Alive(scan.b)) continue;
        const Rigidbody* ra = scan.a->state()->owner;
        const Rigidbody* rb = scan.b->state()->owner;
        if (scan.trigger ? (!ra && !rb) : (!IsDynamicBody(ra) && !IsDynamicBody(rb))) continue;
        const bool was = m.touching.count(key) > 0;
        scan.touchingNow =
            scan.minSeparation <= 0.0f || (was && !scan.trigger && scan.minSeparation <= kHoldDistance);
    }
    // Pairs that stopped touching leave the set (trigger exits are sent), new ones join it (enters
    // are sent), and pairs that go on touching keep their entries.
    std::vector<PairState>& exits = m.exits;
    exits.clear();
    for (auto it = m.touching.begin(); it != m.touching.end();) {
        const auto seen = m.scan.find(it->first);
        if (seen != m.scan.end() && seen->second.touchingNow) {
            ++it;
            continue;
        }
        if (it->second.trigger) exits.push_back(it->second);
        it = m.touching.erase(it);
    }
    std::vector<std::pair<PairKey, PairState>>& enters = m.enters;
    enters.clear();
    for (auto& [key, scan] : m.scan) {
        if (!scan.touchingNow) continue;
        const PairState now{scan.a, scan.b, scan.trigger};
        auto [it, inserted] = m.touching.try_emplace(key, now);
        if (inserted)
            enters.emplace_back(key, now);
        else
            it->second = now;
    }
    contactEvents_ += static_cast<int64_t>(enters.size() + exits.size());
    // Taken out of the world's lists first: callbacks may start new contacts or breaks.
    std::vector<NewContact>& contacts = m.dispatchedContacts;
    contacts.clear();
    contacts.swap(m.newContacts);
    std::vector<JointBreak>& breaks = m.dispatchedBreaks;
    breaks.clear();
    breaks.swap(m.breaks);

    for (const PairState& pair : exits) {
        Deliver(pair.a, pair.b, [&](Component* c) { c->OnTriggerExit(pair.b.get()); });
        Deliver(pair.b, pair.a, [&](Component* c) { c->OnTriggerExit(pair.a.get()); });
    }
    for (const auto& entry : enters) {
        // Named references rather than a structured binding: lambdas below capture them.
        const PairKey& key = entry.first;
        const PairState& pair = entry.second;
        if (pair.trigger) {
            Deliver(pair.a, pair.b, [&](Component* c) { c->OnTriggerEnter(pair.b.get()); });
            Deliver(pair.b, pair.a, [&](Component* c) { c->OnTriggerEnter(pair.a.get()); });
            continue;
        }
        auto found =
            std::find_if(contacts.begin(), contacts.end(), [&](const NewContact& n) { return n.key == key; });
        if (found == contacts.end()) continue;
        const NewContact& contact = *found;
        // Once for each side: the other side's view, normals towards the receiver.
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? pair.a : pair.b;
            const Ref<Collider>& other = side == 0 ? pair.b : pair.a;
            if (!Alive(self) || !Alive(other)) break;
            Collision collision;
            Collider* otherCollider = other.get();
            collision.collider = otherCollider;
            collision.rigidbody = otherCollider->attachedRigidbody();
            collision.gameObject = otherCollider->gameObject();
            collision.transform =
                collision.rigidbody ? collision.rigidbody->transform() : otherCollider->transform();
            const float sign = side == 0 ? 1.0f : -1.0f;
            Vector3 impulse;
            for (const RawContact& raw : contact.points) {
                ContactPoint cp;
                cp.point = raw.point;
                cp.normal = raw.normal * sign;
                cp.thisCollider = self.get();
                cp.otherCollider = otherCollider;
                cp.separation = raw.separation;
                collision.contacts.push_back(cp);
                impulse += cp.normal * raw.impulse;
            }
            collision.impulse = impulse;
            collision.relativeVelocity = contact.relativeVelocity * sign;
            Deliver(self, other, [&](Component* c) { c->OnCollisionEnter(collision); });
        }
    }
    for (const JointBreak& b : breaks) {
        Joint* joint = b.joint.get();
        if (!joint) continue;
        GameObject* go = joint->gameObject();
        std::vector<Ref<Component>> components;
        for (const auto& comp : go->components())
            components.emplace_back(comp.get());
        for (const Ref<Component>& ref : components) {
            if (!b.joint) break;
            if (auto* receiver = dynamic_cast<JointBreakReceiver*>(ref.get()); receiver && ref->awoken())
                receiver->OnJointBreak(b.value);
        }
        if (Joint* still = b.joint.get()) Object::Destroy(still);
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    Sync();
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, 1e5f);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int mask = 0;
        Collider* collider = nullptr;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const auto* info = static_cast<const ObjectInfo*>(result.m_collisionObject->getUserPointer());
            if (!info) return m_closestHitFraction;
            const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = info->children ? info->ColliderAt(part) : info->collider;
            if (!c || !(mask & (1 << (c->gameObject()->layer() & 31)))) return m_closestHitFraction;
            collider = c;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    };
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    Callback callback(from, to);
    callback.mask = layerMask;
    impl_->world->rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.collider) return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld).normalized();
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : callback.collider->transform();
    return true;
}

}  // namespace engine
