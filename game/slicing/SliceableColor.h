#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Color.h"
#include "game/slicing/SliceReaction.h"

#include <memory>

namespace engine {
class Material;
class Visitor;
}  // namespace engine
struct SliceResult;

/// Colours the cut faces of its object: each object gets its own copy of the cut-face material,
/// painted on its first cut with a fixed, random or next rainbow colour.
class SliceableColor : public SliceReaction {
    PC_COMPONENT(SliceableColor)
public:
    engine::Color color{1, 1, 1, 1};
    bool random = false;
    bool rainbow = false;
    /// Hue step between successive rainbow objects, degrees.
    float rainbowIncrement = 10.0f;
    /// This object's own cut-face material (a copy made on wake).
    std::shared_ptr<engine::Material> slicedMaterial;
    /// Colour the next cut automatically (cleared after the first cut and by SetColor).
    bool autoColor = true;
    /// Next rainbow colour, shared by every object; starts red.
    static inline engine::Color rainbowColor{1, 0, 0, 1};

    void Reflect(engine::Visitor& v);
    /// Gives the sliceable its own copy of the cut-face material.
    void Awake() override;
    /// Slice done: colours the cut faces once.
    void OnSliced(const SliceResult& result);

    /// Sets `color`, paints the material with it and clears the automatic colouring.
    void SetColor(const engine::Color& value);
    /// A new material with the same shader and every property of `material`.
    static std::shared_ptr<engine::Material> CopyMaterial(const engine::Material& material);
    /// A colour of random hue, full saturation and value.
    static engine::Color GetRandomColor();
    /// The shared rainbow colour; then shifts its hue by rainbowIncrement / 360.
    engine::Color GetRainbowColor() const;

protected:
    void Subscribe(Sliceable& target) override;
};
