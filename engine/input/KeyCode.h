#pragma once

namespace engine {

/// A key of the keyboard or a mouse button, named by what is printed on it (the layout's
/// meaning, not the physical position). Letters and digits keep their ASCII values; the mouse
/// buttons come last so Input::GetKey(KeyCode::Mouse0) reads the left button.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    /// Left mouse button.
    Mouse0 = 323,
    /// Right mouse button.
    Mouse1,
    /// Middle mouse button.
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
};

/// One past the largest KeyCode value (size of per-key tables).
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;
/// Number of mouse buttons Input knows (Mouse0 … Mouse6).
inline constexpr int kMouseButtonCount =
    static_cast<int>(KeyCode::Mouse6) - static_cast<int>(KeyCode::Mouse0) + 1;

}  // namespace engine
