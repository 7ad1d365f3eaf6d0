#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

/// One rasterised glyph: its metrics in font pixels and where its bitmap sits in the atlas.
struct Glyph {
    /// Unicode code point.
    uint32_t codepoint = 0;
    /// Bitmap size in pixels (0 × 0 for blank glyphs such as the space).
    int width = 0;
    int height = 0;
    /// Offset from the pen position to the bitmap's left edge, pixels.
    int bearingX = 0;
    /// Height of the bitmap's top edge above the baseline, pixels.
    int bearingY = 0;
    /// How far the pen moves after this glyph, pixels.
    float advance = 0.0f;
    /// Bitmap's lower-left corner in the atlas, pixels (bottom row is y = 0).
    int atlasX = 0;
    int atlasY = 0;
};

/// A font face at one pixel size, with the glyphs drawn so far packed into a single Alpha8 atlas.
/// Glyphs are rasterised the first time they are asked for; packing is by shelves. A full atlas
/// doubles in size up to kMaxAtlasSize, then starts over empty (which bumps `layoutVersion()`, as
/// growing does: text laid out before then must be laid out again).
class Font {
public:
    /// Width and height of a new atlas.
    static constexpr int kInitialAtlasSize = 256;
    /// The atlas never grows past this many pixels a side.
    static constexpr int kMaxAtlasSize = 2048;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font from `file` at `pixelSize` pixels per em; loaded once, then shared. Null (with
    /// an error logged once) when the file can't be opened as a font.
    static std::shared_ptr<Font> Get(const std::string& file, int pixelSize);
    /// The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; empty when nothing
    /// matches.
    static std::string FindFile(const std::string& pattern);
    /// The bold DejaVu Sans file (from fontconfig, else its usual Debian path); empty when absent.
    static std::string DefaultFile();
    /// The font for a fontconfig pattern (DefaultFile() when the pattern is empty or matches
    /// nothing) at `pixelSize`; null when no font file can be found.
    static std::shared_ptr<Font> Find(const std::string& pattern, int pixelSize);
    /// Forgets every loaded font, so the next Get loads it afresh (holders keep theirs).
    static void ClearCache();

    /// The file the face was read from.
    const std::string& file() const { return file_; }
    /// Pixels per em.
    int pixelSize() const { return pixelSize_; }
    /// Height of the tallest glyphs above the baseline, pixels.
    float ascender() const { return ascender_; }
    /// Depth of the lowest glyphs below the baseline, pixels (negative).
    float descender() const { return descender_; }
    /// Distance between two baselines, pixels.
    float lineHeight() const { return lineHeight_; }

    /// The glyph for a code point, rasterised into the atlas now if it wasn't yet. Null only
    /// when the glyph can't be drawn (the face has no glyph and no fallback for it).
    const Glyph* GetGlyph(uint32_t codepoint);
    /// Makes sure every code point of the list is in the atlas; when the atlas has to start over
    /// meanwhile, the whole list is added again so that all of it is present at the end.
    void RequestCharacters(const std::vector<uint32_t>& codepoints);
    /// Kerning between two code points, pixels (negative pulls them together).
    float GetKerning(uint32_t left, uint32_t right) const;
    /// Advance of a code point without rasterising it, pixels.
    float GetAdvance(uint32_t codepoint) const;

    /// The atlas texture (a new texture after growing or starting over). Apply() it before
    /// drawing when `atlasDirty()`.
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    /// True when glyphs were added since the last ApplyAtlas().
    bool atlasDirty() const { return atlasDirty_; }
    /// Applies pending glyph pixels to the atlas texture.
    void ApplyAtlas();
    /// Glyphs currently held in the atlas.
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    /// Counts the times the atlas grew or started over; atlas coordinates of earlier layouts are
    /// stale once it moves.
    uint64_t layoutVersion() const { return layoutVersion_; }

    /// Texture coordinates of the glyph's lower-left and upper-right corners in the current atlas.
    void GetUV(const Glyph& glyph, Vector2& uvMin, Vector2& uvMax) const;

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    Font(std::string file, int pixelSize, void* face);
    bool Pack(int width, int height, int& x, int& y);
    bool Grow();
    void Restart();
    const Glyph* Rasterise(uint32_t codepoint);

    std::string file_;
    int pixelSize_ = 0;
    void* face_ = nullptr;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<Shelf> shelves_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    bool atlasDirty_ = false;
    uint64_t layoutVersion_ = 0;
};

}  // namespace engine
