#pragma once

#include "tools/icons/IconImage.h"

#include "engine/math/Vector2.h"

#include <functional>
#include <string>
#include <vector>

namespace icons {

/// Nine-slice borders of a sprite in pixels: the edges that keep their size when it stretches.
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

/// One sprite of the interface sheet: its name in the atlas, its size in pixels, how it
/// stretches and pivots, and how it is drawn.
struct IconSprite {
    std::string name;
    int width = 128;
    int height = 128;
    SpriteBorder border;
    /// Normalised in the sprite, (0, 0) bottom-left.
    engine::Vector2 pivot{0.5f, 0.5f};
    std::function<void(IconImage&)> draw;
};

/// Stroke width of every line icon, in design units (pixels of a 128-pixel cell).
inline constexpr float kStroke = 14.0f;

/// The white line and solid icons, tinted by the images that show them.
std::vector<IconSprite> GlyphIcons();
/// The coloured icons (coin, score star, key), the shop placeholders and the stretchable
/// panel, button, bar and soft shapes.
std::vector<IconSprite> PictureIcons();
/// Every sprite of the game's interface sheet, in sheet order.
std::vector<IconSprite> GameIcons();

}  // namespace icons
