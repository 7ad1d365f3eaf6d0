#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A picture cut out of a texture for the interface: the texture, the rectangle of texels it
/// covers, the point it is placed by and the borders that stay unstretched when it is drawn
/// nine-sliced. Sprites come from atlases (see SpriteAtlas) or from a whole PNG file.
class Sprite {
public:
    /// Name inside its atlas ("coin"), or the file name of a whole-file sprite.
    std::string name;
    /// The sheet the sprite is cut from.
    Asset<Texture2D> texture;
    /// Covered texels, in texture space: origin at the bottom-left texel, y up.
    Rect rect;
    /// The point the sprite is placed by, normalised in rect (0.5, 0.5: the middle).
    Vector2 pivot{0.5f, 0.5f};
    /// Unstretched edges in texels: x left, y bottom, z right, w top (0: plain stretching).
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    /// Position in its atlas' list (the N of an inline "<sprite=N>"); 0 for a whole-file sprite.
    int index = 0;

    /// Width over height of rect (1 for an empty rect).
    float aspect() const;
    /// rect in normalised texture coordinates (0..1, y up); the whole texture without one.
    Rect uv() const;
    /// Whether any border is set, so that the sprite is drawn in nine slices.
    bool hasBorder() const;
};

/// A set of named sprites cut from one PNG sheet, described by a small JSON file:
///
///     {
///       "texture": "ui/icons.png",
///       "sprites": {
///         "panel": { "rect": [0, 0, 96, 96], "border": [32, 32, 32, 32] },
///         "coin":  { "rect": [96, 0, 64, 64], "pivot": [0.5, 0.5] }
///       }
///     }
///
/// "texture" is the sheet's path under the assets folder. Each sprite's "rect" is [x, y, width,
/// height] in sheet pixels with the origin at the image's top-left corner and y down, as an
/// image editor shows it (the loader turns it into texture space). "pivot" (default [0.5, 0.5])
/// is normalised with y up; "border" (default none) is [left, bottom, right, top] in pixels.
/// Sprites keep the order of the file: the N-th is the one "<sprite=N>" shows inline in a text.
/// A sprite is loaded on its own as Asset<Sprite> "ui/icons.json#coin"; "ui/picture.png" gives
/// a sprite of the whole file.
class SpriteAtlas {
public:
    /// The description's path.
    std::string name;
    /// The sheet every sprite is cut from.
    Asset<Texture2D> texture;
    /// The sprites in file order.
    std::vector<std::shared_ptr<Sprite>> sprites;

    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> Find(std::string_view spriteName) const;
    /// The sprite at index (file order), or null out of range.
    std::shared_ptr<Sprite> At(int index) const;
};

/// Atlases load from their JSON description; a bad sprite entry is logged and skipped.
template <>
struct AssetLoader<SpriteAtlas> {
    static std::shared_ptr<SpriteAtlas> Load(const std::string& path, std::string& error);
};

/// Sprites load as "atlas.json#name" (through the cached atlas) or as a whole PNG file.
template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string& error);
};

}  // namespace engine
