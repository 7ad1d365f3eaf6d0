// Text layout against the font's own metrics: the expected advances and kerning are read from
// FreeType here, independently of the engine's font class.

#include "support/engine/TestScene.h"
#include "tests/engine/render/RenderTestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks text from font metrics to drawn label. The layout tests work at this pixel size and use
// it as the font size too, so layout units equal pixels and can be compared with values read
// straight from FreeType. The atlas tests ask for other sizes, because fonts are shared by file
// and size and need an atlas untouched by other tests. The label tests then run the component
// through engine frames to see when it rebuilds and what it submits. Tests that need the font are
// skipped where it isn't installed.
constexpr int kPixels = 64;

/// The bold DejaVu face opened straight through FreeType, for expected metrics.
class ReferenceFace {
public:
    // Any failure leaves face_ null, so ok() must be checked before a metric is read. The width of
    // 0 passed to FreeType means the same as the height.
    explicit ReferenceFace(const std::string& file) {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
        if (face_) FT_Set_Pixel_Sizes(face_, 0, kPixels);
    }
    // The face goes first: closing the library also destroys its faces, and the face's handle
    // would then be dead.
    ~ReferenceFace() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return face_ != nullptr; }
    float Advance(char c) const {
        // The face has a single glyph slot that each load overwrites, so the advance is read at
        // once. FreeType gives it in 1/64 pixel, hence the division.
        FT_Load_Char(face_, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
        return static_cast<float>(face_->glyph->advance.x) / 64.0f;
    }
    float Kerning(char a, char b) const {
        FT_Vector d{0, 0};
        // Kerning is stored per pair of glyph indices, so both characters are mapped first. A pair
        // without kerning leaves x at 0.
        FT_Get_Kerning(face_, FT_Get_Char_Index(face_, static_cast<FT_ULong>(a)),
                       FT_Get_Char_Index(face_, static_cast<FT_ULong>(b)), FT_KERNING_DEFAULT, &d);
        return static_cast<float>(d.x) / 64.0f;
    }
    float Ascender() const { return static_cast<float>(face_->size->metrics.ascender) / 64.0f; }
    float LineHeight() const { return static_cast<float>(face_->size->metrics.height) / 64.0f; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

class TextLayoutTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so tests may use font and ref without
    // checking them.
    void SetUp() override {
        file = Font::DefaultFile();
        if (file.empty()) GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
        font = Font::Get(file, kPixels);
        ref = std::make_unique<ReferenceFace>(file);
        ASSERT_TRUE(font);
        ASSERT_TRUE(ref->ok());
    }

    /// Layout at one em per 64 units, so that layout units equal font pixels.
    TextLayoutResult Lay(std::string_view text, HorizontalAlignment h = HorizontalAlignment::Left,
                         VerticalAlignment v = VerticalAlignment::Top, float wrap = 0.0f) {
        TextLayoutSettings s;
        s.fontSize = static_cast<float>(kPixels);
        s.horizontal = h;
        s.vertical = v;
        // Zero, the default, turns wrapping off.
        s.wrapWidth = wrap;
        return TextLayout::Layout(*font, text, s);
    }

    std::string file;
    std::shared_ptr<Font> font;
    std::unique_ptr<ReferenceFace> ref;
};

TEST_F(TextLayoutTest, FontMetricsMatchFreeType) {
    EXPECT_FLOAT_EQ(font->ascender(), ref->Ascender());
    EXPECT_FLOAT_EQ(font->lineHeight(), ref->LineHeight());
    // The descender is negative, measured upwards from the baseline, so a line's height is
    // ascender minus descender.
    EXPECT_LT(font->descender(), 0.0f);
    EXPECT_FLOAT_EQ(font->GetKerning('A', 'V'), ref->Kerning('A', 'V'));
    EXPECT_LT(font->GetKerning('A', 'V'), 0.0f);
    // Get returns the same shared object for the same file and size, so all its users add glyphs
    // to one atlas.
    EXPECT_EQ(Font::Get(file, kPixels), font) << "one face per file and size";
}

TEST_F(TextLayoutTest, WidthsFollowAdvancesAndKerning) {
    const float a = ref->Advance('A'), v = ref->Advance('V');
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"A", a},
        {"AV", a + v + ref->Kerning('A', 'V')},
        {"A A", 2 * a + ref->Advance(' ')},
        {"A ", a},  // a trailing space doesn't widen the line
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay(c.text);
        EXPECT_NEAR(r.width, c.width, 1e-4f) << c.text;
    }
    // Makes sure the pair really has kerning. With a kerning of zero the second case above would
    // also pass for a layout that ignores it.
    EXPECT_LT(Lay("AV").width, a + v) << "kerning pulls A and V together";

    // Scaling: one world unit per em makes widths pixel widths / 64.
    TextLayoutSettings unit;
    unit.fontSize = 1.0f;
    // At one unit per em, an advance of a pixels on a 64 pixel face becomes a / 64 units.
    EXPECT_NEAR(TextLayout::Layout(*font, "A", unit).width, a / kPixels, 1e-6f);
}

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesTheLineAroundThePivot) {
    // The width is the pen's travel, not the extent of the ink, so centring moves the line by half
    // of it and right alignment by all of it.
    const float w = Lay("Hello").width;
    struct Case {
        HorizontalAlignment align;
        float left;
    };
    for (const Case& c : {Case{HorizontalAlignment::Left, 0.0f}, Case{HorizontalAlignment::Center, -w / 2},
                          Case{HorizontalAlignment::Right, -w}}) {
        const TextLayoutResult r = Lay("Hello", c.align);
        ASSERT_EQ(r.quads.size(), 5u);
        // The first glyph starts at the line's left edge plus its bearing.
        const Glyph* h = font->GetGlyph('H');
        EXPECT_NEAR(r.quads.front().min.x, c.left + static_cast<float>(h->bearingX), 1e-3f)
            << static_cast<int>(c.align);
    }
    // Centred: the pen's span is symmetric about x = 0.
    const TextLayoutResult centred = Lay("Hello", HorizontalAlignment::Center);
    const Glyph* o = font->GetGlyph('o');
    // Works back from the last quad: its left edge minus the bearing is where the pen stood before
    // the o, and adding the advance gives the end of the line.
    const float penEnd = centred.quads.back().min.x - static_cast<float>(o->bearingX) + o->advance;
    EXPECT_NEAR(penEnd, w / 2, 1e-3f);
}

TEST_F(TextLayoutTest, LinesStackByTheLineHeight) {
    const TextLayoutResult r = Lay("A\nA");
    ASSERT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.quads.size(), 2u);
    // Both lines hold the same glyph, so its shape cancels out and only the step between baselines
    // remains. Y points up, so the first line has the larger value.
    EXPECT_NEAR(r.quads[0].min.y - r.quads[1].min.y, ref->LineHeight(), 1e-3f);
    EXPECT_FLOAT_EQ(r.quads[0].min.x, r.quads[1].min.x);
    // The first line counts from ascender to descender, and each further line adds one line
    // height.
    EXPECT_NEAR(r.height, font->ascender() - font->descender() + font->lineHeight(), 1e-3f);

    // Vertical alignment moves the block: top at 0, centred on 0, bottom at 0.
    const float top = Lay("A\nA", HorizontalAlignment::Left, VerticalAlignment::Top).quads[0].max.y;
    const float mid = Lay("A\nA", HorizontalAlignment::Left, VerticalAlignment::Middle).quads[0].max.y;
    const float bottom = Lay("A\nA", HorizontalAlignment::Left, VerticalAlignment::Bottom).quads[0].max.y;
    // Compares the same corner of the same glyph under each alignment, so the difference is purely
    // how far the block moved: half its height, then all of it.
    EXPECT_NEAR(mid - top, r.height / 2, 1e-3f);
    EXPECT_NEAR(bottom - top, r.height, 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceOrMidWord) {
    const float wordAA = Lay("AA").width;
    // Room for "AA" but not "AA AA": the second word goes down, and the space is dropped.
    TextLayoutResult r = Lay("AA AA", HorizontalAlignment::Left, VerticalAlignment::Top, wordAA + 1.0f);
    ASSERT_EQ(r.lineCount, 2);
    EXPECT_NEAR(r.lineWidths[0], wordAA, 1e-3f);
    EXPECT_NEAR(r.lineWidths[1], wordAA, 1e-3f);
    // Spaces make no quad, so index 2 is the first letter of the second word. It must start at the
    // same x as the first line.
    EXPECT_FLOAT_EQ(r.quads[0].min.x, r.quads[2].min.x);
    // A word longer than the width breaks between characters.
    r = Lay("AAAA", HorizontalAlignment::Left, VerticalAlignment::Top, wordAA + 1.0f);
    // There is no space to break at, so the line breaks after the two letters that fit, giving AA
    // twice.
    EXPECT_EQ(r.lineCount, 2);
    // No wrap width: one line.
    EXPECT_EQ(Lay("AA AA AA AA").lineCount, 1);
}

TEST_F(TextLayoutTest, SpriteTagsInsertAscenderHighSquares) {
    const float a = ref->Advance('A');
    // The short and the long spelling of the tag must give the same result.
    for (const char* text : {"A<sprite=2>A", "A<sprite index=2>A"}) {
        const TextLayoutResult r = Lay(text);
        ASSERT_EQ(r.quads.size(), 3u) << text;
        const TextQuad& s = r.quads[1];
        EXPECT_TRUE(s.sprite);
        EXPECT_EQ(s.spriteIndex, 2);
        EXPECT_FALSE(r.quads[0].sprite);
        EXPECT_EQ(r.quads[0].spriteIndex, -1);
        EXPECT_NEAR(s.max.y - s.min.y, font->ascender(), 1e-3f);
        EXPECT_NEAR(s.max.x - s.min.x, font->ascender(), 1e-3f);
        // With top alignment the first baseline lies one ascender below 0, so the square fills the
        // line from there up to y = 0.
        EXPECT_NEAR(s.min.y, -font->ascender(), 1e-3f) << "stands on the first baseline";
        EXPECT_NEAR(s.min.x, a, 1e-3f);
        // The square advances the pen by its own side, between the two letters.
        EXPECT_NEAR(r.width, 2 * a + font->ascender(), 1e-3f);
    }
}

TEST_F(TextLayoutTest, MalformedTagsStayLiteral) {
    struct Case {
        const char* text;
        size_t glyphs;  // characters that draw (all but spaces)
    };
    const Case cases[] = {
        {"<sprite=x>", 10}, {"<sprite=>", 9}, {"<sprite=2", 9}, {"<sprite index=>", 14}, {"<b>", 3},
    };
    for (const Case& c : cases) {
        const std::vector<TextToken> tokens = TextLayout::Tokenize(c.text);
        // The texts are plain ASCII, so one token per character equals the string's length. A tag
        // taken for a sprite would shrink the count.
        EXPECT_EQ(tokens.size(), std::string(c.text).size()) << c.text;
        for (const TextToken& t : tokens)
            EXPECT_FALSE(t.isSprite()) << c.text;
        const TextLayoutResult r = Lay(c.text);
        size_t visible = 0;
        for (const TextQuad& q : r.quads) {
            EXPECT_FALSE(q.sprite);
            ++visible;
        }
        // Spaces become tokens but not quads: "<sprite index=>" has 15 characters and draws 14.
        EXPECT_EQ(visible, c.glyphs) << c.text;
    }
    const std::vector<TextToken> tokens = TextLayout::Tokenize("<sprite=x>");
    EXPECT_EQ(tokens[0].codepoint, static_cast<uint32_t>('<'));
    EXPECT_EQ(tokens[8].codepoint, static_cast<uint32_t>('x'));
}

TEST_F(TextLayoutTest, Utf8DecodesAndBadBytesBecomeReplacements) {
    // Six bytes give three characters: a two-byte sequence, a three-byte one, and 0xFF, which
    // can't occur in UTF-8. The bad byte yields one U+FFFD instead of being dropped or ending the
    // text.
    const std::vector<TextToken> tokens = TextLayout::Tokenize("\xC3\xA9\xE2\x82\xAC\xFF");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].codepoint, 0xE9u);
    EXPECT_EQ(tokens[1].codepoint, 0x20ACu);
    EXPECT_EQ(tokens[2].codepoint, 0xFFFDu);
}

TEST_F(TextLayoutTest, EmptyTextGivesNothing) {
    const TextLayoutResult r = Lay("");
    EXPECT_TRUE(r.quads.empty());
    // Empty text has no lines at all, not one empty line, so its height is zero as well.
    EXPECT_EQ(r.lineCount, 0);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(r.height, 0.0f);
    EXPECT_TRUE(Lay("   ").quads.empty()) << "spaces advance but draw nothing";
}

TEST(FontAtlasTest, GlyphsAreRasterisedOncePerCharacter) {
    const std::string file = Font::DefaultFile();
    if (file.empty()) GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
    // A size no other test uses, so that the atlas starts empty.
    std::shared_ptr<Font> font = Font::Get(file, 37);
    ASSERT_TRUE(font);
    ASSERT_EQ(font->glyphCount(), 0);
    // Laying out text is what puts glyphs into the atlas: three times the same letter adds one
    // glyph, and "ab" then adds only the b.
    TextLayout::Layout(*font, "aaa", {});
    EXPECT_EQ(font->glyphCount(), 1);
    TextLayout::Layout(*font, "ab", {});
    EXPECT_EQ(font->glyphCount(), 2);

    // The atlas holds the glyph's coverage where its texture coordinates point.
    const Glyph* a = font->GetGlyph('a');
    ASSERT_GT(a->width, 0);
    const Texture2D& atlas = *font->atlas();
    // Counts the clearly covered pixels inside the glyph's rectangle. More than a quarter must be
    // filled, which a rectangle pointing at an empty part of the atlas would fail.
    int covered = 0;
    for (int y = a->atlasY; y < a->atlasY + a->height; ++y)
        for (int x = a->atlasX; x < a->atlasX + a->width; ++x)
            covered += atlas.GetPixel32(x, y).a > 128 ? 1 : 0;
    EXPECT_GT(covered, a->width * a->height / 4);
    EXPECT_TRUE(font->atlasDirty());
    // New glyphs stay pending until this call, which clears the flag and leaves the texture with a
    // version above 0.
    font->ApplyAtlas();
    EXPECT_FALSE(font->atlasDirty());
    EXPECT_GT(font->atlas()->version(), 0u);
}

TEST(FontAtlasTest, AFullAtlasGrowsAndKeepsEveryGlyph) {
    const std::string file = Font::DefaultFile();
    if (file.empty()) GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
    std::shared_ptr<Font> font = Font::Get(file, 90);
    ASSERT_TRUE(font);
    std::vector<uint32_t> all;
    // The printable ASCII characters without the space, 33 to 126, which makes 94.
    for (uint32_t c = 33; c < 127; ++c)
        all.push_back(c);
    // The version rises when the atlas is laid out anew, so texture coordinates taken under an
    // older version may no longer be right.
    const uint64_t before = font->layoutVersion();
    font->RequestCharacters(all);
    EXPECT_GT(font->layoutVersion(), before) << "94 glyphs at 90 px don't fit 256 x 256";
    EXPECT_GT(font->atlas()->width() * font->atlas()->height(),
              Font::kInitialAtlasSize * Font::kInitialAtlasSize);
    EXPECT_EQ(font->glyphCount(), 94);
    // No two glyphs overlap in the grown atlas.
    std::vector<const Glyph*> glyphs;
    for (uint32_t c : all)
        glyphs.push_back(font->GetGlyph(c));
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            const Glyph& p = *glyphs[i];
            const Glyph& q = *glyphs[j];
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges are allowed, as the end is exclusive.
            const bool apart = p.atlasX + p.width <= q.atlasX || q.atlasX + q.width <= p.atlasX ||
                               p.atlasY + p.height <= q.atlasY || q.atlasY + q.height <= p.atlasY;
            EXPECT_TRUE(apart || p.width == 0 || q.width == 0) << p.codepoint << " vs " << q.codepoint;
        }
}

// Runs labels in a real scene. Each test reads rebuildCount() or the last draw list to tell cached
// work from new work.
class TextLabelTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        if (Font::DefaultFile().empty())
            GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
    }
    // The object belongs to the scene, so the returned pointer is only borrowed.
    TextLabel* MakeLabel(const std::string& text, const Vector3& position = Vector3::zero) {
        GameObject* go = GameObject::Create("Label");
        go->transform()->position(position);
        TextLabel* label = go->AddComponent<TextLabel>();
        label->text(text);
        return label;
    }

    RenderSystem& render = *scene.render();
};

TEST_F(TextLabelTest, RebuildsOnlyWhenTextOrSettingsChange) {
    TextLabel* label = MakeLabel("Gate");
    const float width = label->preferredWidth();
    EXPECT_GT(width, 0.0f);
    // Taken after the first width query, which needs a finished layout, so the first build is
    // already included.
    const int built = label->rebuildCount();
    label->mesh();
    label->text("Gate");
    // The label already has size 1, so this assignment changes nothing and must not mark the mesh
    // for a rebuild.
    label->fontSize(1.0f);
    EXPECT_EQ(label->rebuildCount(), built) << "same values don't rebuild";
    label->fontSize(2.0f);
    EXPECT_NEAR(label->preferredWidth(), 2 * width, 1e-4f);
    // The setter alone doesn't show whether work was done; after the width query exactly one more
    // build has happened.
    EXPECT_EQ(label->rebuildCount(), built + 1);
    label->text("Gates");
    EXPECT_GT(label->preferredWidth(), 2 * width);
    EXPECT_EQ(label->rebuildCount(), built + 2);
    // Five letters with a quad of four vertices each.
    EXPECT_EQ(label->mesh().vertexCount(), 5 * 4);
    EXPECT_GT(label->preferredHeight(), 0.0f);
}

TEST_F(TextLabelTest, DrawsInTheTransparentQueueWithTheAtlas) {
    render_test::MakeCamera({0, 0, -10});
    TextLabel* label = MakeLabel("x2", {0, 0, 0});
    label->sortingOrder(5);
    Tick();
    const std::vector<DrawRecord>& draws = render.lastDrawList();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].renderer.get(), label);
    EXPECT_EQ(draws[0].shader, ShaderKind::Text);
    // The sorting order is added to the queue number, so labels with a higher order draw later
    // among the transparent things.
    EXPECT_EQ(draws[0].queue, Material::kTransparentQueue + 5);
    EXPECT_EQ(label->fontMaterial().GetTexture(), label->fontAsset()->atlas());
    EXPECT_FALSE(label->fontAsset()->atlasDirty()) << "drawing applies the new glyphs";
    const int built = label->rebuildCount();
    // A second frame with nothing changed must reuse the mesh built for the first.
    Tick();
    EXPECT_EQ(label->rebuildCount(), built) << "an unchanged label keeps its mesh";
    EXPECT_TRUE(label->isVisible());
}

TEST_F(TextLabelTest, SpritesDrawFromTheirSheetCell) {
    render_test::MakeCamera({0, 0, -10});
    // A 4 x 2 sheet of 16 px cells.
    auto sheet = std::make_shared<Texture2D>(64, 32);
    TextLabel* label = MakeLabel("<sprite=5>+1");
    label->spriteAsset(Asset<Texture2D>("sheet", sheet));
    label->spriteColumns(4);
    Tick();
    // Glyphs and sprites need different textures, so the label draws as two sub-meshes: the "+1"
    // with 2 quads or 12 indices in the first, the sprite with 6 in the second.
    ASSERT_EQ(render.lastDrawList().size(), 2u);
    EXPECT_EQ(label->mesh().GetTriangles(1).size(), 6u);
    EXPECT_EQ(label->mesh().GetTriangles(0).size(), 12u);

    // Cell 5 is the second cell of the lower row: u 0.25..0.5, v 0..0.5.
    Vector2 uvMin, uvMax;
    // With four columns, index 5 is column 1 of row 1. Rows count from the top while v runs from
    // the bottom, so row 1 covers v 0 to 0.5 and cell 0 the upper half.
    TextLabel::SpriteCell(*sheet, 4, 5, uvMin, uvMax);
    EXPECT_FLOAT_EQ(uvMin.x, 0.25f);
    EXPECT_FLOAT_EQ(uvMax.x, 0.5f);
    EXPECT_FLOAT_EQ(uvMin.y, 0.0f);
    EXPECT_FLOAT_EQ(uvMax.y, 0.5f);
    TextLabel::SpriteCell(*sheet, 4, 0, uvMin, uvMax);
    EXPECT_FLOAT_EQ(uvMin.y, 0.5f);
    EXPECT_FLOAT_EQ(uvMax.y, 1.0f);
    const int spriteIndex = label->mesh().GetTriangles(1)[0];
    // Follows the first sprite index to its vertex, a left corner of the quad, so its u must be
    // the left edge of cell 5.
    EXPECT_FLOAT_EQ(label->mesh().uv()[static_cast<size_t>(spriteIndex)].x, 0.25f);
}

}  // namespace
}  // namespace engine
