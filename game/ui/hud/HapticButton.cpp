/*
 * Flips the haptics setting on a press and draws the icon that matches it.
 */
#include "game/ui/hud/HapticButton.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/FeedbackSwitches.h"

PC_REGISTER_COMPONENT(HapticButton)
PC_REGISTER_METHOD(HapticButton, "ChangeHapticState", &HapticButton::ChangeHapticState)

void HapticButton::Reflect(engine::Visitor& v) {
    v.Field("imageIcon", imageIcon);
    v.Field("spriteHapticON", spriteHapticON);
    v.Field("spriteHapticOFF", spriteHapticOFF);
}

void HapticButton::Start() {
    Refresh();
}

void HapticButton::ChangeHapticState() {
    hud::SetHapticOn(!hud::HapticOn());
    Refresh();
}

// The state is read back instead of being passed in, so the icon follows the setting actually in
// force. Without an icon the setting still changes.
void HapticButton::Refresh() {
    if (engine::Image* icon = imageIcon.get())
        icon->sprite(hud::HapticOn() ? spriteHapticON : spriteHapticOFF);
}
