/*
 * Registers the theme record and names its two colours to the visitor; the header holds their
 * default values.
 */
#include "game/ui/settings/SettingsThemeData.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"

namespace Orvane::Visual::UI {

PC_REGISTER_RECORD(SettingsThemeData)

void SettingsThemeData::Reflect(engine::Visitor& v) {
    v.Field("_mainColor", _mainColor);
    v.Field("_secondaryColor", _secondaryColor);
}

}  // namespace Orvane::Visual::UI
