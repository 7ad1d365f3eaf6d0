/*
 * Runs the level check in an engine that lives only as long as the check, prints the table and,
 * when a report path was given, writes the same result into a run report. A report that cannot be
 * written returns 1 even when problems were found.
 */
#include "game/levelcheck/LevelCheckProgram.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/platform/RunReport.h"
#include "game/flow/levels/Level.h"
#include "game/levelcheck/LevelCheck.h"

#include <cstdio>
#include <string>
#include <vector>

int RunLevelCheckProgram(const engine::LaunchOptions& options) {
    LevelCheckResult result;
    {
        // This scope destroys the engine as soon as the check is done. The result is declared
        // outside it because the table and the report are made afterwards.
        engine::Engine engine;
        engine::RegisterEngineTypes();
        std::vector<std::string> alsoPlayed;
        if (!options.level.empty()) alsoPlayed.push_back(Level::FilePath(options.level));
        result = LevelCheck::Run(alsoPlayed);
    }
    const std::string table = LevelCheck::Table(result);
    std::fputs(table.c_str(), stdout);
    std::fflush(stdout);
    if (!options.reportPath.empty()) {
        LevelCheck::Record(result);
        engine::RunSummary summary;
        summary.wallSeconds = result.wallMilliseconds / 1000.0;
        summary.peakMemoryKiB = engine::ProcessInfo::PeakResidentKiB();
        summary.platform = std::string(engine::DeviceProfileName(options.platform));
        summary.headless = true;
        summary.endReason = "level check";
        summary.seed = options.seed;
        summary.commandLine = options.arguments;
        if (!engine::RunReport::Write(options.reportPath, summary, engine::FrameStats())) return 1;
    }
    return result.clean() ? 0 : kLevelCheckProblemsExitCode;
}
