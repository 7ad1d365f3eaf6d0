#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// A colour with float channels, normally in [0, 1] (HDR colours go above 1); gamma space
/// unless a function says otherwise.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    /// Channel by index (0 = r ... 3 = a).
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    /// Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// Largest of r, g and b.
    constexpr float maxColorComponent() const { return Mathf::Max(r, g, b); }
    /// The colour converted from gamma to linear space (alpha kept).
    Color linear() const;
    /// The colour converted from linear to gamma space (alpha kept).
    Color gamma() const;
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// Channels as (r, g, b, a).
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    /// Colour from (x, y, z, w) as (r, g, b, a).
    static constexpr Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    /// Channel-wise interpolation with t clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    /// Channel-wise interpolation with t unclamped.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// Hue, saturation and value in [0, 1] (h wraps; v can exceed 1 for HDR colours).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    /// Opaque colour from hue, saturation and value. The hue wraps, so hues shifted past 1 or
    /// below 0 keep cycling round the wheel; s and v are used as given, so values outside
    /// [0, 1] give channels outside [0, 1] unless hdr is false, which clamps them.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    /// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour
    /// name (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver,
    /// grey, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta); leaves
    /// color untouched and returns false otherwise.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    /// "RRGGBB" in upper-case hex, without '#' (channels clamped and rounded to bytes).
    static std::string ToHtmlStringRGB(const Color& color);
    /// "RRGGBBAA" in upper-case hex, without '#'.
    static std::string ToHtmlStringRGBA(const Color& color);
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

/// Channel-wise sum (alpha included).
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
/// Channel-wise difference (alpha included).
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
/// All four channels scaled by f.
constexpr Color operator*(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
constexpr Color operator*(float f, const Color& c) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
/// All four channels divided by f.
constexpr Color operator/(const Color& c, float f) {
    return {c.r / f, c.g / f, c.b / f, c.a / f};
}

/// Approximate equality as Vector4's (squared distance below 1e-10).
constexpr bool operator==(const Color& x, const Color& y) {
    return x.ToVector4() == y.ToVector4();
}
/// Negation of the approximate ==.
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

/// Writes "RGBA(r, g, b, a)".
std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
