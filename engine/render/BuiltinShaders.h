#pragma once

#include <string_view>

namespace engine {

/// The shaders materials can name. Lit: Lambert diffuse from the directional light plus the
/// ambient light, vertex colour × main colour × texture, optional "_EmissionColor", fog. Unlit:
/// vertex colour × main colour × texture with fog. Transparent: lit, alpha blended. Lines: unlit,
/// alpha blended, two-sided (line and trail ribbons). Particles: unlit, alpha blended (additive
/// when the float "_Additive" is 1), a soft round sprite when no texture is given. Text: unlit,
/// alpha from the texture (glyph atlases), alpha blended, two-sided. Every shader honours the
/// float "_Cull" (0 two-sided, 1 cull front faces, 2 cull back faces).
enum class ShaderKind { Lit, Unlit, Transparent, Lines, Particles, Text };

/// Names and defaults of the built-in shaders.
class BuiltinShaders {
public:
    /// The shader called `name` ("builtin:lit", "builtin:standard" — the same as lit —,
    /// "builtin:unlit", "builtin:transparent", "builtin:lines", "builtin:particles",
    /// "builtin:text"); false for any other name.
    static bool Find(std::string_view name, ShaderKind& kind);
    /// The shader called `name`, or Lit for an unknown name.
    static ShaderKind KindOf(std::string_view name);
    /// The render queue a material with this shader draws in unless it sets its own.
    static int DefaultQueue(std::string_view name);
    /// Whether the kind is alpha blended by nature.
    static bool Blends(ShaderKind kind);
    /// The cull mode ("_Cull" value) the kind uses unless the material sets one.
    static int DefaultCull(ShaderKind kind);
};

}  // namespace engine
