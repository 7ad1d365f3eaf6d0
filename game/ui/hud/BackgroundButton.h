#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {
class CanvasGroup;
class Visitor;
}  // namespace engine

/// The full-screen button behind the interface. On the start screen a press asks the publisher
/// SDK's game-start gate to start the game (the katana stand then launches on the next hold); in the shop it
/// goes back to the start screen at once; on any other screen it goes back to the start screen with a fresh
/// level.
class BackgroundButton : public engine::Button {
    PC_COMPONENT(BackgroundButton)
public:
    /// The canvas group whose interactable switch lets presses through (its own, else the
    /// nearest above); taken on start.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Reflect(engine::Visitor& v);

private:
    void OnPress();
};
