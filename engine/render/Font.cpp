/*
 * Loads font faces through FreeType and turns their glyphs into an alpha texture atlas as they are
 * asked for. Get() shares one Font per file and pixel size, while Find() first resolves a
 * fontconfig pattern to a file. GetGlyph() serves a cached glyph or has Rasterise() draw it, which
 * finds room with Pack(), then Grow(), and finally Restart(). Grow and Restart both raise
 * layoutVersion_, because texture coordinates worked out earlier no longer hold. ApplyAtlas() must
 * run after new glyphs are added for the texture to receive them.
 */
#include "engine/render/Font.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

namespace engine {

namespace {

/// Gap left around every glyph so that bilinear sampling never reads a neighbour.
constexpr int kPadding = 1;
/// Where Debian's fonts-dejavu-core puts the bold face.
constexpr const char* kDejaVuBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The FreeType library and the faces loaded so far (the cache goes before the library).
struct FontLibrary {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;

    FontLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            // A null library makes Get() return null instead of calling FreeType.
            library = nullptr;
            Debug::LogError("Font: FreeType could not start");
        }
    }
    ~FontLibrary() {
        // Members are destroyed only after this body has run, so without the explicit clear the
        // cached fonts would release their faces after the library had already gone.
        fonts.clear();
        if (library) FT_Done_FreeType(library);
    }
};

FontLibrary& Library() {
    static FontLibrary lib;
    return lib;
}

FT_Face FaceOf(void* face) {
    return static_cast<FT_Face>(face);
}

float FromFixed(FT_Pos value) {
    // FreeType gives these values in 26.6 fixed point, 64 units to the pixel: 416 becomes 6.5.
    return static_cast<float>(value) / 64.0f;
}

std::shared_ptr<Texture2D> MakeAtlas(int width, int height) {
    auto atlas = std::make_shared<Texture2D>(width, height, TextureFormat::Alpha8);
    atlas->name = "Font Atlas";
    atlas->wrapMode = TextureWrapMode::Clamp;
    atlas->filterMode = FilterMode::Bilinear;
    return atlas;
}

}  // namespace

Font::Font(std::string file, int pixelSize, void* face)
    : file_(std::move(file)), pixelSize_(pixelSize), face_(face) {
    // The metrics are those of the face's current size, so the pixel size must be set before
    // construction, as Get() does. The Font owns the face from here on and releases it in its
    // destructor.
    const FT_Size_Metrics& m = FaceOf(face_)->size->metrics;
    ascender_ = FromFixed(m.ascender);
    descender_ = FromFixed(m.descender);
    lineHeight_ = FromFixed(m.height);
    atlas_ = MakeAtlas(kInitialAtlasSize, kInitialAtlasSize);
}

Font::~Font() {
    if (face_) FT_Done_Face(FaceOf(face_));
}

std::shared_ptr<Font> Font::Get(const std::string& file, int pixelSize) {
    FontLibrary& lib = Library();
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = lib.fonts.find(key); it != lib.fonts.end()) return it->second;
    if (!lib.library || pixelSize <= 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib.library, file.c_str(), 0, &face) != 0) {
        // Failures aren't cached, so a later call tries the file again, though the error is logged
        // once.
        Debug::LogOnce(LogLevel::Error, "Font:" + file, Fmt("Font: can't open '{}'", file));
        return nullptr;
    }
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        Debug::LogOnce(LogLevel::Error, "Font:" + file, Fmt("Font: '{}' has no {} px size", file, pixelSize));
        // No Font owns the face yet, so it has to be released here.
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(file, pixelSize, face));
    lib.fonts.emplace(key, font);
    return font;
}

std::string Font::FindFile(const std::string& pattern) {
    if (!FcInit()) return {};
    std::string result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    // FcFontMatch expects both substitutions to have been made on the pattern. It looks for the
    // closest font, so the match may be of another family than the one named.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult fcResult = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &fcResult);
    if (match) {
        FcChar8* path = nullptr;
        // The path belongs to the match pattern, so it is copied into the result before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            result = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}

std::string Font::DefaultFile() {
    // The search runs once per process, and its result is kept even when it is empty.
    static const std::string file = [] {
        std::string found = FindFile("DejaVu Sans:bold");
        std::error_code ec;
        if (!found.empty() && std::filesystem::exists(found, ec)) return found;
        if (std::filesystem::exists(kDejaVuBoldPath, ec)) return std::string(kDejaVuBoldPath);
        return std::string();
    }();
    return file;
}

std::shared_ptr<Font> Font::Find(const std::string& pattern, int pixelSize) {
    std::string file = pattern.empty() ? std::string() : FindFile(pattern);
    if (file.empty()) file = DefaultFile();
    if (file.empty()) {
        Debug::LogOnce(LogLevel::Error, "Font:none", "Font: no font file found (install fonts-dejavu-core)");
        return nullptr;
    }
    return Get(file, pixelSize);
}

const Glyph* Font::GetGlyph(uint32_t codepoint) {
    // The pointer leads into glyphs_, so it dies if a later request has to start the atlas over.
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    return Rasterise(codepoint);
}

void Font::RequestCharacters(const std::vector<uint32_t>& codepoints) {
    const uint64_t before = layoutVersion_;
    for (uint32_t c : codepoints)
        GetGlyph(c);
    // Growing keeps every glyph, so the second pass then only finds them; after a restart it draws
    // again those that were dropped.
    if (layoutVersion_ == before) return;
    // The atlas grew or started over part way: make sure the early ones are still there.
    for (uint32_t c : codepoints)
        GetGlyph(c);
}

float Font::GetKerning(uint32_t left, uint32_t right) const {
    FT_Face face = FaceOf(face_);
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{0, 0};
    const FT_UInt l = FT_Get_Char_Index(face, left);
    const FT_UInt r = FT_Get_Char_Index(face, right);
    // Index 0 is the font's missing glyph, so a pair with an unmapped character gets no kerning.
    if (!l || !r || FT_Get_Kerning(face, l, r, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return FromFixed(delta.x);
}

float Font::GetAdvance(uint32_t codepoint) const {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second.advance;
    FT_Face face = FaceOf(face_);
    // Loading without rendering measures the character and leaves the atlas and its layout
    // untouched.
    if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0) return 0.0f;
    return FromFixed(face->glyph->advance.x);
}

void Font::ApplyAtlas() {
    if (!atlasDirty_) return;
    atlas_->Apply(false);
    atlasDirty_ = false;
}

void Font::GetUV(const Glyph& glyph, Vector2& uvMin, Vector2& uvMax) const {
    // Coordinates depend on the current atlas size: a glyph at x 128 starts at 0.5 in a 256 wide
    // atlas but at 0.25 once it is 512 wide. Work them out again whenever layoutVersion_ changes.
    const float w = static_cast<float>(atlas_->width());
    const float h = static_cast<float>(atlas_->height());
    uvMin = {static_cast<float>(glyph.atlasX) / w, static_cast<float>(glyph.atlasY) / h};
    uvMax = {static_cast<float>(glyph.atlasX + glyph.width) / w,
             static_cast<float>(glyph.atlasY + glyph.height) / h};
}

bool Font::Pack(int width, int height, int& x, int& y) {
    // The padding is added on the right and top only, which is enough to separate neighbours on a
    // shelf and one shelf from the next.
    const int w = width + kPadding;
    const int h = height + kPadding;
    const int atlasW = atlas_->width();
    const int atlasH = atlas_->height();
    if (w > atlasW) return false;
    // The lowest shelf that fits the height without wasting more than half of it.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        // For a padded height of 20, shelves from 20 to 40 high qualify. Testing against the
        // current atlas width lets old shelves go on filling after the atlas widens.
        if (s.height < h || s.height > 2 * h || s.x + w > atlasW) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        // Shelves are stacked upwards without gaps, so the end of the last one is the first free
        // row.
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + h > atlasH) return false;
        shelves_.push_back({top, h, 0});
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

bool Font::Grow() {
    const int oldW = atlas_->width();
    const int oldH = atlas_->height();
    if (oldW >= kMaxAtlasSize && oldH >= kMaxAtlasSize) return false;
    // Taller first, then wider, so the atlas stays square or twice as tall as wide.
    const int newW = oldH > oldW ? oldW * 2 : oldW;
    // A 256 × 256 atlas becomes 256 × 512, then 512 × 512.
    const int newH = oldH > oldW ? oldH : oldH * 2;
    auto grown = MakeAtlas(newW, newH);
    const std::vector<uint8_t>& old = atlas_->GetRawTextureData();
    for (int y = 0; y < oldH; ++y)
        for (int x = 0; x < oldW; ++x) {
            // Texels keep their x and y, so the stored glyph positions and the shelves stay valid
            // in the larger atlas.
            const uint8_t a =
                old[static_cast<size_t>(y) * static_cast<size_t>(oldW) + static_cast<size_t>(x)];
            if (a) grown->SetPixel32(x, y, Color32{255, 255, 255, a});
        }
    atlas_ = std::move(grown);
    atlasDirty_ = true;
    ++layoutVersion_;
    return true;
}

void Font::Restart() {
    Debug::LogOnce(LogLevel::Warning, "Font:restart:" + file_,
                   Fmt("Font: the {} px atlas of '{}' is full; starting it over", pixelSize_, file_));
    // Glyphs, shelves and texture must go together, since the first two describe places in the
    // third. Any Glyph pointer handed out before this is invalid afterwards.
    glyphs_.clear();
    shelves_.clear();
    atlas_ = MakeAtlas(kInitialAtlasSize, kInitialAtlasSize);
    atlasDirty_ = true;
    ++layoutVersion_;
}

const Glyph* Font::Rasterise(uint32_t codepoint) {
    FT_Face face = FaceOf(face_);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g;
    g.codepoint = codepoint;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.advance = FromFixed(slot->advance.x);
    // A blank glyph such as a space has no bitmap; it skips packing but is still cached for its
    // advance.
    if (g.width > 0 && g.height > 0) {
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            Debug::LogOnce(LogLevel::Warning, "Font:mode:" + file_, "Font: glyph bitmap is not 8-bit grey");
            // With no size the glyph draws nothing, yet its advance still moves the text along.
            g.width = g.height = 0;
        } else {
            int x = 0, y = 0;
            // Each successful Grow() leads to another try, and the loop ends because Grow()
            // refuses at the maximum size.
            while (!Pack(g.width, g.height, x, y)) {
                if (!Grow()) {
                    Restart();
                    if (!Pack(g.width, g.height, x, y)) return nullptr;
                    break;
                }
            }
            g.atlasX = x;
            g.atlasY = y;
            // A negative pitch means the rows are stored bottom up, so for a height of 10 the top
            // row is read from index 9.
            const int pitch = bitmap.pitch;
            for (int r = 0; r < g.height; ++r) {
                // FreeType's rows run top to bottom; the atlas counts rows from the bottom.
                const unsigned char* row =
                    pitch >= 0 ? bitmap.buffer + r * pitch : bitmap.buffer + (g.height - 1 - r) * -pitch;
                for (int c = 0; c < g.width; ++c)
                    atlas_->SetPixel32(x + c, y + g.height - 1 - r, Color32{255, 255, 255, row[c]});
            }
            atlasDirty_ = true;
        }
    }
    // The glyph is stored only after packing, because a restart on the way clears glyphs_ and
    // would have taken it along.
    return &glyphs_.emplace(codepoint, g).first->second;
}

void Font::ClearCache() {
    // This drops only the cache's references: a Font held elsewhere lives on, and the next Get()
    // for its file and size loads a separate one.
    Library().fonts.clear();
}

// Loaded faces and their glyph atlases.
PC_PROCESS_STATE_RESET(Engine, "font cache", [] { Font::ClearCache(); });

}  // namespace engine
