#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One stored preference, of exactly one of the three kinds.
struct PrefsEntry {
    enum class Kind { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

/// The player's preference store: small named ints, floats and strings that survive a restart
/// (score, coins, level index, settings).
///
/// Until Open() is called, and again after Close(), it works on an empty in-memory store, so tests
/// and tools can use it without a data folder. Each of the three kinds is kept apart: a key written
/// as an int reads the default through GetFloat or GetString. Every Set and Delete is committed
/// before it returns; a process killed at any moment loses no write that returned.
class PlayerPrefs {
public:
    /// Switches to the store file at `filePath` (created when absent; the folder must exist) and holds
    /// it until Close(). A file that cannot be opened or fails its checks is kept under
    /// "<name>.corrupt-<YYYYMMDD-HHMMSS>" and a fresh store is started. Returns false, logging why,
    /// when no file-backed store could be started (missing folder, file held by another process);
    /// the in-memory store is used then.
    static bool Open(const std::string& filePath);
    /// Closes the file-backed store; later calls work on a fresh in-memory store.
    static void Close();
    /// Path of the open store file; empty while the in-memory store is in use.
    static std::string filePath();

    /// The int stored under `key`, or `defaultValue` when absent or stored as another kind.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an int under `key`, replacing whatever kind was there.
    static void SetInt(std::string_view key, int value);
    /// The float stored under `key`, or `defaultValue` when absent or stored as another kind.
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    /// Stores a float under `key`, replacing whatever kind was there.
    static void SetFloat(std::string_view key, float value);
    /// The string stored under `key`, or `defaultValue` when absent or stored as another kind.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores a string under `key`, replacing whatever kind was there.
    static void SetString(std::string_view key, std::string_view value);

    /// Whether anything (of any kind) is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes `key`; absent keys are ignored.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Every stored preference, by key (a run's starting state, for a recording).
    static std::vector<PrefsEntry> Entries();
    /// Pushes every write so far from the journal into the store file and onto the disk, so that it
    /// also survives a power cut (writes already survive a crash of the game without it).
    static void Save();
};

}  // namespace engine
