/*
 * Keeps an icon in step with the shared sound setting, which is read afresh at each refresh and
 * not held here.
 */
#include "game/ui/hud/SoundButton.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/FeedbackSwitches.h"

PC_REGISTER_COMPONENT(SoundButton)
PC_REGISTER_METHOD(SoundButton, "ChangeSoundsState", &SoundButton::ChangeSoundsState)

void SoundButton::Reflect(engine::Visitor& v) {
    v.Field("imageIcon", imageIcon);
    v.Field("spriteSoundON", spriteSoundON);
    v.Field("spriteSoundOFF", spriteSoundOFF);
}

void SoundButton::Start() {
    Refresh();
}

void SoundButton::ChangeSoundsState() {
    // Changed before the refresh, which reads the setting back to choose the sprite.
    hud::SetSoundOn(!hud::SoundOn());
    Refresh();
}

void SoundButton::Refresh() {
    if (engine::Image* icon = imageIcon.get()) icon->sprite(hud::SoundOn() ? spriteSoundON : spriteSoundOFF);
}
