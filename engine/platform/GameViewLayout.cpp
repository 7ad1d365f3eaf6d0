/*
 * Fits the game view into the drawable area and maps pointer positions into it. Make computes the
 * rectangle once per window size; both mapping functions then scale their input to drawable
 * pixels, subtract the view's left edge and measure y up from its bottom edge.
 */
#include "engine/platform/GameViewLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

GameViewLayout GameViewLayout::Make(int windowW, int windowH, int drawableW, int drawableH, float aspect) {
    GameViewLayout l;
    l.windowWidth = std::max(1, windowW);
    l.windowHeight = std::max(1, windowH);
    l.drawableWidth = std::max(1, drawableW);
    l.drawableHeight = std::max(1, drawableH);
    const float dw = static_cast<float>(l.drawableWidth);
    const float dh = static_cast<float>(l.drawableHeight);
    if (dw / dh > aspect) {
        // Wider than the game: bars left and right.
        l.view.height = l.drawableHeight;
        // A 1920 × 1080 drawable at 9:16 gives 1080 × 0.5625 = 607.5, rounded to 608, and then x =
        // (1920 - 608) / 2 = 656. The clamp keeps at least one pixel and stays within the
        // drawable.
        l.view.width = std::clamp(static_cast<int>(std::lround(dh * aspect)), 1, l.drawableWidth);
    } else {
        // Taller than the game: bars top and bottom.
        l.view.width = l.drawableWidth;
        l.view.height = std::clamp(static_cast<int>(std::lround(dw / aspect)), 1, l.drawableHeight);
    }
    l.view.x = (l.drawableWidth - l.view.width) / 2;
    l.view.y = (l.drawableHeight - l.view.height) / 2;
    return l;
}

Vector2 GameViewLayout::PointToGame(float x, float y) const {
    const float px = x * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float py = y * static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    return {px - static_cast<float>(view.x), static_cast<float>(view.y + view.height) - py};
}

Vector2 GameViewLayout::FractionToGame(float fx, float fy) const {
    const float px = fx * static_cast<float>(drawableWidth);
    const float py = fy * static_cast<float>(drawableHeight);
    return {px - static_cast<float>(view.x), static_cast<float>(view.y + view.height) - py};
}

}  // namespace engine
