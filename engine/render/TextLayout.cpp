/*
 * Turns UTF-8 text into quads in three steps. Tokenize splits the string into characters and
 * sprite tags, Layout then places the tokens on lines in unscaled font pixels, and a last pass
 * aligns each line and scales it into layout units. Placing needs glyph advances, so the
 * characters are requested from the font before the first line is built. Lines hold indices into
 * the token list, which therefore has to stay unchanged until the quads are done.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
/// Longest sprite index a tag may hold, in digits.
constexpr size_t kMaxSpriteDigits = 6;

/// Decodes one UTF-8 sequence at `i`, moving `i` past it; bad bytes give U+FFFD one at a time.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    // The cast to unsigned keeps bytes of 0x80 and up from turning negative where char is signed.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the sequence length, its own payload bits and the smallest code point
    // that needs that length. For E2 82 AC, cp starts at 0x2, becomes 0x82 after the second byte
    // and 0x20AC after the third.
    int length = 0;
    uint32_t cp = 0;
    uint32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        // Stray continuation bytes (0x80 to 0xBF) and lead bytes from 0xF8 up land here.
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the string must be caught before the loop below reads its
    // bytes.
    if (i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so a valid character right after a broken sequence
            // is still decoded.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and UTF-16 surrogates. C0 80, for
    // example, decodes to 0, which is below the two-byte minimum of 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(length);
    return cp;
}

/// Reads a sprite tag starting at the '<' at `i`; on success moves `i` past the '>'.
bool ParseSpriteTag(std::string_view s, size_t& i, int& index) {
    // All parsing works on a copy of the position; `i` and `index` change only on success, so the
    // caller can reread the '<' as plain text.
    std::string_view rest = s.substr(i);
    size_t p = 0;
    if (rest.starts_with("<sprite=")) {
        p = 8;
    } else if (rest.starts_with("<sprite index=")) {
        p = 14;
    } else {
        return false;
    }
    const size_t digitsStart = p;
    int value = 0;
    // The digit limit keeps `value` at 999999 or less, well inside an int. A seventh digit stops
    // the loop and then fails the '>' test, so the whole tag is refused.
    while (p < rest.size() && rest[p] >= '0' && rest[p] <= '9' && p - digitsStart < kMaxSpriteDigits) {
        value = value * 10 + (rest[p] - '0');
        ++p;
    }
    if (p == digitsStart || p >= rest.size() || rest[p] != '>') return false;
    index = value;
    // For "<sprite=12>", p ends at 10 on the '>', and `i` moves on by 11.
    i += p + 1;
    return true;
}

// One placed token of a line. Positions ignore alignment and scale, which are applied when the
// quads are built.
struct Item {
    size_t token = 0;
    /// Pen position where the item starts, font pixels.
    float x = 0.0f;
    float advance = 0.0f;
    // Set for space and tab: a line may break here, and such items don't count towards the width
    // at its end.
    bool space = false;
};

using Line = std::vector<Item>;

/// Where the line's last visible item ends (trailing spaces don't count), font pixels.
float LineWidth(const Line& line) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        if (!it->space) return it->x + it->advance;
    // An empty line, or one holding only spaces, has no width.
    return 0.0f;
}

}  // namespace

std::vector<TextToken> TextLayout::Tokenize(std::string_view text) {
    std::vector<TextToken> tokens;
    // Each token consumes at least one byte, so this is an upper bound.
    tokens.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        int sprite = -1;
        if (text[i] == '<' && ParseSpriteTag(text, i, sprite)) {
            tokens.push_back({0, sprite});
            continue;
        }
        tokens.push_back({DecodeUtf8(text, i), -1});
    }
    return tokens;
}

TextLayoutResult TextLayout::Layout(Font& font, std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutResult result;
    const std::vector<TextToken> tokens = Tokenize(text);
    if (tokens.empty()) return result;

    // Newlines are left out because they only start a line and never need a glyph.
    std::vector<uint32_t> characters;
    for (const TextToken& t : tokens)
        if (!t.isSprite() && t.codepoint != '\n') characters.push_back(t.codepoint);
    font.RequestCharacters(characters);

    const float scale = settings.fontSize / static_cast<float>(font.pixelSize());
    // Wrapping is tested in font pixels, so the limit is scaled back once: with fontSize 2 and
    // pixelSize 64, a wrapWidth of 10 becomes 320. Zero turns wrapping off.
    const float wrapPixels = settings.wrapWidth > 0.0f && scale > 0.0f ? settings.wrapWidth / scale : 0.0f;
    const float spriteSize = font.ascender();

    std::vector<Line> lines(1);
    float pen = 0.0f;
    uint32_t previous = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const TextToken& t = tokens[k];
        if (!t.isSprite() && t.codepoint == '\n') {
            // A trailing newline leaves an empty last line, which still counts in lineCount and
            // height.
            lines.emplace_back();
            pen = 0.0f;
            previous = 0;
            continue;
        }
        Item item;
        item.token = k;
        if (t.isSprite()) {
            item.advance = spriteSize;
        } else {
            const Glyph* g = font.GetGlyph(t.codepoint);
            item.advance = g ? g->advance : 0.0f;
            item.space = t.codepoint == ' ' || t.codepoint == '\t';
        }
        // `previous` is 0 at the start of the text, after a newline and after a sprite, so no
        // kerning is applied across those.
        float kern = (!t.isSprite() && previous) ? font.GetKerning(previous, t.codepoint) : 0.0f;
        Line& line = lines.back();
        // A line without visible items never breaks, so an item wider than the limit is still
        // placed instead of being pushed down again.
        const bool hasVisible = std::any_of(line.begin(), line.end(), [](const Item& i) { return !i.space; });
        if (wrapPixels > 0.0f && !item.space && hasVisible && pen + kern + item.advance > wrapPixels) {
            // Break at the last space of the line, or before this item when there is none.
            size_t space = line.size();
            for (size_t s = line.size(); s-- > 0;)
                if (line[s].space) {
                    space = s;
                    break;
                }
            Line moved;
            if (space < line.size()) {
                // The break space itself is dropped and the items after it move down. With a limit
                // of 50 and advances of 10, the third b of "aa bbb" would end at 60: the two
                // earlier b's move from 30 and 40 to 0 and 10, and the pen goes from 50 to 20.
                moved.assign(line.begin() + static_cast<std::ptrdiff_t>(space) + 1, line.end());
                line.resize(space);
            }
            const float shift = moved.empty() ? pen + kern : moved.front().x;
            for (Item& m : moved)
                m.x -= shift;
            pen -= shift;
            if (moved.empty()) {
                // Nothing moved down, so this item opens the new line and must not be kerned
                // against a character on the line above.
                pen = 0.0f;
                kern = 0.0f;
            }
            // This may reallocate `lines` and leave `line` dangling, so the item is added below
            // through lines.back().
            lines.push_back(std::move(moved));
        }
        item.x = pen + kern;
        pen = item.x + item.advance;
        previous = t.isSprite() ? 0 : t.codepoint;
        lines.back().push_back(item);
    }

    const int lineCount = static_cast<int>(lines.size());
    const float blockHeight =
        font.ascender() - font.descender() + static_cast<float>(lineCount - 1) * font.lineHeight();
    // `top` is the height of the block's upper edge above the pivot. With ascender 48, descender
    // -16, line height 70 and two lines, the block is 134 high; Middle puts top at 67 and the
    // baselines at 19 and -51.
    float top = 0.0f;
    if (settings.vertical == VerticalAlignment::Middle) top = blockHeight * 0.5f;
    if (settings.vertical == VerticalAlignment::Bottom) top = blockHeight;

    const Color spriteColor{1.0f, 1.0f, 1.0f, settings.color.a};
    result.lineCount = lineCount;
    result.height = blockHeight * scale;
    for (int li = 0; li < lineCount; ++li) {
        const Line& line = lines[static_cast<size_t>(li)];
        const float width = LineWidth(line);
        result.lineWidths.push_back(width * scale);
        result.width = std::max(result.width, width * scale);
        float left = 0.0f;
        if (settings.horizontal == HorizontalAlignment::Center) left = -width * 0.5f;
        if (settings.horizontal == HorizontalAlignment::Right) left = -width;
        const float baseline = top - font.ascender() - static_cast<float>(li) * font.lineHeight();
        for (const Item& item : line) {
            const TextToken& t = tokens[item.token];
            TextQuad q;
            if (t.isSprite()) {
                const float x = left + item.x;
                q.min = {x * scale, baseline * scale};
                q.max = {(x + spriteSize) * scale, (baseline + spriteSize) * scale};
                q.uvMin = {0.0f, 0.0f};
                q.uvMax = {1.0f, 1.0f};
                q.color = spriteColor;
                q.sprite = true;
                q.spriteIndex = t.sprite;
            } else {
                const Glyph* g = font.GetGlyph(t.codepoint);
                // Glyphs with no bitmap draw nothing, but their advance has already moved the
                // items after them.
                if (!g || g->width == 0 || g->height == 0) continue;
                const float x = left + item.x + static_cast<float>(g->bearingX);
                const float y = baseline + static_cast<float>(g->bearingY);
                // bearingY locates the bitmap's top edge relative to the baseline, so the lower
                // edge is found by subtracting the height.
                q.min = {x * scale, (y - static_cast<float>(g->height)) * scale};
                q.max = {(x + static_cast<float>(g->width)) * scale, y * scale};
                font.GetUV(*g, q.uvMin, q.uvMax);
                q.color = settings.color;
            }
            result.quads.push_back(q);
        }
    }
    return result;
}

}  // namespace engine
