#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/ui/settings/SettingsThemeData.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Visitor;
}  // namespace engine

namespace Orvane::Visual::UI {

/// Colours a piece of the settings panel from the theme: on wake it loads every theme of the
/// "ThemeData" folder (in file-name order) and applies the first.
class SettingsColor : public engine::GameBehaviour {
public:
    /// Folder of the themes, under the assets folder.
    static constexpr const char* kThemeFolder = "ThemeData";

    /// File of the theme applied (empty when there is none).
    std::string _themeFileName;
    /// The theme applied; none when the folder holds no theme.
    engine::Asset<SettingsThemeData> _themeData;
    /// Every theme found.
    std::vector<engine::Asset<SettingsThemeData>> _themesData;

    void Awake() override;

protected:
    /// Applies the theme's colour to what the component colours.
    virtual void ApplyColor(const SettingsThemeData& theme) = 0;
};

/// Colours its image with the theme's main colour.
class MainSettingsColor : public SettingsColor {
    PC_COMPONENT(MainSettingsColor)
public:
    engine::Ref<engine::Image> _image;
    void Reflect(engine::Visitor& v);

protected:
    void ApplyColor(const SettingsThemeData& theme) override;
};

/// Colours its image with the theme's secondary colour.
class SecondarySettingsColor : public SettingsColor {
    PC_COMPONENT(SecondarySettingsColor)
public:
    engine::Ref<engine::Image> _image;
    void Reflect(engine::Visitor& v);

protected:
    void ApplyColor(const SettingsThemeData& theme) override;
};

}  // namespace Orvane::Visual::UI
