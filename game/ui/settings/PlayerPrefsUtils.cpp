/*
 * Keeps booleans as integers in PlayerPrefs; a stored 2 also reads as true, since only 0 means
 * false.
 */
#include "game/ui/settings/PlayerPrefsUtils.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Orvane::Visual::UI {

bool PlayerPrefsUtils::GetBool(std::string_view key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefsUtils::SetBool(std::string_view key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace Orvane::Visual::UI
