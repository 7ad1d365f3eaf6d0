/*
 * Converts colours between gamma and linear space, RGB and HSV, and text and channels. Text passes
 * through Color32 in both directions: parsing fills bytes and then scales them to floats, while
 * writing rounds floats to bytes and prints them as hex. The helpers at the top hold the name
 * table and the character handling, which is plain ASCII and independent of locale. Both stream
 * operators, for Color and for Color32, are defined here too.
 */
#include "engine/math/Color.h"

#include "engine/math/Color32.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Packed as 0xRRGGBB. These names don't all match the Color constants: "green" is 0x008000 while
// Color::green equals "lime", and "yellow" has full green where Color::yellow has about 0.92.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},   {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xFFA500},  {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string Hex(const Color32& c, bool withAlpha) {
    // Room for eight hex digits and the terminating zero.
    char buffer[9];
    if (withAlpha) {
        std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
    }
    return buffer;
}

}  // namespace

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.maxColorComponent();
    const float min = Mathf::Min(rgb.r, rgb.g, rgb.b);
    v = max;
    const float delta = max - min;
    // Black and greys have no hue, so h and s are set to 0; this also keeps both divisions below
    // away from zero.
    if (max == 0.0f || delta == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / max;
    float sector;
    // The largest channel picks a third of the wheel, centred on 0, 2 or 4 sixths, and the
    // difference of the other two shifts it by up to one sixth either way.
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5 and h about -0.083,
    // which wraps to about 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    float h6 = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(std::floor(h6));
    // A tiny negative hue such as -1e-9 rounds to exactly 1 once its floor is subtracted, giving
    // h6 = 6; that is the same place on the wheel as 0.
    if (sector >= 6) {
        sector = 0;
        h6 = 0.0f;
    }
    // f is the position within the sector. p is the lowest channel, q falls from v to p across the
    // sector and t rises from p to v. For h = 0.25, s = 1, v = 1: h6 = 1.5, sector 1, f = 0.5,
    // giving (0.5, 1, 0).
    const float f = h6 - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (sector) {
        case 0:
            c = {v, t, p, 1};
            break;
        case 1:
            c = {q, v, p, 1};
            break;
        case 2:
            c = {p, v, t, 1};
            break;
        case 3:
            c = {p, q, v, 1};
            break;
        case 4:
            c = {t, p, v, 1};
            break;
        default:
            c = {v, p, q, 1};
            break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

bool Color::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    // Without '#' the text can only be a name, so bare hex digits such as "FF0000" are rejected.
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                const Color32 c{static_cast<std::uint8_t>(named.rgb >> 16),
                                static_cast<std::uint8_t>(named.rgb >> 8),
                                static_cast<std::uint8_t>(named.rgb), 255};
                color = c.ToColor();
                return true;
            }
        }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    // This check also keeps the digits within values[8] and makes the pairing below come out even.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int values[8];
    for (size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts at 255, so forms with three or six digits come out opaque.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        // A short digit stands for itself doubled: A is 10, and 10 * 17 = 170 = 0xAA. In the long
        // form "80" gives 8 * 16 + 0 = 128.
        const int value = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
        channels[i] = static_cast<std::uint8_t>(value);
    }
    color = Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
    return true;
}

std::string Color::ToHtmlStringRGB(const Color& color) {
    // Alpha is dropped, and channels above 1 end up as FF. TryParseHtmlString reads the result
    // back only with '#' put in front.
    return Hex(Color32::FromColor(color), false);
}

std::string Color::ToHtmlStringRGBA(const Color& color) {
    return Hex(Color32::FromColor(color), true);
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& out, const Color32& c) {
    // The casts make the bytes print as numbers; a uint8_t would be streamed as a character.
    return out << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

}  // namespace engine
