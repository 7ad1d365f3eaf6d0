/*
 * Collects named numbers and strings while a run goes on and turns them, with the frame loop's
 * summary and the phase timings, into one JSON text. The setters fill a single registry shared by
 * the whole process, ToJson reads it and Reset empties it, so a report has to be built before the
 * reset. Rendering, haptics and sound get sections worked out from counters with fixed names, so
 * renaming a counter where it is recorded silently drops or zeroes its figure here.
 */
#include "engine/platform/RunReport.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Version.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string_view>

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view directly, so a std::string is built
// only when a new name is inserted.
struct Registry {
    std::map<std::string, double, std::less<>> counters;
    std::map<std::string, std::string, std::less<>> strings;
};

// Built on the first call, so recording works even from code that runs during static
// initialisation.
Registry& R() {
    static Registry registry;
    return registry;
}

// Whole numbers are written without a fraction, so counts read as counts.
nlohmann::json Number(double value) {
    // The bound sits just under 2^53 (about 9.007e15), where a double still holds each whole
    // number exactly and the cast to int64_t cannot overflow. So 3.0 is written as 3, while 2.5
    // stays a fraction.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return static_cast<int64_t>(value);
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(value)) return nullptr;
    return value;
}

}  // namespace

void RunReport::SetCounter(std::string_view name, double value) {
    auto& c = R().counters;
    if (auto it = c.find(name); it != c.end())
        it->second = value;
    else
        c.emplace(std::string(name), value);
}

void RunReport::AddCounter(std::string_view name, double delta) {
    // An unset name reads as 0, so the first AddCounter(name) stores 1.
    SetCounter(name, GetCounter(name) + delta);
}

double RunReport::GetCounter(std::string_view name, double fallback) {
    const auto& c = R().counters;
    auto it = c.find(name);
    return it == c.end() ? fallback : it->second;
}

void RunReport::SetString(std::string_view name, std::string_view value) {
    auto& s = R().strings;
    if (auto it = s.find(name); it != s.end())
        it->second = std::string(value);
    else
        s.emplace(std::string(name), std::string(value));
}

std::string RunReport::GetString(std::string_view name, std::string_view fallback) {
    const auto& s = R().strings;
    auto it = s.find(name);
    return it == s.end() ? std::string(fallback) : it->second;
}

const std::map<std::string, double, std::less<>>& RunReport::counters() {
    return R().counters;
}

const std::map<std::string, std::string, std::less<>>& RunReport::strings() {
    return R().strings;
}

void RunReport::Reset() {
    // Assigns into the same object, so references handed out by counters() and strings() stay
    // valid and see empty maps; iterators into them do not survive.
    R() = Registry{};
}

std::string RunReport::ToJson(const RunSummary& summary, const FrameStats& stats) {
    nlohmann::json j;
    j["version"] = kPapercutVersion;
    j["platform"] = summary.platform;
    j["headless"] = summary.headless;
    j["endReason"] = summary.endReason;
    j["frames"] = summary.frames;
    j["simulatedSeconds"] = summary.simulatedSeconds;
    j["wallSeconds"] = summary.wallSeconds;
    j["fixedSteps"] = stats.fixedSteps();
    j["peakMemoryKiB"] = summary.peakMemoryKiB;
    j["seed"] = summary.seed ? nlohmann::json(*summary.seed) : nlohmann::json(nullptr);
    j["commandLine"] = summary.commandLine;
    // Looked up directly instead of through GetString, so a scene never set gives null and not an
    // empty string.
    if (const auto it = R().strings.find("scene"); it != R().strings.end())
        j["scene"] = it->second;
    else
        j["scene"] = nullptr;
    nlohmann::json cpu = nlohmann::json::object();
    for (int i = 0; i < FrameStats::kPhaseCount; ++i) {
        // Relies on the Phase values running from 0 to kPhaseCount - 1 without gaps.
        const auto phase = static_cast<FrameStats::Phase>(i);
        const FrameStats::Summary s = stats.Summarise(phase);
        cpu[FrameStats::PhaseName(phase)] = {{"mean", s.mean}, {"p99", s.p99}};
    }
    j["cpuMsPerFrame"] = cpu;
    // Rendering, when a renderer drew frames: per-frame means of its counts, their largest
    // values, and the time of its phase (culling, sorting and issuing the draws).
    if (const double drawn = GetCounter("render.frames"); drawn > 0) {
        // The drawn > 0 test also guards the divisions below: 300 draw calls over 120 frames give
        // 2.5 per frame.
        const FrameStats::Summary render = stats.Summarise(FrameStats::Phase::Render);
        nlohmann::json rendering = {
            {"backend", GetString("render.backend", "none")},
            {"frames", Number(drawn)},
            {"drawCallsPerFrame", GetCounter("render.drawCalls") / drawn},
            {"trianglesPerFrame", GetCounter("render.triangles") / drawn},
            {"maxDrawCalls", Number(GetCounter("render.maxDrawCalls"))},
            {"maxTriangles", Number(GetCounter("render.maxTriangles"))},
            {"renderMsPerFrame", {{"mean", render.mean}, {"p99", render.p99}}},
        };
        // A windowed run also times the buffer swap, where a software rasteriser finishes.
        if (const double presents = GetCounter("platform.presents"); presents > 0)
            rendering["presentMsPerFrame"] = GetCounter("platform.presentMs") / presents;
        j["rendering"] = rendering;
    }
    // Haptics, when the game asked the device for any: the requests by kind and their total.
    {
        constexpr std::string_view kHapticRequests = "haptics.requests.";
        nlohmann::json byKind = nlohmann::json::object();
        double total = 0.0;
        for (const auto& [name, value] : R().counters) {
            // The kind is whatever follows the prefix, so a new kind shows up here without a
            // change: "haptics.requests.x" is listed as "x".
            if (!std::string_view(name).starts_with(kHapticRequests)) continue;
            byKind[name.substr(kHapticRequests.size())] = Number(value);
            total += value;
        }
        // Tests the kinds and not the total, so a counter recorded as 0 still produces the
        // section.
        if (!byKind.empty()) j["haptics"] = {{"requests", byKind}, {"total", Number(total)}};
    }
    // Sound, when anything played: plays accepted, plays dropped by a frequency cap, and the most
    // sources playing in one frame.
    if (R().counters.contains("sound.plays") || R().counters.contains("sound.liveSourcesPeak")) {
        // One of the two counters is enough to get here; those not set are written as 0.
        j["sound"] = {{"plays", Number(GetCounter("sound.plays"))},
                      {"droppedByCap", Number(GetCounter("sound.droppedByCap"))},
                      {"liveSourcesPeak", Number(GetCounter("sound.liveSourcesPeak"))}};
    }
    nlohmann::json counters = nlohmann::json::object();
    // Lists the full registry, including the counters already summarised in the sections above.
    for (const auto& [name, value] : R().counters)
        counters[name] = Number(value);
    j["counters"] = counters;
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [name, value] : R().strings)
        strings[name] = value;
    j["strings"] = strings;
    // Indents by 2 and keeps UTF-8 unescaped. The replace handler swaps invalid UTF-8 for U+FFFD;
    // the default handler would throw and lose the report over one bad string.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool RunReport::Write(const std::string& path, const RunSummary& summary, const FrameStats& stats) {
    return WriteFileAtomic(path, ToJson(summary, stats));
}

// Counters and strings gathered for the run report.
PC_PROCESS_STATE_RESET(Engine, "run report", [] { RunReport::Reset(); });

}  // namespace engine
