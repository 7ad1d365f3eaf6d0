// Draws the shop's skin icons from the skin models: `papercut_skin_icons [ASSETS]` reads the skin
// list ASSETS/shop/skins.json (default: the source tree's assets), renders every skin's model
// and writes the sheet ASSETS/shop/skin_icons.png with its atlas skin_icons.json: one sprite per
// skin, named as the skin's icon names it ("shop/skin_icons.json#<sprite>"). With
// `--preview FILE` it also writes a contact sheet of every skin turned several ways to FILE, to
// judge the models.
#include "tools/icons/IconSheet.h"
#include "tools/skins/SkinStudio.h"

#include "engine/assets/Assets.h"
#include "engine/render/PngFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kIconSide = 200;
constexpr int kSheetWidth = 1024;

/// Copies `p` onto the sheet with its top-left corner at (x, y).
void Blit(const skins::Portrait& p, icons::IconSheet& sheet, int x, int y) {
    for (int row = 0; row < p.side; ++row)
        std::copy_n(p.rgba.begin() + static_cast<ptrdiff_t>(row) * p.side * 4, p.side * 4,
                    sheet.rgba.begin() + (static_cast<ptrdiff_t>(y + row) * sheet.width + x) * 4);
}

/// One row per skin, one column per pose, over the shop tile's blue and, in the last column,
/// the sky of a level, written to `file`.
bool WritePreview(skins::SkinStudio& studio, const std::vector<std::pair<std::string, std::string>>& skinList,
                  const std::string& file, std::string& error) {
    const skins::PortraitPose poses[] = {
        {}, {0, 0, 0.7f}, {0, 75, 0.7f}, {-70, 60, 0.7f}, {28, 70, 1.4f}, {28, -70, 1.4f}};
    constexpr int columns = sizeof(poses) / sizeof(poses[0]);
    const int w = kIconSide * columns;
    const int h = kIconSide * static_cast<int>(skinList.size());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t row = 0; row < skinList.size(); ++row) {
        for (int col = 0; col < columns; ++col) {
            skins::Portrait p;
            if (!studio.Render(skinList[row].second, poses[col], p, error)) return false;
            const uint8_t tile[3] = {static_cast<uint8_t>(col == columns - 1 ? 150 : 42),
                                     static_cast<uint8_t>(col == columns - 1 ? 200 : 52),
                                     static_cast<uint8_t>(col == columns - 1 ? 235 : 110)};
            for (int y = 0; y < p.side; ++y) {
                for (int x = 0; x < p.side; ++x) {
                    const uint8_t* s =
                        p.rgba.data() +
                        (static_cast<size_t>(y) * static_cast<size_t>(p.side) + static_cast<size_t>(x)) * 4;
                    uint8_t* d =
                        rgba.data() + ((static_cast<size_t>(row) * kIconSide + static_cast<size_t>(y)) *
                                           static_cast<size_t>(w) +
                                       static_cast<size_t>(col) * kIconSide + static_cast<size_t>(x)) *
                                          4;
                    const float a = s[3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<uint8_t>(std::lround(s[c] * a + tile[c] * (1.0f - a)));
                    d[3] = 255;
                }
            }
        }
    }
    return engine::PngFile::Write(file, w, h, rgba, error);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = PAPERCUT_SKIN_ICONS_ASSETS;
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc)
            preview = argv[++i];
        else
            assets = arg;
    }
    // The window is drawn in memory unless the caller names a video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Assets::SetRoot(assets);

    // (sprite name, model prefab) of every skin, in list order.
    std::vector<std::pair<std::string, std::string>> skinList;
    std::ifstream in(fs::path(assets) / "shop" / "skins.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_object() && list.contains("items") && list["items"].is_array()) {
        for (const auto& item : list["items"]) {
            const std::string icon = item.value("icon", "");
            const std::string model = item.value("preview3D", "");
            const size_t hash = icon.find('#');
            if (hash == std::string::npos || model.empty()) continue;
            skinList.emplace_back(icon.substr(hash + 1), model);
        }
    }
    if (skinList.empty()) {
        std::fprintf(stderr, "papercut_skin_icons: no skins with an icon and a model in %s/shop/skins.json\n",
                     assets.c_str());
        return 1;
    }

    skins::SkinStudio studio;
    std::string error;
    if (!studio.Open(kIconSide, error)) {
        std::fprintf(stderr, "papercut_skin_icons: %s\n", error.c_str());
        return 1;
    }

    const int gutter = icons::kSheetGutter;
    const int perRow = (kSheetWidth - gutter) / (kIconSide + gutter);
    const int rows = (static_cast<int>(skinList.size()) + perRow - 1) / perRow;
    int height = 1;
    while (height < gutter + rows * (kIconSide + gutter))
        height *= 2;
    icons::IconSheet sheet;
    sheet.width = kSheetWidth;
    sheet.height = height;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);

    for (size_t i = 0; i < skinList.size(); ++i) {
        const auto& [name, path] = skinList[i];
        skins::Portrait portrait;
        if (!studio.Render(path, skins::PortraitPose{}, portrait, error)) {
            std::fprintf(stderr, "papercut_skin_icons: %s\n", error.c_str());
            return 1;
        }
        icons::SheetEntry e;
        e.name = name;
        e.x = gutter + static_cast<int>(i % static_cast<size_t>(perRow)) * (kIconSide + gutter);
        e.y = gutter + static_cast<int>(i / static_cast<size_t>(perRow)) * (kIconSide + gutter);
        e.width = e.height = kIconSide;
        Blit(portrait, sheet, e.x, e.y);
        sheet.entries.push_back(e);
        std::printf("%-14s covers %4.1f%% of its icon\n", name.c_str(), 100.0f * portrait.Coverage());
    }
    if (!preview.empty() && !WritePreview(studio, skinList, preview, error)) {
        std::fprintf(stderr, "papercut_skin_icons: %s\n", error.c_str());
        return 1;
    }
    const std::string folder = (fs::path(assets) / "shop").string();
    if (!icons::WriteSheet(sheet, folder, "skin_icons", "shop", error)) {
        std::fprintf(stderr, "papercut_skin_icons: %s\n", error.c_str());
        return 1;
    }
    std::printf("papercut_skin_icons: %zu skins on a %dx%d sheet in %s\n", skinList.size(), sheet.width,
                sheet.height, folder.c_str());
    return 0;
}
