// Row packing: sprites go left to right in the order given, a new row starting when the next
// one would pass the sheet's right edge; each row is as tall as its tallest sprite. The order
// is the design's, so the sheet is the same on every run and diffs of it stay readable.
#include "tools/icons/IconSheet.h"

#include "engine/render/PngFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace icons {

namespace {

constexpr int kExtrude = kSheetGutter / 2;

int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

void Blit(IconSheet& sheet, const std::vector<uint8_t>& pixels, const SheetEntry& at) {
    for (int y = -kExtrude; y < at.height + kExtrude; ++y) {
        for (int x = -kExtrude; x < at.width + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, at.width - 1);
            const int sy = std::clamp(y, 0, at.height - 1);
            const int dx = at.x + x;
            const int dy = at.y + y;
            if (dx < 0 || dy < 0 || dx >= sheet.width || dy >= sheet.height) continue;
            for (int c = 0; c < 4; ++c)
                sheet.rgba[static_cast<size_t>((dy * sheet.width + dx) * 4 + c)] =
                    pixels[static_cast<size_t>((sy * at.width + sx) * 4 + c)];
        }
    }
}

}  // namespace

IconSheet BuildSheet(const std::vector<IconSprite>& sprites, int sheetWidth) {
    IconSheet sheet;
    sheet.width = sheetWidth;
    int x = kSheetGutter;
    int y = kSheetGutter;
    int rowHeight = 0;
    for (const IconSprite& sprite : sprites) {
        if (x + sprite.width + kSheetGutter > sheetWidth && x > kSheetGutter) {
            x = kSheetGutter;
            y += rowHeight + kSheetGutter;
            rowHeight = 0;
        }
        SheetEntry entry;
        entry.name = sprite.name;
        entry.x = x;
        entry.y = y;
        entry.width = sprite.width;
        entry.height = sprite.height;
        entry.border = sprite.border;
        entry.pivot = sprite.pivot;
        sheet.entries.push_back(entry);
        x += sprite.width + kSheetGutter;
        rowHeight = std::max(rowHeight, sprite.height);
    }
    sheet.height = NextPowerOfTwo(y + rowHeight + kSheetGutter);
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        IconImage image(sprites[i].width, sprites[i].height);
        if (sprites[i].draw) sprites[i].draw(image);
        Blit(sheet, image.ToRgba8(), sheet.entries[i]);
    }
    return sheet;
}

std::string AtlasJson(const IconSheet& sheet, std::string_view texturePath) {
    // One sprite a line, so that a change to one icon is a one-line change of the file.
    std::string out =
        "{\n  \"texture\": " + nlohmann::json(std::string(texturePath)).dump() + ",\n  \"sprites\": {";
    for (size_t i = 0; i < sheet.entries.size(); ++i) {
        const SheetEntry& e = sheet.entries[i];
        nlohmann::ordered_json s;
        s["rect"] = {e.x, e.y, e.width, e.height};
        if (e.pivot != engine::Vector2{0.5f, 0.5f}) s["pivot"] = {e.pivot.x, e.pivot.y};
        if (e.border.left || e.border.bottom || e.border.right || e.border.top)
            s["border"] = {e.border.left, e.border.bottom, e.border.right, e.border.top};
        out += i == 0 ? "\n" : ",\n";
        out += "    " + nlohmann::json(e.name).dump() + ": " + s.dump();
    }
    return out + "\n  }\n}\n";
}

bool WriteSheet(const IconSheet& sheet, const std::string& folder, const std::string& stem,
                std::string_view assetsFolder, std::string& error) {
    const std::string png = stem + ".png";
    if (!engine::PngFile::Write(folder + "/" + png, sheet.width, sheet.height, sheet.rgba, error))
        return false;
    std::ofstream json(folder + "/" + stem + ".json", std::ios::binary);
    json << AtlasJson(sheet, std::string(assetsFolder) + "/" + png);
    if (!json) {
        error = "cannot write " + folder + "/" + stem + ".json";
        return false;
    }
    return true;
}

}  // namespace icons
