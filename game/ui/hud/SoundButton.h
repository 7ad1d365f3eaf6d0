#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Visitor;
}  // namespace engine

/// The start screen's sound switch: its icon shows whether sound is on; a press flips it.
class SoundButton : public engine::GameBehaviour {
    PC_COMPONENT(SoundButton)
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Asset<engine::Sprite> spriteSoundON;
    engine::Asset<engine::Sprite> spriteSoundOFF;

    /// Flips the sound setting and shows the new state.
    void ChangeSoundsState();
    /// Shows the state.
    void Start() override;
    void Reflect(engine::Visitor& v);

private:
    void Refresh();
};
