#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Visitor;
}

/// The start screen's shop button: a press switches to the shop menu and opens the shop screen
/// (nothing while the shop is not initialised).
class ShopButton : public engine::Button {
    PC_COMPONENT(ShopButton)
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Reflect(engine::Visitor& v);
};
