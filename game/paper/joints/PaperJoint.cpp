// PaperJoint: with P the point where the link hangs on its leader and Q the point where its own
// follower hangs on it, the link is turned about its right axis so that it points from Q at P,
// moved so that its anchor lies on P, then turned about P towards the leader's forward by the share
// `centering` × frame time of its bend α, or further if more than `limit` would remain. The share
// is capped at 1 so a long frame straightens the link instead of bending it the other way.
//
// A follower that no longer names this link as its leader (it was given another one, possibly
// this very frame) is neither moved from here nor counted as hanging on this link: it moves with
// its new chain, once per frame.
#include "game/paper/joints/PaperJoint.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

PC_REGISTER_COMPONENT(PaperJoint)

void PaperJoint::Reflect(engine::Visitor& v) {
    v.Field("connectedTransform", connectedTransform);
    v.Field("anchor", anchor);
    v.Field("connectedAnchor", connectedAnchor);
    v.Field("centering", centering);
    v.Field("limit", limit);
    v.Field("connectedJoint", connectedJoint);
    v.Field("attachJoint", attachJoint);
    v.Field("previousConnectedTransform", previousConnectedTransform);
}

void PaperJoint::Start() {
    Connect();
}

void PaperJoint::Update() {
    Connect();
    if (IsFirstLink()) Process();
}

void PaperJoint::Connect() {
    engine::Transform* leader = connectedTransform.get();
    if (!leader || connectedTransform == previousConnectedTransform) return;
    if (PaperJoint* old = connectedJoint.get(); old && old->attachJoint == this) old->attachJoint = nullptr;
    connectedJoint = leader->GetComponent<PaperJoint>();
    if (PaperJoint* lead = connectedJoint.get()) lead->attachJoint = this;
    previousConnectedTransform = connectedTransform;
}

bool PaperJoint::HangsOn(const PaperJoint* leader) const {
    return connectedJoint == leader && connectedTransform == leader->transform();
}

bool PaperJoint::IsFirstLink() const {
    const engine::Transform* leader = connectedTransform.get();
    return leader && !leader->GetComponent<PaperJoint>();
}

void PaperJoint::Process() {
    PaperJoint* link = this;
    while (link && link->ProcessSelf()) {
        PaperJoint* next = link->attachJoint.get();
        if (!next || !next->HangsOn(link) || next == this) break;
        link = next;
    }
}

bool PaperJoint::ProcessSelf() {
    using engine::Quaternion;
    using engine::Vector3;
    const engine::Transform* leader = connectedTransform.get();
    if (!leader) return false;
    engine::Transform* self = transform();

    const Vector3 leaderForward = leader->forward();
    const Vector3 P = leader->position() - leaderForward * connectedAnchor;
    const PaperJoint* follower = attachJoint.get();
    const float backAnchor = follower && follower->HangsOn(this) ? follower->connectedAnchor : 0.0f;
    const Vector3 forward = self->forward();
    const Vector3 Q = self->position() - forward * backAnchor;
    const Vector3 d = P - Q;

    const Vector3 right = self->right();
    const float aim = Vector3::Angle(forward, d);
    const float signedAim = Vector3::Dot(right, Vector3::Cross(forward, d)) >= 0.0f ? aim : -aim;
    self->rotation(Quaternion::AngleAxis(signedAim, right) * self->rotation());

    self->position(self->position() + (P - self->TransformPoint(Vector3{0.0f, 0.0f, anchor})));

    const float bend = Vector3::Angle(d, leaderForward);
    const float share = engine::Mathf::Min(1.0f, centering * engine::Time::deltaTime);
    float step = bend * share;
    if (bend - step > limit) step = bend - limit;
    const Vector3 towardsLeader = Vector3::Cross(d, leaderForward);
    if (step != 0.0f && towardsLeader.sqrMagnitude() > 0.0f) self->RotateAround(P, towardsLeader, step);
    return true;
}
