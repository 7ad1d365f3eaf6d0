/*
 * Chooses a theme and colours an image with it. Awake lists the theme files, keeps those that load
 * and hands the first to the virtual ApplyColor, where each subclass picks its own colour from the
 * theme. Each component scans and loads for itself, sharing no list with the others.
 */
#include "game/ui/settings/SettingsColor.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Visitor.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(MainSettingsColor)
PC_REGISTER_COMPONENT(SecondarySettingsColor)

namespace {

// The theme files of the folder, by name.
std::vector<std::string> ThemeFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    const fs::path folder = engine::Assets::FullPath(SettingsColor::kThemeFolder);
    // The error-code overloads report a missing folder through `error` instead of throwing, which
    // leaves the list empty.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json")
            files.push_back(std::string(SettingsColor::kThemeFolder) + "/" + it->path().filename().string());
    // Directory order is unspecified; sorting makes the first theme predictable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void SettingsColor::Awake() {
    _themesData.clear();
    for (const std::string& file : ThemeFiles())
        if (auto theme = engine::Assets::Load<SettingsThemeData>(file)) _themesData.push_back(theme);
    // Without a theme the image keeps the colour it has.
    if (_themesData.empty()) return;
    _themeData = _themesData.front();
    _themeFileName = _themeData.path();
    ApplyColor(*_themeData);
}

void MainSettingsColor::Reflect(engine::Visitor& v) {
    v.Field("_image", _image);
}

void MainSettingsColor::ApplyColor(const SettingsThemeData& theme) {
    if (engine::Image* image = _image.get()) image->color(theme.MainColor());
}

void SecondarySettingsColor::Reflect(engine::Visitor& v) {
    v.Field("_image", _image);
}

void SecondarySettingsColor::ApplyColor(const SettingsThemeData& theme) {
    if (engine::Image* image = _image.get()) image->color(theme.SecondaryColor());
}

}  // namespace Orvane::Visual::UI
