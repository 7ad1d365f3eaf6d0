#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class TextLabel;
class Visitor;
}  // namespace engine
class Ending;
class Sliceable;
class SliceableAddSection;
class SliceableColor;
class SliceableParticles;
class SliceableSound;
struct SliceResult;

/// One box of the ending tower. The tower gives it its colour, its slice pitch and, every few
/// boxes, a multiplier written on its face; cutting a valued box sets the level's multiplier.
/// Reached by the strip's last section, the box holds the head for good and wins the level.
class EndingBox : public engine::GameBehaviour {
    PC_COMPONENT(EndingBox)
public:
    engine::Ref<Sliceable> sliceable;
    engine::Ref<SliceableColor> sliceableColor;
    engine::Ref<SliceableParticles> sliceableParticles;
    engine::Ref<SliceableSound> sliceableSound;
    engine::Ref<SliceableAddSection> sliceableAddSection;
    /// The label on the box's face ("x2"); empty on a box without a value.
    engine::Ref<engine::TextLabel> blockText;
    /// The renderer of the block (its colour and its scale).
    engine::Ref<engine::MeshRenderer> blockRenderer;

    /// The tower that owns the box; none until a tower takes it.
    Ending* ending() const;
    void ending(Ending* value);
    /// The multiplier the box sets when cut; 0 for a box without one.
    float value() const { return value_; }

    /// A value writes "x" and the value in its shortest form on the face; NaN means no value
    /// (0 and an empty face).
    void SetValue(float v);
    /// Colours the block, the cut faces and the particles of a cut.
    void SetColor(const engine::Color& c);
    /// The pitch of the box's slice sound.
    void SetPitch(float p);
    /// Local height of the box.
    void SetPosY(float h);
    /// Local scale of the block.
    void SetSize(const engine::Vector3& s);
    float GetValue() const { return value_; }
    engine::Vector3 GetSize() const;
    float GetPosY() const;
    engine::Color GetColor() const;

    /// Takes the reactions it was not given from its own object.
    void Awake() override;
    /// Listens to its sliceable.
    void Start() override;
    void OnDestroy() override;

    /// Slice done: a valued box of a tower sets the multiplier.
    void OnSlice(const SliceResult& result);
    /// Slice attempt: with the strip down to its last section (and not in rainbow mode) the box
    /// gives no section, holds the head, keeps both halves in place for good, opens a gap between
    /// them and wins the level.
    void OnSliceTry();

    void Reflect(engine::Visitor& v);

private:
    engine::Ref<Ending> ending_;
    float value_ = 0.0f;
    engine::Ref<Sliceable> subscribedTo_;
};
