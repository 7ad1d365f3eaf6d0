#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Visitor;
}  // namespace engine

/// A plain loading screen: loads the game scene at once and animates dots after its label.
class Preload : public engine::GameBehaviour {
    PC_COMPONENT(Preload)
public:
    engine::Ref<engine::Text> loadingText;
    /// Dot changes per second.
    float frequency = 5.0f;
    float timer = 0.0f;
    int dotCount = 0;

    void Start() override;
    void Update() override;
    void Reflect(engine::Visitor& v);
};
