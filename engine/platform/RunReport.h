#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameStats;

/// What the frame loop knows about a finished run.
struct RunSummary {
    int64_t frames = 0;
    /// Unscaled game time given to the frames (headless: frames / 60), seconds.
    double simulatedSeconds = 0.0;
    /// Wall-clock length of the frame loop, seconds.
    double wallSeconds = 0.0;
    /// Peak resident memory, KiB (-1 when unknown).
    int64_t peakMemoryKiB = -1;
    /// Device profile name ("ios", "android", "desktop").
    std::string platform;
    bool headless = false;
    /// Why the run ended: "frames", "seconds", "quit", "window closed" or "interrupted".
    std::string endReason;
    /// The seed the global random generator started from (given with --seed or taken from the clock).
    std::optional<int32_t> seed;
    /// The options of the run, as given.
    std::vector<std::string> commandLine;
};

/// Named numbers and strings that any code may record during a run (menu changes, levels won,
/// the last menu …); the --report file lists them under "counters" and "strings". The string
/// "scene" (the scene running at the end) is also written at the top of the report.
class RunReport {
public:
    /// Sets a counter, creating it when needed.
    static void SetCounter(std::string_view name, double value);
    /// Adds `delta` to a counter (a new counter starts at 0).
    static void AddCounter(std::string_view name, double delta = 1.0);
    /// A counter's value, or `fallback` when it was never set.
    static double GetCounter(std::string_view name, double fallback = 0.0);
    /// Sets a named string.
    static void SetString(std::string_view name, std::string_view value);
    /// A named string, or `fallback` when it was never set.
    static std::string GetString(std::string_view name, std::string_view fallback = "");
    /// Every counter, by name.
    static const std::map<std::string, double, std::less<>>& counters();
    /// Every named string, by name.
    static const std::map<std::string, std::string, std::less<>>& strings();
    /// Forgets every counter and string (a new run, a new test).
    static void Reset();

    /// The report as JSON text: the summary, cpuMsPerFrame (mean and p99 per phase), the
    /// counters and strings.
    static std::string ToJson(const RunSummary& summary, const FrameStats& stats);
    /// Writes ToJson atomically to `path`; false (logged) when it cannot be written.
    static bool Write(const std::string& path, const RunSummary& summary, const FrameStats& stats);
};

}  // namespace engine
