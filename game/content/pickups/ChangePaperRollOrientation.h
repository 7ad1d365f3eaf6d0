#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Collider;
class Visitor;
}  // namespace engine

class Paper;

/// A roll trigger: when the strip passes, it rolls the strip on edge (VERTICAL) or back flat
/// (HORIZONTAL) as a wave from head to tail, once. It belongs to the level set with vertical
/// blades: without that feature the trigger removes itself when the level starts.
class ChangePaperRollOrientation : public engine::GameBehaviour {
    PC_COMPONENT(ChangePaperRollOrientation)
public:
    enum class Orientation { HORIZONTAL = 0, VERTICAL = 1 };

    Orientation orientation = Orientation::VERTICAL;
    /// Seconds each section takes to roll.
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::OutBack;
    /// Seconds between the starts of two neighbouring sections.
    float deltaDelay = 0.025f;
    /// Seconds before the head starts.
    float delay = 0.0f;
    /// It has fired.
    bool triggered = false;

    /// Rolls the main strip to `orientation`.
    void Flip();
    /// Rolls `paper` upright or flat.
    void FlipVertical(Paper& paper);
    void FlipHorizontal(Paper& paper);

    /// Removes the trigger's object when the vertical-blades feature is off.
    void Start() override;
    /// A section of a strip rolls that strip, once; then the component removes itself.
    void OnTriggerEnter(engine::Collider* other) override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void Roll(Paper& paper);
};
PC_ENUM_NAMES(ChangePaperRollOrientation::Orientation, "HORIZONTAL", "VERTICAL")
