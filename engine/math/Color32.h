#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

#include <cstdint>
#include <iosfwd>

namespace engine {

/// A colour as four bytes (0..255 per channel), for textures, vertex colours and hex strings.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Clamps each channel to [0, 1] and rounds it to the nearest byte.
    static Color32 FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    /// Each byte divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    /// Channel-wise interpolation with t clamped to [0, 1] (rounded to bytes).
    static Color32 Lerp(const Color32& from, const Color32& to, float t) {
        t = Mathf::Clamp01(t);
        auto mix = [t](std::uint8_t x, std::uint8_t y) {
            return static_cast<std::uint8_t>(Mathf::RoundToInt(x + (y - x) * t));
        };
        return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
    }

private:
    static std::uint8_t ToByte(float f) {
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f));
    }
};

/// Exact byte comparison.
constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
/// Negation of ==.
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

/// Writes "RGBA(r, g, b, a)" with byte values.
std::ostream& operator<<(std::ostream& out, const Color32& c);

}  // namespace engine
