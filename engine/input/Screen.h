#pragma once

namespace engine {

/// Size of the game view (the letterboxed rectangle the game draws into) in pixels, and the
/// display's density. The platform sets it; headless runs use 540 × 960 unless told otherwise.
class Screen {
public:
    /// Width of the game view, pixels.
    static int width();
    /// Height of the game view, pixels.
    static int height();
    /// Dots per inch of the display (96 when the display does not say, and headless).
    static float dpi();

    /// Sets the game view's size; sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    /// Sets the display density; values that are not positive become 96.
    static void SetDpi(float dpi);
    /// Back to 540 × 960 at 96 dpi.
    static void Reset();

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 96.0f;
};

}  // namespace engine
