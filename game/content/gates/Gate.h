#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "game/content/gates/GateType.h"

#include <string>

namespace engine {
class BoxCollider;
class TextLabel;
class Transform;
class Visitor;
}  // namespace engine

class Paper;
struct SoundEffect;

/// A flat frame the strip flies through: passing it adds, subtracts, multiplies or divides the
/// strip's whole sections. The gate lays out its plane, side bars, fades, label and passage volume
/// from `size`, and looks like a bonus (green) or a malus (red) by the operation and its operand.
/// Collect() has no caller in code: the gate's trigger hook calls it once when the strip passes.
class Gate : public engine::GameBehaviour {
    PC_COMPONENT(Gate)
public:
    /// The coloured plane that fills the gate; none skips its step.
    engine::Ref<engine::Transform> center;
    /// The two side bars.
    engine::Ref<engine::Transform> leftSide;
    engine::Ref<engine::Transform> rightSide;
    /// The two fading strips behind the bars.
    engine::Ref<engine::Transform> leftFade;
    engine::Ref<engine::Transform> rightFade;
    /// Shows the operation and the operand.
    engine::Ref<engine::TextLabel> text;
    /// The passage volume (a trigger).
    engine::Ref<engine::BoxCollider> boxCollider;
    /// Looks of a bonus gate.
    engine::Asset<engine::Material> centerBonusMaterial;
    engine::Asset<engine::Material> sideBonusMaterial;
    engine::Asset<engine::Material> fadeBonusMaterial;
    /// Looks of a malus gate.
    engine::Asset<engine::Material> centerMalusMaterial;
    engine::Asset<engine::Material> sideMalusMaterial;
    engine::Asset<engine::Material> fadeMalusMaterial;
    /// Opening of the gate (width, height), world units.
    engine::Vector2 size{3.0f, 3.0f};
    /// Width of a side bar, in plane units (the plane mesh is 10 units across).
    float sideSize = 0.3f;
    /// Width of a fade strip, in plane units.
    float fadeSize = 1.0f;
    /// The operation.
    GateType gateType = GateType::ADDITION;
    /// The operand.
    int value = 0;
    /// Scale of the plane mesh per world unit.
    float planeScale = 0.1f;
    /// Played at the gate when a bonus or a malus gate is collected; none plays nothing.
    engine::Asset<SoundEffect> bonusSound;
    engine::Asset<SoundEffect> malusSound;

    /// The gate was passed and applied its effect (runtime).
    bool collected = false;
    /// Another gate of the same group was taken: this one no longer does anything (runtime).
    bool closed = false;

    /// ADDITION: value ≥ 0; SUBSTRACTION: value ≤ 0; MULTIPLICATION: value > 0; DIVISION:
    /// value < 2 (dividing by 1 costs nothing).
    bool bonus() const;
    /// The label's text: a sign ("+", "-", "x" or "÷") followed by the operand.
    std::string Text() const;
    /// Sections the gate adds to a strip of `sections` sections (negative: removes); the arithmetic
    /// of Collect(). A DIVISION below 1 changes nothing.
    int SectionChange(int sections) const;

    /// Applies the gate to `Paper.main`, once; a closed gate, or no strip, does nothing.
    void Collect();
    /// Applies the gate to `paper` (not counted as collected).
    void Apply(Paper& paper) const;
    /// Shuts the gate: it no longer collects and its passage volume is switched off.
    void Close();

    /// The seven layout steps in order.
    void Init();
    void SetPlane();
    void SetLeftSide();
    void SetRightSide();
    void SetLeftFade();
    void SetRightFade();
    void SetText();
    void SetBoxCollider();

    /// Lays the gate out from its fields (the engine has no edit mode to do it before play).
    void Awake() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void SetBar(engine::Transform* bar, float x, float z, float width,
                const engine::Asset<engine::Material>& bonusLook,
                const engine::Asset<engine::Material>& malusLook);
};
