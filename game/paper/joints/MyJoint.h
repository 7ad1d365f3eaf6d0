#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class Visitor;
}  // namespace engine

/// The three-dimensional kinematic chain link: hangs its anchor point on a point of its leader,
/// points from the point where its own follower hangs at that connection, then applies its axis
/// locks and eases its bend towards the leader's direction. No rigid bodies; the first link of a
/// chain moves the whole chain, front to back.
///
/// Axis locks: lockX, lockY and lockZ take out the link's turn relative to its leader about its
/// own local x, y and z axis. lockY also takes out the twist about the connection direction, so
/// that the link's axes follow the leader's with the smallest turn that keeps it pointing at the
/// connection.
class MyJoint : public engine::GameBehaviour {
    PC_COMPONENT(MyJoint)
public:
    /// The leader this link hangs on; none leaves the link where it is.
    engine::Ref<engine::Transform> connectedTransform;
    /// Point of this link that hangs on the leader, local space.
    engine::Vector3 anchor;
    /// Point of the leader where this link hangs, the leader's local space.
    engine::Vector3 connectedAnchor;
    /// Take out the turn relative to the leader about the local x, y or z axis.
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;
    /// Share of the bend taken out per second.
    float centering = 0.0f;
    /// Largest bend left after centering, degrees.
    float limit = engine::Mathf::Infinity;
    /// The leader's own MyJoint, or none when the leader is not a link (this is then the first
    /// link of its chain).
    engine::Ref<MyJoint> connectedJoint;
    /// The link hanging on this one, or none.
    engine::Ref<MyJoint> attachJoint;
    /// The leader seen at the last connection, to notice a change of leader.
    engine::Ref<engine::Transform> previousConnectedTransform;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Connects to the leader.
    void Start() override;
    /// Connects to a new leader, and moves the chain when this is its first link.
    void Update() override;

    /// Links up with `connectedTransform` when it changed since the last call.
    void Connect();
    /// True when this link is linked to `leader` and still names it as its leader (a follower
    /// given a new leader leaves its old chain at once, before it reconnects).
    bool HangsOn(const MyJoint* leader) const;
    /// True when this link leads its chain: it has a leader and the leader is not a link.
    bool IsFirstLink() const;
    /// Hangs this link on its leader, applies its locks and eases its bend, then does the same
    /// down the chain.
    void Process();

private:
    /// Hangs this link alone; true when it has a leader.
    bool ProcessSelf();
    /// The follower that hangs on this link, or null (a follower that moved on is ignored).
    const MyJoint* follower() const;
    /// Moves the link without turning it so that its anchor lies on `point`.
    void Hang(const engine::Vector3& point);
};
