// Sprite atlases: a JSON description names a PNG sheet and cuts named rectangles out of it.
// Rectangles are written as an image editor shows them (top-left origin, y down) and kept in
// texture space (bottom-left origin, y up), the space the renderer samples in.
#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/core/Format.h"

namespace engine {

float Sprite::aspect() const {
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

// Divides rect by the sheet size with no y flip, since rect is already in texture space: {96, 64,
// 64, 64} on a 256 x 128 sheet gives {0.375, 0.5, 0.25, 0.5}. A missing or zero-sized texture
// yields the full range instead of a division by zero.
Rect Sprite::uv() const {
    const Texture2D* t = texture.get();
    if (!t || t->width() <= 0 || t->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(t->width());
    const float h = static_cast<float>(t->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

bool Sprite::hasBorder() const {
    return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view spriteName) const {
    for (const auto& sprite : sprites)
        if (sprite->name == spriteName) return sprite;
    return nullptr;
}

std::shared_ptr<Sprite> SpriteAtlas::At(int index) const {
    // The size is cast to int so that a negative index compares as signed. Text::Populate passes
    // the number of an inline sprite tag here and skips the quad when it gets null.
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    return sprites[static_cast<size_t>(index)];
}

namespace {

/// Reads [a, b, c, d] of four numbers.
bool ToFour(const Json& j, float out[4], std::string& why) {
    if (!j.is_array() || j.size() != 4) {
        why = json::Expected("an array of 4 numbers", j);
        return false;
    }
    // A failure part way leaves the earlier numbers in out, so callers must drop the array on
    // false.
    for (size_t i = 0; i < 4; ++i)
        if (!json::ToFloat(j[i], out[i], why)) return false;
    return true;
}

/// One "sprites" entry cut from a sheet of sheetWidth × sheetHeight pixels; false with a
/// reason (and the field it concerns) when it cannot be used.
bool ReadSprite(const Json& j, int sheetWidth, int sheetHeight, Sprite& sprite, std::string& field,
                std::string& why) {
    if (!j.is_object()) {
        why = json::Expected("a sprite object", j);
        return false;
    }
    bool hasRect = false;
    for (const auto& [key, value] : j.items()) {
        // Set before the value is parsed, so that every early return in the loop leaves the
        // offending key for the caller's log line.
        field = key;
        if (key == "rect") {
            float r[4];
            if (!ToFour(value, r, why)) return false;
            if (r[2] <= 0 || r[3] <= 0) {
                why = "width and height must be positive";
                return false;
            }
            // Tested in image coordinates, before the flip. A rectangle may touch the right and
            // bottom edges: x 96 with width 64 fits a sheet 160 wide but not one 159 wide.
            if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > static_cast<float>(sheetWidth) ||
                r[1] + r[3] > static_cast<float>(sheetHeight)) {
                why = Fmt("[{}, {}, {}, {}] is outside the {} x {} sheet", r[0], r[1], r[2], r[3], sheetWidth,
                          sheetHeight);
                return false;
            }
            // Flips y and moves the origin from the rectangle's top edge to its bottom edge. On a
            // sheet 128 high, [96, 0, 64, 64] gets y = 128 - 0 - 64 = 64, the upper half in
            // texture space.
            sprite.rect = {r[0], static_cast<float>(sheetHeight) - r[1] - r[3], r[2], r[3]};
            hasRect = true;
        } else if (key == "pivot") {
            if (!json::ToVector(value, sprite.pivot, why)) return false;
        } else if (key == "border") {
            float b[4];
            if (!ToFour(value, b, why)) return false;
            if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0) {
                why = "borders cannot be negative";
                return false;
            }
            sprite.border = {b[0], b[1], b[2], b[3]};
        } else {
            // Stricter than the atlas level: an unknown key here costs the whole sprite, while one
            // beside "texture" and "sprites" is only logged.
            why = "unknown field";
            return false;
        }
    }
    // The loop left field at the last key it read, so it is pointed at "rect" for the message
    // below.
    field = "rect";
    if (!hasRect) {
        why = "missing";
        return false;
    }
    // Checked after the loop because "border" may come before "rect" in the file. Opposite borders
    // may use up the whole size: 48 + 48 passes for a width of 96, 50 + 50 does not.
    if (sprite.border.x + sprite.border.z > sprite.rect.width ||
        sprite.border.y + sprite.border.w > sprite.rect.height) {
        field = "border";
        why = "the borders are wider than the sprite";
        return false;
    }
    return true;
}

}  // namespace

// Works at two levels of failure. A problem with the description or its texture refuses the whole
// atlas, while a bad entry under "sprites" is logged and left out, so a returned atlas can hold
// fewer sprites than its file lists.
std::shared_ptr<SpriteAtlas> AssetLoader<SpriteAtlas>::Load(const std::string& path, std::string& error) {
    Json j;
    if (!assets_detail::ReadJsonFile(path, j, error)) return nullptr;
    // Logs the detailed reason, gives the caller a shorter error and returns null, so that each
    // check can end with a single return.
    auto refuse = [&](std::string_view message) -> std::shared_ptr<SpriteAtlas> {
        assets_detail::Report(Fmt("[{}] {}", path, message));
        error = Fmt("asset \"{}\" is not a sprite atlas", path);
        return nullptr;
    };
    if (!j.is_object()) return refuse(json::Expected("a SpriteAtlas object", j));
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = path;
    std::string texturePath, why;
    const auto texture = j.find("texture");
    if (texture == j.end()) return refuse("SpriteAtlas.texture: missing");
    if (!json::ToString(*texture, texturePath, why)) return refuse(Fmt("SpriteAtlas.texture: {}", why));
    // Loaded before any sprite is read, because ReadSprite needs the sheet's size for its bounds
    // test and for the y flip.
    atlas->texture = Assets::Load<Texture2D>(texturePath);
    if (!atlas->texture) return refuse(Fmt("SpriteAtlas.texture: cannot load \"{}\"", texturePath));
    // Neighbouring sprites must not bleed into each other's edges when sampled.
    atlas->texture->wrapMode = TextureWrapMode::Clamp;
    for (const auto& [key, value] : j.items()) {
        if (key != "texture" && key != "sprites")
            assets_detail::Report(Fmt("[{}] SpriteAtlas.{}: unknown field", path, key));
    }
    const auto sprites = j.find("sprites");
    // A description without "sprites" is valid and gives an empty atlas.
    if (sprites == j.end()) return atlas;
    if (!sprites->is_object())
        return refuse(Fmt("SpriteAtlas.sprites: {}", json::Expected("an object of sprites", *sprites)));
    for (const auto& [spriteName, value] : sprites->items()) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = spriteName;
        sprite->texture = atlas->texture;
        std::string field;
        if (!ReadSprite(value, atlas->texture->width(), atlas->texture->height(), *sprite, field, why)) {
            assets_detail::Report(Fmt("[{}] SpriteAtlas.sprites.{}.{}: {}", path, spriteName, field, why));
            continue;
        }
        // Taken before the push, so it equals the sprite's position in the list and At(index)
        // finds it again. Skipped entries leave no gap: if the second of three is refused, the
        // third gets index 1.
        sprite->index = static_cast<int>(atlas->sprites.size());
        atlas->sprites.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(const std::string& path, std::string& error) {
    // The first '#' splits the path: "ui/icons.json#coin" has it at 13, so the atlas path is the
    // 13 characters before it and the name starts at 14.
    const size_t hash = path.find('#');
    if (hash == std::string::npos) {
        auto texture = Assets::Load<Texture2D>(path);
        if (!texture) {
            error = Fmt("no sprite \"{}\"", path);
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = path;
        sprite->texture = texture;
        // Covers the full sheet, so uv() gives {0, 0, 1, 1}, and needs no flip. The size is read
        // once, here.
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                        static_cast<float>(texture->height())};
        return sprite;
    }
    const std::string atlasPath = path.substr(0, hash);
    const std::string spriteName = path.substr(hash + 1);
    auto atlas = Assets::Load<SpriteAtlas>(atlasPath);
    if (!atlas) {
        error = Fmt("no sprite \"{}\": the atlas did not load", path);
        return nullptr;
    }
    // Hands out the atlas' own Sprite object, not a copy, so a change made through it shows in the
    // atlas too.
    auto sprite = atlas->Find(spriteName);
    if (!sprite) error = Fmt("no sprite \"{}\" in atlas \"{}\"", spriteName, atlasPath);
    return sprite;
}

}  // namespace engine
