#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class Collider;
class Visitor;
}  // namespace engine

/// The blade on the strip's head: a trigger box whose plane (through the box's centre, with the
/// blade's up as normal) cuts every sliceable it touches while the game is on.
///
/// The box is thin and the head fast, so each physics step the box is stretched backwards along
/// the blade's forward by the distance the head covers in that step: whatever the head passes
/// through during the step overlaps the box at its end, so a thin object is cut even at top speed.
class PaperBlade : public engine::Behaviour {
    PC_COMPONENT(PaperBlade)
public:
    /// The trigger box; taken from the object when not set.
    engine::Ref<engine::BoxCollider> boxCollider;
    /// The menu must have been Game this long before the blade cuts, seconds.
    static constexpr float kGameStartGrace = 1.0f;

    void Reflect(engine::Visitor& v);
    /// Finds the box and remembers its own size and centre.
    void Awake() override;
    /// Stretches the box over the distance the head will cover in the coming step.
    void FixedUpdate() override;
    /// Cuts the sliceable the collider belongs to, when the game is on.
    void OnTriggerEnter(engine::Collider* other) override;

    /// Whether the menu lets the blade cut now (always without a menu manager).
    static bool CanCut();
    /// The cutting plane: through the box's own centre (world space), normal the blade's up.
    engine::Plane GetPlane() const;

private:
    engine::Vector3 baseCenter_;
    engine::Vector3 baseSize_ = engine::Vector3::one;
    float stretch_ = 0.0f;
    bool hasBase_ = false;
};
