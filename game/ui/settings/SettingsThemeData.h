#pragma once

#include "engine/math/Color.h"

namespace engine {
class Visitor;
}

namespace Orvane::Visual::UI {

/// The settings panel's two colours (a data file in the "ThemeData" folder of the assets).
struct SettingsThemeData {
    engine::Color _mainColor{0.16f, 0.42f, 0.95f, 1.0f};
    engine::Color _secondaryColor{1.0f, 1.0f, 1.0f, 1.0f};

    const engine::Color& MainColor() const { return _mainColor; }
    const engine::Color& SecondaryColor() const { return _secondaryColor; }

    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Visual::UI
