#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"

namespace engine {
class Transform;
class Visitor;
}  // namespace engine

/// A kinematic link of a flat chain that only has to look like paper: each frame it hangs its
/// transform behind its leader, turning only about its own right axis, and eases its bend
/// towards the leader's direction. No rigid bodies; the first link of a chain moves the whole
/// chain, front to back.
class PaperJoint : public engine::GameBehaviour {
    PC_COMPONENT(PaperJoint)
public:
    /// The leader this link hangs behind; none leaves the link where it is.
    engine::Ref<engine::Transform> connectedTransform;
    /// Distance along this link's forward from its origin to the point that hangs on the leader.
    float anchor = 0.0f;
    /// Distance behind the leader's origin, along its forward, where this link hangs.
    float connectedAnchor = 0.0f;
    /// Share of the bend taken out per second.
    float centering = 0.0f;
    /// Largest bend left after centering, degrees.
    float limit = engine::Mathf::Infinity;
    /// The leader's own PaperJoint, or none when the leader is not a link (this is then the
    /// first link of its chain).
    engine::Ref<PaperJoint> connectedJoint;
    /// The link hanging behind this one, or none.
    engine::Ref<PaperJoint> attachJoint;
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
    bool HangsOn(const PaperJoint* leader) const;
    /// True when this link leads its chain: it has a leader and the leader is not a link.
    bool IsFirstLink() const;
    /// Hangs this link on its leader, eases its bend, then does the same down the chain.
    void Process();

private:
    /// Hangs this link alone; true when it has a leader.
    bool ProcessSelf();
};
