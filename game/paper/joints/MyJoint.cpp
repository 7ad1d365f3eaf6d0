// MyJoint, per link and front to back:
//   A = own anchor, C = the connection point on the leader, B = where the follower hangs on this
//   link (or its origin), L = where the leader itself hangs (or the leader's origin).
//   1. Turn by the smallest rotation taking A − B onto C − B, then move so that A lies on C.
//   2. Axis locks. lockY first rebuilds the link from the leader's axes swung onto the connection
//      direction, which leaves no twist about it. Then, on the rotation R of the link relative to
//      its leader, each locked local axis has its twist taken out of R (R = swing · twist about
//      that axis, keep the swing). The link is hung on C again.
//   3. Centering: α is the angle between the link's direction C − B and the leader's direction
//      L − C; the link turns about C towards the leader's direction by α × min(1, centering × dt),
//      or further if more than `limit` would remain.
// Every turn is followed by hanging the link on C, so it always ends with A on C. As for
// PaperJoint, a follower that no longer names this link as its leader is left to its new chain.
#include "game/paper/joints/MyJoint.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

PC_REGISTER_COMPONENT(MyJoint)

namespace {

// The part of q that turns about the unit axis n (the twist of a swing · twist split).
engine::Quaternion Twist(const engine::Quaternion& q, const engine::Vector3& n) {
    const engine::Vector3 along = n * engine::Vector3::Dot(engine::Vector3{q.x, q.y, q.z}, n);
    const engine::Quaternion twist{along.x, along.y, along.z, q.w};
    const float norm = twist.x * twist.x + twist.y * twist.y + twist.z * twist.z + twist.w * twist.w;
    if (norm < 1e-12f) return engine::Quaternion::identity;
    return twist.normalized();
}

}  // namespace

void MyJoint::Reflect(engine::Visitor& v) {
    v.Field("connectedTransform", connectedTransform);
    v.Field("anchor", anchor);
    v.Field("connectedAnchor", connectedAnchor);
    v.Field("lockX", lockX);
    v.Field("lockY", lockY);
    v.Field("lockZ", lockZ);
    v.Field("centering", centering);
    v.Field("limit", limit);
    v.Field("connectedJoint", connectedJoint);
    v.Field("attachJoint", attachJoint);
    v.Field("previousConnectedTransform", previousConnectedTransform);
}

void MyJoint::Start() {
    Connect();
}

void MyJoint::Update() {
    Connect();
    if (IsFirstLink()) Process();
}

void MyJoint::Connect() {
    engine::Transform* leader = connectedTransform.get();
    if (!leader || connectedTransform == previousConnectedTransform) return;
    if (MyJoint* old = connectedJoint.get(); old && old->attachJoint == this) old->attachJoint = nullptr;
    connectedJoint = leader->GetComponent<MyJoint>();
    if (MyJoint* lead = connectedJoint.get()) lead->attachJoint = this;
    previousConnectedTransform = connectedTransform;
}

bool MyJoint::HangsOn(const MyJoint* leader) const {
    return connectedJoint == leader && connectedTransform == leader->transform();
}

bool MyJoint::IsFirstLink() const {
    const engine::Transform* leader = connectedTransform.get();
    return leader && !leader->GetComponent<MyJoint>();
}

void MyJoint::Process() {
    MyJoint* link = this;
    while (link && link->ProcessSelf()) {
        MyJoint* next = link->attachJoint.get();
        if (!next || !next->HangsOn(link) || next == this) break;
        link = next;
    }
}

const MyJoint* MyJoint::follower() const {
    const MyJoint* next = attachJoint.get();
    return next && next->HangsOn(this) ? next : nullptr;
}

void MyJoint::Hang(const engine::Vector3& point) {
    engine::Transform* self = transform();
    self->position(self->position() + (point - self->TransformPoint(anchor)));
}

bool MyJoint::ProcessSelf() {
    using engine::Quaternion;
    using engine::Vector3;
    const engine::Transform* leader = connectedTransform.get();
    if (!leader) return false;
    engine::Transform* self = transform();
    const MyJoint* back = follower();
    const Vector3 backLocal = back ? back->connectedAnchor : Vector3::zero;
    const MyJoint* leaderJoint = connectedJoint.get();

    // 1. Point from B at C and hang A on C.
    const Vector3 C = leader->TransformPoint(connectedAnchor);
    const Vector3 A = self->TransformPoint(anchor);
    const Vector3 B = self->TransformPoint(backLocal);
    self->rotation(Quaternion::FromToRotation(A - B, C - B) * self->rotation());
    Hang(C);

    // 2. Axis locks.
    if (lockX || lockY || lockZ) {
        const Quaternion leaderRotation = leader->rotation();
        if (lockY) {
            const Vector3 localDirection = anchor - backLocal;
            const Vector3 direction = C - self->TransformPoint(backLocal);
            if (localDirection.sqrMagnitude() > 0.0f && direction.sqrMagnitude() > 0.0f) {
                const Vector3 leaderDirection = leaderRotation * localDirection;
                self->rotation(Quaternion::FromToRotation(leaderDirection, direction) * leaderRotation);
            }
        }
        Quaternion relative = Quaternion::Inverse(leaderRotation) * self->rotation();
        const bool locks[3] = {lockX, lockY, lockZ};
        const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
        for (int i = 0; i < 3; ++i)
            if (locks[i]) relative = relative * Quaternion::Inverse(Twist(relative, axes[i]));
        self->rotation((leaderRotation * relative).normalized());
        Hang(C);
    }

    // 3. Centering towards the leader's direction.
    const Vector3 L = leaderJoint ? leader->TransformPoint(leaderJoint->anchor) : leader->position();
    const Vector3 linkDirection = C - self->TransformPoint(backLocal);
    const Vector3 leaderDirection = L - C;
    const float bend = Vector3::Angle(linkDirection, leaderDirection);
    const float share = engine::Mathf::Min(1.0f, centering * engine::Time::deltaTime);
    float step = bend * share;
    if (bend - step > limit) step = bend - limit;
    const Vector3 towardsLeader = Vector3::Cross(linkDirection, leaderDirection);
    if (step != 0.0f && towardsLeader.sqrMagnitude() > 0.0f) {
        self->RotateAround(C, towardsLeader, step);
        Hang(C);
    }
    return true;
}
