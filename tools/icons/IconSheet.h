#pragma once

#include "tools/icons/IconSet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace icons {

/// Where one sprite landed on the sheet.
struct SheetEntry {
    std::string name;
    /// Top-left corner and size on the sheet, pixels (y down from the top row).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SpriteBorder border;
    engine::Vector2 pivot{0.5f, 0.5f};
};

/// The drawn sheet: straight-alpha RGBA (top row first) and the place of every sprite.
struct IconSheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::vector<SheetEntry> entries;
};

/// Pixels between two sprites; half of them repeat the sprite's edge outwards, so that
/// filtering at an edge never samples a neighbour.
inline constexpr int kSheetGutter = 4;

/// Draws every sprite and lays them out in rows, in order, `sheetWidth` pixels wide; the
/// height is the next power of two that holds them.
IconSheet BuildSheet(const std::vector<IconSprite>& sprites, int sheetWidth = 1024);
/// The atlas description (the format SpriteAtlas reads) of a sheet whose picture is the asset
/// `texturePath` ("ui/icons.png"): one entry per sprite in sheet order, pivot and border only
/// where they are not the defaults.
std::string AtlasJson(const IconSheet& sheet, std::string_view texturePath);
/// Writes `<stem>.png` and `<stem>.json` into `folder`, which the game finds as `assetsFolder`
/// under its assets ("ui"); false with a reason in `error`.
bool WriteSheet(const IconSheet& sheet, const std::string& folder, const std::string& stem,
                std::string_view assetsFolder, std::string& error);

}  // namespace icons
