#pragma once

#include <string_view>

namespace Orvane::Visual::UI {

/// Booleans in the preference store: 1 for true, 0 for false.
class PlayerPrefsUtils {
public:
    /// The stored integer read as non-zero; `defaultValue` when the key is missing.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Stores 1 or 0.
    static void SetBool(std::string_view key, bool value);
};

}  // namespace Orvane::Visual::UI
