#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Visitor;
}  // namespace engine

/// The start screen's vibration switch: its icon shows whether haptics are on; a press flips
/// them.
class HapticButton : public engine::GameBehaviour {
    PC_COMPONENT(HapticButton)
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Asset<engine::Sprite> spriteHapticON;
    engine::Asset<engine::Sprite> spriteHapticOFF;

    /// Flips the haptics setting and shows the new state.
    void ChangeHapticState();
    /// Shows the state.
    void Start() override;
    void Reflect(engine::Visitor& v);

private:
    void Refresh();
};
