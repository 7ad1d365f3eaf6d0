// Sprite atlases: rectangles read in image space and kept in texture space, sprites in file
// order, bad entries logged and skipped, sprites loaded alone by "atlas#name" or whole PNGs.
#include "support/TempDir.h"
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/core/Debug.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Gives each test a scratch folder as the asset root, holding a small sheet whose colours show
// which way up it was read. Tests write their own atlas beside it and load both by paths relative
// to that root.
class SpriteTest : public testsupport::SceneTest {
protected:
    SpriteTest() {
        // The folder has to be there before the sheet and the atlas are written into it.
        std::filesystem::create_directories(scratch / "ui");
        // A 64 × 32 sheet: the top-left 16 × 16 square red, everything else blue.
        std::vector<uint8_t> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Four bytes per pixel, row after row. Green is not written and stays 0 from the
                // vector's initial fill.
                uint8_t* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
                const bool red = x < 16 && y < 16;  // rows counted from the top in the file
                p[0] = red ? 255 : 0;
                p[2] = red ? 0 : 255;
                p[3] = 255;
            }
        std::string error;
        EXPECT_TRUE(PngFile::Write(scratch / "ui/sheet.png", 64, 32, rgba, error)) << error;
        Assets::SetRoot(scratch.path());
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the test loads it. A second call replaces the earlier atlas.
    void WriteAtlas(const char* text) { std::ofstream(scratch / "ui/atlas.json") << text; }

    testsupport::TempDir scratch{"sprite"};
};

TEST_F(SpriteTest, RectsAreReadInImageSpaceAndKeptInTextureSpace) {
    WriteAtlas(R"({ "texture": "ui/sheet.png", "sprites": {
        "red":   { "rect": [0, 0, 16, 16] },
        "panel": { "rect": [16, 0, 48, 32], "pivot": [0, 1], "border": [4, 6, 8, 10] } } })");
    LogCapture cap;
    Asset<SpriteAtlas> atlas = Assets::Load<SpriteAtlas>("ui/atlas.json");
    ASSERT_TRUE(atlas) << cap.Text();
    // A well-formed atlas must load without a single message.
    EXPECT_EQ(cap.entries().size(), 0u) << cap.Text();
    ASSERT_EQ(atlas->sprites.size(), 2u);
    EXPECT_EQ(atlas->At(0)->name, "red");
    EXPECT_EQ(atlas->At(1)->index, 1);
    const Sprite& red = *atlas->Find("red");
    // The y is flipped from the top of the image to the bottom of the texture: 32 - 0 - 16 = 16.
    EXPECT_FLOAT_EQ(red.rect.y, 16.0f);  // the top rows of the image are the top of the texture
    const Rect uv = red.uv();
    // The uv rect is the flipped rect over the sheet's size: y is 16 / 32 = 0.5 and the width 16 /
    // 64 = 0.25.
    EXPECT_FLOAT_EQ(uv.x, 0.0f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);
    EXPECT_FLOAT_EQ(uv.width, 0.25f);
    // The texel at the middle of the sprite's rect really is the red square.
    const Color c =
        red.texture->GetPixel(static_cast<int>(red.rect.center().x), static_cast<int>(red.rect.center().y));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    const Sprite& panel = *atlas->Find("panel");
    EXPECT_TRUE(panel.hasBorder());
    // The border keeps the order of the file, so w holds its fourth number.
    EXPECT_FLOAT_EQ(panel.border.w, 10.0f);
    EXPECT_FLOAT_EQ(panel.pivot.y, 1.0f);
    EXPECT_FLOAT_EQ(panel.aspect(), 1.5f);
    EXPECT_FALSE(red.hasBorder());
    // An index past the end or an unknown name gives null, not an error.
    EXPECT_EQ(atlas->At(2), nullptr);
    EXPECT_EQ(atlas->Find("none"), nullptr);
}

TEST_F(SpriteTest, BadEntriesAreLoggedAndSkipped) {
    // Each entry but the last breaks one rule. "outside" ends at 60 + 16 = 76 on a sheet 64 wide,
    // and the borders of "fat" add up to 20 on a sprite 16 wide. A misspelt field also drops its
    // whole entry, even though the rect is fine.
    WriteAtlas(R"({ "texture": "ui/sheet.png", "sprites": {
        "outside": { "rect": [60, 0, 16, 16] },
        "empty":   { "rect": [0, 0, 0, 16] },
        "noRect":  { "pivot": [0, 0] },
        "fat":     { "rect": [0, 0, 16, 16], "border": [10, 0, 10, 0] },
        "typo":    { "rect": [0, 0, 16, 16], "boder": [1, 1, 1, 1] },
        "good":    { "rect": [0, 0, 8, 8] } } })");
    LogCapture cap;
    Asset<SpriteAtlas> atlas = Assets::Load<SpriteAtlas>("ui/atlas.json");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->sprites.size(), 1u);
    EXPECT_EQ(atlas->At(0)->name, "good");
    // Indexes count the sprites that were kept: "good" is sixth in the file and still gets 0.
    EXPECT_EQ(atlas->At(0)->index, 0);
    const char* expected[] = {
        "[ui/atlas.json] SpriteAtlas.sprites.outside.rect: [60, 0, 16, 16] is outside the 64 x 32 sheet",
        "SpriteAtlas.sprites.empty.rect: width and height must be positive",
        "SpriteAtlas.sprites.noRect.rect: missing",
        "SpriteAtlas.sprites.fat.border: the borders are wider than the sprite",
        "SpriteAtlas.sprites.typo.boder: unknown field",
    };
    // Every bad entry must be reported in the same load, so one mistake may not hide the next.
    for (const char* line : expected)
        EXPECT_TRUE(cap.Contains(line)) << line << "\n" << cap.Text();
}

TEST_F(SpriteTest, SpritesLoadAloneByAtlasAndNameOrAsAWholeFile) {
    WriteAtlas(R"({ "texture": "ui/sheet.png", "sprites": { "red": { "rect": [0, 0, 16, 16] } } })");
    LogCapture cap;
    // The part before "#" is the atlas file and the part after it the sprite's name.
    Asset<Sprite> red = Assets::Load<Sprite>("ui/atlas.json#red");
    ASSERT_TRUE(red) << cap.Text();
    // Compares addresses: loading a sprite alone must give the very object the atlas holds, not a
    // copy.
    EXPECT_EQ(red.get(), Assets::Load<SpriteAtlas>("ui/atlas.json")->Find("red").get());
    Asset<Sprite> whole = Assets::Load<Sprite>("ui/sheet.png");
    ASSERT_TRUE(whole);
    // A PNG loaded as a sprite covers the full sheet, 64 × 32, hence the aspect of 2.
    EXPECT_FLOAT_EQ(whole->rect.width, 64.0f);
    EXPECT_FLOAT_EQ(whole->aspect(), 2.0f);
    EXPECT_FALSE(Assets::Load<Sprite>("ui/atlas.json#blue"));
    EXPECT_TRUE(cap.Contains("no sprite \"blue\" in atlas \"ui/atlas.json\"")) << cap.Text();
    WriteAtlas(R"({ "sprites": {} })");
    // Drops what is already loaded, so that the next load reads the rewritten file and not the
    // atlas from before.
    Assets::Clear();
    EXPECT_FALSE(Assets::Load<SpriteAtlas>("ui/atlas.json"));
    EXPECT_TRUE(cap.Contains("[ui/atlas.json] SpriteAtlas.texture: missing")) << cap.Text();
}

}  // namespace
}  // namespace engine
