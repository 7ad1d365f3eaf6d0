#pragma once

#include "engine/core/Assert.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// One line that went through the log.
struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The engine's log: every line goes to stderr (unless muted), to the log file once one is
/// open, and to any active capture (tests).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Logs a line only the first time `key` is seen (for warnings that could repeat each frame).
    static void LogOnce(LogLevel level, std::string_view key, std::string_view message);
    /// Forgets the keys seen by LogOnce (new scene, new test).
    static void ResetOnce();

    /// Opens (appends to) the log file; lines logged before are not replayed.
    static bool OpenLogFile(const std::string& path);
    static void CloseLogFile();
    /// Turns the stderr copy on or off (the file and captures still receive every line).
    static void SetStderr(bool enabled);
    /// Lowest level written to stderr.
    static void SetStderrLevel(LogLevel level);
};

/// Collects every log line written while it lives (nested captures all receive them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// Number of captured lines that contain `text`.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    /// All lines joined with newlines, for failure messages.
    std::string Text() const;
    void Clear() { entries_.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
