// The white icons. Each is designed on a 128-unit cell (y down) with a live area of about
// 12..116 units, strokes of kStroke units with round ends, and holes cut through so they read
// on any button colour once tinted.
#include "tools/icons/IconSet.h"

#include <cmath>

namespace icons {

namespace {

constexpr Vector2 kCentre{64.0f, 64.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The cone starts at x = 38 and the box ends at 44, so they overlap and join without a seam. `dx`
// shifts the whole speaker sideways to make room for what stands beside it.
Shape Speaker(float dx) {
    return Translate(
        Union(RoundedBox({18, 48}, {44, 80}, 5), Polygon({{38, 48}, {64, 26}, {64, 102}, {38, 80}}, 4)),
        {dx, 0});
}

// The screen is a hole, not a second colour. It leaves 10 units at the sides, 12 above and 20
// below.
Shape Phone() {
    return Subtract(RoundedBox({44, 20}, {84, 108}, 12), RoundedBox({54, 32}, {74, 88}, 3));
}

// Mirroring about the cell's middle moves the tip from x = 42 to 86, so both directions stay exact
// twins.
Shape Chevron(bool right) {
    const Shape left = Polyline({{76, 30}, {42, 64}, {76, 98}}, kStroke);
    return right ? MirrorX(left, 64) : left;
}

// The shape is built only when the sprite is drawn, so listing the icons costs no geometry. Size,
// border and pivot keep the defaults of IconSprite, which is why glyphs must be designed for a 128
// x 128 cell.
IconSprite Glyph(std::string name, std::function<Shape()> shape) {
    IconSprite sprite;
    sprite.name = std::move(name);
    sprite.draw = [shape = std::move(shape)](IconImage& image) { image.Fill(shape(), kWhite); };
    return sprite;
}

// One tooth at the top is turned in steps of 45 degrees. Its inner end lies 30 from the centre,
// within the disc's radius of 38, so each tooth is rooted in the disc.
Shape Gear() {
    std::vector<Shape> parts{Circle(kCentre, 38)};
    for (int i = 0; i < 8; ++i)
        parts.push_back(Rotate(RoundedBox({55, 8}, {73, 34}, 5), kCentre, 45.0f * static_cast<float>(i)));
    return Subtract(Union(std::move(parts)), Circle(kCentre, 16));
}

Shape RetryArrow() {
    const Vector2 centre{64, 66};
    constexpr float radius = 38;
    // The line runs clockwise from the top right round to the top left, where the head points
    // on along the circle.
    const Shape line = Arc(centre, radius, -54, 290, kStroke);
    // Where the line ends: start -54 plus sweep 290 is 236 degrees. Change these together or the
    // head comes off the line.
    const float end = (236.0f) * 3.14159265f / 180.0f;
    const Vector2 at{centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)};
    // With y down, angles grow clockwise, so this tangent points the way the line is travelling.
    // The head reaches 20 ahead of the line's end and 6 behind it, and is 40 wide at its base.
    const Vector2 along{-std::sin(end), std::cos(end)};
    const Vector2 across{along.y, -along.x};
    const Shape head =
        Polygon({at + along * 20, at - along * 6 + across * 20, at - along * 6 - across * 20}, 3);
    return Union(line, head);
}

Shape Padlock() {
    // From 180, a sweep of 180 is the upper half of the circle. It ends at x = 64 - 22 = 42 and
    // 86, where the straight legs go on down to y = 62, past the body's top at 58.
    const Shape shackle = Union({Arc({64, 50}, 22, 180, 180, kStroke), Segment({42, 50}, {42, 62}, kStroke),
                                 Segment({86, 50}, {86, 62}, kStroke)});
    const Shape body = RoundedBox({26, 58}, {102, 110}, 14);
    const Shape keyhole = Union(Circle({64, 79}, 8), Polygon({{60, 80}, {68, 80}, {71, 96}, {57, 96}}, 2));
    return Subtract(Union(shackle, body), keyhole);
}

Shape Bag() {
    const Shape body = Polygon({{28, 48}, {100, 48}, {106, 108}, {22, 108}}, 6);
    const Shape handle = Arc({64, 50}, 22, 180, 180, kStroke);
    // The sweep from 25 to 155 degrees is centred on 90, straight down, which makes the curve a
    // smile.
    const Shape smile = Arc({64, 66}, 16, 25, 130, 8);
    return Subtract(Union(body, handle), smile);
}

Shape VideoCamera() {
    const Shape body = RoundedBox({12, 34}, {84, 94}, 14);
    const Shape lens = Polygon({{90, 56}, {112, 40}, {112, 88}, {90, 72}}, 4);
    const Shape play = Polygon({{40, 50}, {40, 78}, {62, 64}}, 3);
    return Union(Subtract(body, play), lens);
}

}  // namespace

// The order here is the order on the sheet, after the picture icons, and the names are the atlas
// keys. Changing a shape, name or position means redrawing the committed sheet.
std::vector<IconSprite> GlyphIcons() {
    std::vector<IconSprite> out;
    out.push_back(Glyph("sound_on", [] {
        // Both waves are centred on the cone's mouth. Their radii differ by 22 and the stroke is
        // 14, leaving 8 units clear between them.
        return Union({Speaker(0), Arc({64, 64}, 22, -45, 90, kStroke), Arc({64, 64}, 44, -50, 100, kStroke)});
    }));
    out.push_back(Glyph("sound_off", [] {
        return Union(
            {Speaker(-2), Segment({82, 52}, {106, 76}, kStroke), Segment({106, 52}, {82, 76}, kStroke)});
    }));
    out.push_back(Glyph("vibration_on", [] {
        std::vector<Shape> parts{Phone()};
        for (float x : {28.0f, 100.0f})
            parts.push_back(Segment({x, 48}, {x, 80}, kStroke));
        // The outer bars are shorter, and with half a stroke added they reach x = 5 and 123, still
        // within the cell.
        for (float x : {12.0f, 116.0f})
            parts.push_back(Segment({x, 57}, {x, 71}, kStroke));
        return Union(std::move(parts));
    }));
    out.push_back(Glyph("vibration_off", [] {
        const Shape slash = Segment({24, 24}, {104, 104}, kStroke);
        // The grown slash first cuts a band 7 units wider on each side; without that gap the white
        // slash would melt into the white phone.
        return Union(Subtract(Phone(), Grow(slash, 7)), slash);
    }));
    out.push_back(Glyph("shop", Bag));
    out.push_back(Glyph("settings", Gear));
    out.push_back(Glyph("close", [] {
        return Union(Segment({36, 36}, {92, 92}, kStroke), Segment({92, 36}, {36, 92}, kStroke));
    }));
    out.push_back(Glyph("video", VideoCamera));
    out.push_back(Glyph("retry", RetryArrow));
    out.push_back(Glyph("lock", Padlock));
    out.push_back(Glyph("check", [] { return Polyline({{28, 66}, {52, 90}, {100, 40}}, kStroke); }));
    out.push_back(Glyph("arrow_left", [] { return Chevron(false); }));
    out.push_back(Glyph("arrow_right", [] { return Chevron(true); }));
    out.push_back(Glyph("play", [] { return Polygon({{44, 30}, {44, 98}, {98, 64}}, 8); }));
    // The ring's outer edge is at 54 + 8 = 62, leaving 2 units before the cell ends for the soft
    // edge.
    out.push_back(Glyph("timer_ring", [] { return Ring(kCentre, 54, 16); }));
    out.push_back(Glyph("circle", [] { return Circle(kCentre, 60); }));
    return out;
}

}  // namespace icons
