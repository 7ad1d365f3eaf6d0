/*
 * Exercises Texture2D as a store of pixels in memory: what a format keeps, how floats become
 * bytes, which texel an index means, how outside reads wrap, and how Apply turns edits into a new
 * version. Each test builds its own small textures, so none depends on another. Where a write
 * should be refused, a LogCapture is created before the call, because the refusal shows up as a
 * log message and as pixels that did not change.
 */
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Color;
using engine::Color32;
using engine::LogCapture;
using engine::Texture2D;
using engine::TextureFormat;
using engine::TextureWrapMode;

namespace {

TEST(Texture2D, EachFormatKeepsOnlyItsOwnChannels) {
    struct Case {
        TextureFormat format;
        int bytes;
        // Channels the format lacks read as 255, so RGB24 comes back opaque and Alpha8 comes back
        // white.
        Color32 readBack;
        Color32 blank;
    };
    const Color32 written{10, 20, 30, 40};
    const Case cases[] = {
        {TextureFormat::RGBA32, 4, {10, 20, 30, 40}, {0, 0, 0, 0}},
        {TextureFormat::RGB24, 3, {10, 20, 30, 255}, {0, 0, 0, 255}},
        {TextureFormat::Alpha8, 1, {255, 255, 255, 40}, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        Texture2D t(3, 2, c.format);
        EXPECT_EQ(t.bytesPerPixel(), c.bytes);
        // Rows are packed without padding. RGB24 gives 3 * 2 * 3 = 18 bytes; rounding its 9-byte
        // rows up to 12 would give 24.
        EXPECT_EQ(t.GetRawTextureData().size(), static_cast<size_t>(3 * 2 * c.bytes));
        t.SetPixel32(2, 1, written);
        EXPECT_EQ(t.GetPixel32(2, 1), c.readBack) << "format " << static_cast<int>(c.format);
        EXPECT_EQ(t.GetPixel32(1, 1), c.blank) << "a new texture is all zero bytes";
    }
}

TEST(Texture2D, ColoursAreRoundedToBytes) {
    Texture2D t(1, 1);
    t.SetPixel(0, 0, Color{0.5f, 1.5f, -0.25f, 0.2f});
    // 0.5 * 255 = 127.5 rounds up to 128, 1.5 and -0.25 are clamped to 255 and 0, and 0.2 * 255 =
    // 51.
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{128, 255, 0, 51}));
    const Color back = t.GetPixel(0, 0);
    EXPECT_FLOAT_EQ(back.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(back.g, 1.0f);
    EXPECT_FLOAT_EQ(back.a, 51 / 255.0f);
}

TEST(Texture2D, PixelListsAreRowMajorFromTheBottomRow) {
    Texture2D t(2, 3);
    t.SetPixel32(1, 0, {1, 0, 0, 255});  // bottom row, right
    t.SetPixel32(0, 2, {2, 0, 0, 255});  // top row, left
    const std::vector<Color32> pixels = t.GetPixels32();
    ASSERT_EQ(pixels.size(), 6u);
    // A texel's index is y * width + x, so (1, 0) is 1 and (0, 2) is 2 * 2 + 0 = 4.
    EXPECT_EQ(pixels[1].r, 1);
    EXPECT_EQ(pixels[4].r, 2);
    EXPECT_EQ(t.GetRawTextureData()[4 * 4], 2) << "raw bytes follow the same order";

    std::vector<Color> colors(6, Color::black);
    colors[5] = Color::red;  // top row, right
    t.SetPixels(colors);
    EXPECT_EQ(t.GetPixel(1, 2), Color::red);
    EXPECT_EQ(t.GetPixel(1, 0), Color::black);
    // Exact equality holds because black and red use just 0 and 1, which survive the trip through
    // bytes.
    EXPECT_EQ(t.GetPixels(), colors);
}

TEST(Texture2D, CoordinatesOutsideAreMappedByTheWrapMode) {
    // A 3-wide strip whose texels hold their own x in red.
    Texture2D t(3, 1);
    for (int x = 0; x < 3; ++x)
        t.SetPixel32(x, 0, {static_cast<uint8_t>(x), 0, 0, 255});
    struct Case {
        TextureWrapMode mode;
        int x;
        int expected;
    };
    // Mirror over 3 texels repeats 0 1 2 2 1 0, so 3 gives 2, 6 starts again at 0, and -4 lands on
    // place 2. MirrorOnce reflects once about zero (-1 gives 0, -3 gives 2) and then clamps, so -9
    // and 4 both give 2.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 3, 0},      {TextureWrapMode::Repeat, -1, 2},
        {TextureWrapMode::Repeat, 7, 1},      {TextureWrapMode::Clamp, -5, 0},
        {TextureWrapMode::Clamp, 9, 2},       {TextureWrapMode::Mirror, 3, 2},
        {TextureWrapMode::Mirror, 5, 0},      {TextureWrapMode::Mirror, 6, 0},
        {TextureWrapMode::Mirror, -1, 0},     {TextureWrapMode::Mirror, -4, 2},
        {TextureWrapMode::MirrorOnce, -1, 0}, {TextureWrapMode::MirrorOnce, -3, 2},
        {TextureWrapMode::MirrorOnce, -9, 2}, {TextureWrapMode::MirrorOnce, 4, 2},
    };
    for (const Case& c : cases) {
        t.wrapMode = c.mode;
        EXPECT_EQ(t.GetPixel32(c.x, 0).r, c.expected)
            << "mode " << static_cast<int>(c.mode) << " at x = " << c.x;
    }
}

TEST(Texture2D, WritesOutsideOrOfTheWrongLengthAreRefused) {
    Texture2D t(2, 2);
    t.name = "probe";
    t.Fill(Color::blue);
    LogCapture cap;
    t.SetPixel(2, 0, Color::red);
    t.SetPixel(0, -1, Color::red);
    t.SetPixels(std::vector<Color>(3, Color::red));
    // The list of 3 must be refused whole: storing what fits would leave red in the first texels.
    for (const Color& c : t.GetPixels())
        EXPECT_EQ(c, Color::blue);
    EXPECT_TRUE(cap.Contains("SetPixel(2, 0) is outside")) << cap.Text();
    EXPECT_TRUE(cap.Contains("SetPixels got 3 colours for 2x2")) << cap.Text();
}

TEST(Texture2D, ApplyCountsVersionsAndCanEndReadability) {
    Texture2D t(2, 1);
    t.name = "sealed";
    EXPECT_EQ(t.version(), 0u);
    EXPECT_FALSE(t.dirty());
    t.SetPixel(0, 0, Color::green);
    EXPECT_EQ(t.version(), 0u) << "edits wait for Apply";
    t.Apply();
    EXPECT_EQ(t.version(), 1u);
    EXPECT_TRUE(t.dirty());
    t.ClearDirty();
    // The second argument ends readability; the version still rises for this last Apply.
    t.Apply(false, true);
    EXPECT_EQ(t.version(), 2u);
    EXPECT_FALSE(t.isReadable());

    LogCapture cap;
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_TRUE(t.GetPixels().empty());
    t.SetPixel(1, 0, Color::red);
    EXPECT_TRUE(cap.Contains("texture \"sealed\" is not readable")) << cap.Text();
    // Byte 1 is the green of texel 0, and byte 4 below is the red of texel 1. Raw access works
    // where GetPixel32 no longer does.
    EXPECT_EQ(t.GetRawTextureData()[0 * 4 + 1], 255) << "the data stays for the renderer";
    EXPECT_EQ(t.GetRawTextureData()[1 * 4 + 0], 0) << "the refused write changed nothing";
}

TEST(Texture2D, CopyTextureWorksOnUnreadableSourcesOfTheSameShape) {
    Texture2D src(2, 2, TextureFormat::RGB24);
    src.SetPixel(1, 1, Color::yellow);
    src.Apply(true, true);

    Texture2D dst(2, 2, TextureFormat::RGB24);
    ASSERT_TRUE(Texture2D::CopyTexture(src, dst));
    EXPECT_TRUE(dst.isReadable());
    EXPECT_EQ(dst.GetPixel32(1, 1), Color32::FromColor(Color::yellow));
    // A successful copy counts as an Apply on the target, which is why the version is 1 with no
    // Apply call here.
    EXPECT_EQ(dst.version(), 1u);

    LogCapture cap;
    Texture2D otherFormat(2, 2, TextureFormat::RGBA32);
    Texture2D otherSize(2, 3, TextureFormat::RGB24);
    EXPECT_FALSE(Texture2D::CopyTexture(src, otherFormat));
    EXPECT_FALSE(Texture2D::CopyTexture(src, otherSize));
    // One message for the format mismatch and one for the height mismatch.
    EXPECT_EQ(cap.Count("size and format must match"), 2) << cap.Text();
    EXPECT_EQ(otherFormat.version(), 0u);
}

}  // namespace
