#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"

namespace engine {
class RectTransform;
class Visitor;
}  // namespace engine

/// The pressed look of the game's raised buttons: the button's shadow is the first child of
/// the button's parent; held, the button sinks 60 % of the way onto it, released it comes back.
class MyButtonUI : public engine::Button {
    PC_COMPONENT(MyButtonUI)
public:
    /// Share of the rest offset kept while pressed.
    static constexpr float kPressedOffset = 0.4f;

    /// The shadow under the button (first child of its parent); taken on wake.
    engine::Ref<engine::RectTransform> shadow;
    /// Button position minus shadow position at rest (canvas units); taken on wake.
    engine::Vector3 initOffsetPosition;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Reflect(engine::Visitor& v);

private:
    void PlaceAt(float share);
};
