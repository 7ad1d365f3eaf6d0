/*
 * Sends each log line to stderr, to an optional file and to the live captures. All of them hang
 * off one shared LogState, and every logging call ends in Debug::Write, which applies the level
 * filter to stderr alone.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unordered_set>

namespace engine {
namespace {

struct LogState {
    std::unique_ptr<std::ofstream> file;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    // Not owned: each capture adds itself on construction and removes itself on destruction.
    std::vector<LogCapture*> captures;
    std::unordered_set<std::string> onceKeys;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Relies on the enumerators being in rising severity: with the threshold at Warning (1), Info
    // (0) is dropped while Warning and Error (2) pass.
    if (s.toStderr && static_cast<int>(level) >= static_cast<int>(s.stderrLevel)) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file) {
        *s.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed per line so that lines already written are not left in the stream's buffer if
        // the program aborts.
        s.file->flush();
    }
    for (LogCapture* capture : s.captures)
        capture->entries_.push_back({level, std::string(message)});
}

// insert() reports true only for a new key. The key decides, not the text: a second message under
// the same key is dropped.
void Debug::LogOnce(LogLevel level, std::string_view key, std::string_view message) {
    if (State().onceKeys.insert(std::string(key)).second) Write(level, message);
}

void Debug::ResetOnce() {
    State().onceKeys.clear();
}

// The new file replaces the current one only once it has opened, so after a failure logging
// continues to the old file.
bool Debug::OpenLogFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        LogWarning("DEBUG: cannot open log file " + path);
        return false;
    }
    State().file = std::move(file);
    return true;
}

void Debug::CloseLogFile() {
    State().file.reset();
}
void Debug::SetStderr(bool enabled) {
    State().toStderr = enabled;
}
void Debug::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& list = State().captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

std::string LogCapture::Text() const {
    std::string out;
    for (const LogEntry& e : entries_) {
        out += LevelName(e.level);
        out += ": ";
        out += e.message;
        out += '\n';
    }
    return out;
}

// Writes straight to stderr, so muting the log does not hide the failure.
void detail_assert_fail(const char* cond, const char* msg, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", cond, msg, file, line);
    std::abort();
}

}  // namespace engine
