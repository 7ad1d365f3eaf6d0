/*
 * Answers per-frame input queries from InputState and holds no state of its own. Mouse buttons are
 * first turned into KeyCodes, so they go through the same lookups as keys, while touches come from
 * a separate list. Answers stay the same until InputState::BeginFrame or Reset runs.
 */
#include "engine/input/Input.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

// Mouse button index → its KeyCode; None when out of range (logged once).
KeyCode ButtonKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) {
        Debug::LogOnce(LogLevel::Warning, Fmt("input.button.{}", button),
                       Fmt("INPUT: no mouse button {} (0 … {})", button, kMouseButtonCount - 1));
        // None is 0, which InputState's key check rejects, so all three button queries answer
        // false.
        return KeyCode::None;
    }
    // Relies on Mouse0 … Mouse6 being consecutive: button 2 gives 323 + 2 = 325, which is Mouse2.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return InputState::WentDown(ButtonKey(button));
}

bool Input::GetMouseButton(int button) {
    return InputState::IsHeld(ButtonKey(button));
}

bool Input::GetMouseButtonUp(int button) {
    return InputState::WentUp(ButtonKey(button));
}

Vector3 Input::mousePosition() {
    return InputState::mousePosition().ToVector3();
}

int Input::touchCount() {
    return static_cast<int>(InputState::touches().size());
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& all = InputState::touches();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        Debug::LogOnce(LogLevel::Warning, "input.touch.index",
                       Fmt("INPUT: GetTouch({}) with {} touches", index, all.size()));
        return Touch{};
    }
    return all[static_cast<size_t>(index)];
}

// Refers to the live list, which the next BeginFrame edits in place; copy a touch to keep it
// longer.
const std::vector<Touch>& Input::touches() {
    return InputState::touches();
}

bool Input::GetKeyDown(KeyCode key) {
    return InputState::WentDown(key);
}

bool Input::GetKey(KeyCode key) {
    return InputState::IsHeld(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return InputState::WentUp(key);
}

bool Input::anyKey() {
    return InputState::AnyHeld();
}

bool Input::anyKeyDown() {
    return InputState::AnyWentDown();
}

}  // namespace engine
