#pragma once

#include <string>

namespace engine {

/// The per-user folder where the game keeps its preferences, saves and logs.
class DataFolder {
public:
    /// The folder to use: `overridePath` (--data) when given, made absolute; else
    /// $XDG_DATA_HOME/papercut when that variable holds an absolute path; else
    /// $HOME/.local/share/papercut (the home from the user database when HOME is unset).
    static std::string Resolve(const std::string& overridePath);
    /// Creates the folder and its "logs" folder, and keeps the previous run's log as
    /// "papercut.log.1" (replacing an older one). False, with an error logged, when the folders
    /// cannot be made.
    static bool Prepare(const std::string& folder);
    /// "<folder>/prefs.sqlite", the preference store.
    static std::string PrefsFile(const std::string& folder);
    /// "<folder>/logs/papercut.log", this run's log.
    static std::string LogFile(const std::string& folder);
};

}  // namespace engine
