#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace engine {
class Material;
class Renderer;
class Visitor;
}  // namespace engine

/// Recolours the material slots of a renderer: slot i shows baseMaterials[i] in colors[i]. A slot
/// whose base already has the wanted colour keeps the shared base; any other gets a private copy
/// of its base in the wanted colour. Building copies is spread over frames: when asynchronously
/// is set, at most one ChangeColor in the whole scene applies per frame.
class ChangeColor : public engine::GameBehaviour {
    PC_COMPONENT(ChangeColor)
public:
    /// Two colours closer than this on each channel count as the same.
    static constexpr float kSameColorTolerance = 0.01f;

    /// The renderer to recolour; none makes every call do nothing.
    engine::Ref<engine::Renderer> renderer;
    /// Wanted colour per material slot (slots past the list keep their material).
    std::vector<engine::Color> colors;
    /// Wait for a frame in which no other ChangeColor has applied.
    bool asynchronously = true;
    /// Material per slot the colours are applied to; padded or trimmed to the renderer's slot
    /// count by SetColor (an empty entry leaves its slot alone).
    std::vector<engine::Asset<engine::Material>> baseMaterials;
    /// Set once the colours were applied in the running game.
    bool applied = false;
    /// The private copies the last SetColor made (shared with the renderer's slots).
    std::vector<engine::Asset<engine::Material>> materialsInstances;

    /// Frame number of the last asynchronous apply in the whole scene; -1 before the first.
    static inline int64_t lastApplyFrame = -1;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Writes the colours into the renderer's slots (see the class comment) and marks them applied.
    void SetColor();

    /// Applies at once unless already applied or waiting for a free frame.
    void Start() override;
    /// Applies in the first frame no other ChangeColor has taken.
    void Update() override;
};
