// Pointer position in the space of a screen-interface rect: the screen is stretched onto the
// rect's size and the origin moved to its middle.
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/geometry/mathlib/MyLib.h"

engine::Vector2 MyLib::GetLocalMousePos(const engine::RectTransform* EspaceLocal) {
    if (!EspaceLocal) {
        engine::Debug::LogOnce(engine::LogLevel::Error, "MyLib.GetLocalMousePos.null",
                               "GetLocalMousePos: no rect transform given");
        return engine::Vector2::zero;
    }
    const engine::Rect rect = EspaceLocal->rect();
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const float screenHeight = static_cast<float>(engine::Screen::height());
    return {mouse.x * rect.width / screenWidth - rect.width * 0.5f,
            mouse.y * rect.height / screenHeight - rect.height * 0.5f};
}
