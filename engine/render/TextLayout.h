#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

/// Where lines sit across the pivot: starting at it, centred on it, or ending at it.
enum class HorizontalAlignment { Left, Center, Right };
PC_ENUM_NAMES(HorizontalAlignment, "Left", "Center", "Right")

/// Where the block of lines sits up and down: its top at the pivot, centred on it, or its bottom.
enum class VerticalAlignment { Top, Middle, Bottom };
PC_ENUM_NAMES(VerticalAlignment, "Top", "Middle", "Bottom")

/// One piece of a tokenised string: a character, or an inline sprite from `<sprite=N>`.
struct TextToken {
    /// Code point of a character (unused for a sprite).
    uint32_t codepoint = 0;
    /// Sprite index, or -1 for a character.
    int sprite = -1;

    bool isSprite() const { return sprite >= 0; }
};

/// One quad of laid-out text, in the layout's units (x right, y up, the pivot at 0,0).
struct TextQuad {
    /// Lower-left and upper-right corners.
    Vector2 min, max;
    /// Texture coordinates at min and max: in the font atlas for a glyph, 0..1 for a sprite.
    Vector2 uvMin, uvMax;
    Color color = Color::white;
    /// True for an inline sprite, false for a glyph.
    bool sprite = false;
    /// The sprite's index in its sheet, or -1 for a glyph.
    int spriteIndex = -1;
};

/// How a string is laid out.
struct TextLayoutSettings {
    /// Size of one em in layout units.
    float fontSize = 1.0f;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    /// Lines longer than this (layout units) wrap at the last space, or mid-word when a word
    /// alone is longer; 0 or less never wraps.
    float wrapWidth = 0.0f;
    /// Colour of the glyph quads (sprites keep their own colours and take only its alpha).
    Color color = Color::white;
};

/// The quads of a laid-out string and the size of the block they fill.
struct TextLayoutResult {
    std::vector<TextQuad> quads;
    /// Width of the widest line, layout units.
    float width = 0.0f;
    /// From the first line's ascender to the last line's descender, layout units (0 for no lines).
    float height = 0.0f;
    /// Number of lines (0 for an empty string).
    int lineCount = 0;
    /// Width of each line, layout units.
    std::vector<float> lineWidths;
};

/// Lays out UTF-8 text with a Font: line breaks at '\n', optional wrapping, alignment, kerning
/// and inline sprites. A sprite (`<sprite=N>` or `<sprite index=N>`) is a square as high as the
/// font's ascender standing on the baseline; it advances by its width. Tags that don't parse are
/// laid out as the characters they are.
class TextLayout {
public:
    /// The characters and sprites of `text`; bad UTF-8 bytes become U+FFFD.
    static std::vector<TextToken> Tokenize(std::string_view text);
    /// Lays out `text`, rasterising into the font's atlas any glyph not there yet.
    static TextLayoutResult Layout(Font& font, std::string_view text, const TextLayoutSettings& settings);
};

}  // namespace engine
