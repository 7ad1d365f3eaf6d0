#pragma once

// Reactions that act on the bodies of the two pieces of a cut.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine
struct SliceResult;

/// Pushes the pieces apart along the plane's normal, then adds their own kicks and spins
/// (velocity changes).
class SliceableForce : public SliceReaction {
    PC_COMPONENT(SliceableForce)
public:
    float sliceForce = 5.0f;
    engine::Vector3 posForce, negForce, posTorque, negTorque;
    engine::Vector3 worldForce, worldForceAtPosition;

    void Reflect(engine::Visitor& v);
    /// Slice done: pushes the pieces.
    void AddScore(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Sets the kinematic flag of each piece's body.
class SliceableKinematic : public SliceReaction {
    PC_COMPONENT(SliceableKinematic)
public:
    bool posKinematic = false;
    bool negKinematic = false;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Sets the kinematic flag and the mass of each piece's body.
class SliceableRigidbody : public SliceReaction {
    PC_COMPONENT(SliceableRigidbody)
public:
    bool posKinematic = false;
    bool negKinematic = false;
    float posMass = 1.0f;
    float negMass = 1.0f;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Keeps the object's body floating until it is cut; the pieces fall. The pieces carry a copy of
/// this component marked as cut, so they do not float again when they start.
class SliceableUseGravityOnSlice : public SliceReaction {
    PC_COMPONENT(SliceableUseGravityOnSlice)
public:
    /// The object's own body; taken from the object when not set.
    engine::Ref<engine::Rigidbody> rb;
    /// Set once a cut was accepted (the pieces inherit it).
    bool released = false;

    void Reflect(engine::Visitor& v);
    /// Switches gravity off on `rb`.
    void Start() override;
    /// Slice attempt: marks the component as cut before the pieces are copied.
    void OnSliceTry();
    /// Slice done: gravity back on for `rb` and the pieces.
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};
