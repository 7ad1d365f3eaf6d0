// The coloured icons and the stretchable shapes. The gold collectibles share one look: a dark
// rim around the shape, a warm vertical gradient on its face, a lighter inner bevel and a soft
// shine at the top left, so that coin, star and key read as one family on any background.
#include "tools/icons/IconSet.h"

namespace icons {

namespace {

constexpr Vector2 kCentre{64.0f, 64.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// Paints `shape` as a gold collectible between the heights top and bottom (design units).
void Gold(IconImage& image, const Shape& shape, float top, float bottom) {
    image.Fill(Grow(shape, 5), VerticalGradient(top, Hex(0xE08A00), bottom, Hex(0xA85400)));
    image.Fill(shape, VerticalGradient(top, Hex(0xFFE27A), bottom, Hex(0xF2A100)));
    image.Fill(Grow(shape, -5), VerticalGradient(top, Hex(0xFFD445), bottom, Hex(0xFFB81F)));
}

constexpr float kKeyTurn = -40.0f;

Shape KeyShape() {
    const Shape body = Union({Circle({36, 64}, 22), RoundedBox({50, 57}, {112, 71}, 4),
                              RoundedBox({88, 66}, {98, 86}, 3), RoundedBox({102, 66}, {112, 82}, 3)});
    return Rotate(Subtract(body, Circle({36, 64}, 9)), kCentre, kKeyTurn);
}

IconSprite Picture(std::string name, std::function<void(IconImage&)> draw) {
    IconSprite sprite;
    sprite.name = std::move(name);
    sprite.draw = std::move(draw);
    return sprite;
}

IconSprite Slice(std::string name, int width, int height, SpriteBorder border,
                 std::function<void(IconImage&)> draw) {
    IconSprite sprite = Picture(std::move(name), std::move(draw));
    sprite.width = width;
    sprite.height = height;
    sprite.border = border;
    return sprite;
}

Shape Frame() {
    return RoundedBox({8, 8}, {120, 120}, 22);
}

}  // namespace

std::vector<IconSprite> PictureIcons() {
    std::vector<IconSprite> out;
    out.push_back(Picture("coin", [](IconImage& image) {
        const Shape coin = Circle(kCentre, 50);
        Gold(image, coin, 10, 118);
        image.Fill(Ring(kCentre, 36, 4), Hex(0xE8940A));
        image.Fill(Star(kCentre, 22, 10, 5, 2), VerticalGradient(42, Hex(0xE08A00), 86, Hex(0xC46E00)));
        image.Fill(Arc(kCentre, 42, 200, 55, 6), Color{1, 1, 1, 0.65f});
    }));
    out.push_back(Picture("score", [](IconImage& image) {
        const Shape star = Star({64, 68}, 50, 24, 5, 5);
        Gold(image, star, 10, 118);
        image.Fill(Intersect(Grow(star, -5), Circle({48, 46}, 14)), Color{1, 1, 1, 0.45f});
    }));
    out.push_back(Picture("key", [](IconImage& image) {
        Gold(image, KeyShape(), 14, 114);
        image.Fill(Rotate(Arc({36, 64}, 15, 215, 70, 4), kCentre, kKeyTurn), Color{1, 1, 1, 0.6f});
    }));
    out.push_back(Picture("theme", [](IconImage& image) {
        const Shape frame = Frame();
        image.Fill(frame, VerticalGradient(8, Hex(0x6EC1FF), 120, Hex(0xD6EEFF)));
        image.Fill(Circle({88, 42}, 14), Hex(0xFFD445));
        image.Fill(Intersect(frame, Circle({30, 150}, 66)), Hex(0x5CC777));
        image.Fill(Intersect(frame, Circle({104, 160}, 68)), Hex(0x3BA25A));
    }));
    out.push_back(Picture("skin", [](IconImage& image) {
        const Shape frame = Frame();
        image.Fill(frame, VerticalGradient(8, Hex(0x45507A), 120, Hex(0x262C45)));
        const Shape blade =
            Rotate(Polygon({{54, 59}, {100, 59}, {116, 65}, {104, 69}, {54, 69}}, 1), kCentre, -38);
        const Shape guard = Rotate(RoundedBox({46, 50}, {53, 78}, 2), kCentre, -38);
        const Shape grip = Rotate(RoundedBox({16, 59}, {46, 69}, 4), kCentre, -38);
        image.Fill(Intersect(frame, blade), VerticalGradient(20, Hex(0xFFFFFF), 100, Hex(0xB8C4D6)));
        image.Fill(guard, Hex(0xFFC21A));
        image.Fill(Intersect(frame, grip), Hex(0xE0483A));
    }));
    out.push_back(Slice("panel", 96, 96, {32, 32, 32, 32}, [](IconImage& image) {
        image.Fill(RoundedBox({0, 0}, {96, 96}, 28), kWhite);
    }));
    // A face over a darker lip, so a tinted button stands up off the screen; pressed buttons
    // can swap to "panel" or move down by the lip.
    out.push_back(Slice("button", 96, 104, {32, 40, 32, 32}, [](IconImage& image) {
        image.Fill(RoundedBox({0, 8}, {96, 104}, 28), Hex(0xB4B4B4));
        image.Fill(RoundedBox({0, 0}, {96, 96}, 28), kWhite);
    }));
    out.push_back(Slice("bar", 128, 32, {16, 0, 16, 0}, [](IconImage& image) {
        image.Fill(RoundedBox({0, 0}, {128, 32}, 16), kWhite);
    }));
    out.push_back(Picture("soft_circle", [](IconImage& image) {
        image.Fill(Circle(kCentre, 64), RadialGradient(kCentre, 64, kWhite, Color{1, 1, 1, 0}));
    }));
    return out;
}

std::vector<IconSprite> GameIcons() {
    std::vector<IconSprite> all = PictureIcons();
    for (IconSprite& sprite : GlyphIcons())
        all.push_back(std::move(sprite));
    return all;
}

}  // namespace icons
