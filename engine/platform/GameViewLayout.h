#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// A rectangle of whole pixels, origin at the top-left corner (y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where the game view sits in the window: the largest rectangle of the game's aspect (9:16)
/// centred in the drawable area, with bars on the other sides. Maps pointer positions from
/// window coordinates into game-view pixels with the origin at the bottom-left.
struct GameViewLayout {
    /// Width over height of the game view.
    static constexpr float kAspect = 9.0f / 16.0f;

    /// Window size in screen points (what mouse events use).
    int windowWidth = 540;
    int windowHeight = 960;
    /// Drawable size in pixels (larger than the window on high-density displays).
    int drawableWidth = 540;
    int drawableHeight = 960;
    /// The game view in drawable pixels, origin top-left.
    PixelRect view{0, 0, 540, 960};

    /// The layout for a window of `windowW` × `windowH` points drawn at `drawableW` × `drawableH`
    /// pixels; sizes below 1 count as 1.
    static GameViewLayout Make(int windowW, int windowH, int drawableW, int drawableH,
                               float aspect = kAspect);

    /// A pointer at window point (x, y) (origin top-left) in game-view pixels (origin
    /// bottom-left); positions over the bars fall outside 0 … view size.
    Vector2 PointToGame(float x, float y) const;
    /// A position given as fractions 0 … 1 of the window (touch events) in game-view pixels.
    Vector2 FractionToGame(float fx, float fy) const;
    /// Bottom edge of the view counted from the drawable's bottom (a GL viewport's y).
    int viewBottom() const { return drawableHeight - view.y - view.height; }
};

}  // namespace engine
