/*
 * Takes the process from parsed options to a usable data folder, an open log file and a known
 * assets folder, stopping at the first folder that fails. The steps depend on each other: the data
 * folder is prepared before the log is opened in it, and Application learns the folders only once
 * both have passed.
 */
#include "engine/platform/Startup.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetsFolder.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/platform/Version.h"

namespace engine {

bool PrepareApplication(const LaunchOptions& options) {
    // Set first, so the chosen level already applies to messages from the steps below.
    Debug::SetStderrLevel(options.logLevel);
    const std::string data = DataFolder::Resolve(options.dataDir);
    if (!DataFolder::Prepare(data)) return false;
    Debug::OpenLogFile(DataFolder::LogFile(data));
    // Leftovers of writes a killed run never finished: in the data folder, and beside the report.
    RemoveStaleTemporaries(data);
    RemoveStaleTemporaries(JoinPath(data, "logs"));
    if (!options.reportPath.empty()) {
        // Made absolute so that a bare file name also has a folder to split off.
        const std::string report = ProcessInfo::Absolute(options.reportPath);
        const size_t slash = report.find_last_of('/');
        // "/tmp/out/run.json" splits at 8 into "/tmp/out" and "run.json". For "/run.json" the
        // slash is at 0 and the folder part would be empty, hence the explicit "/".
        RemoveStaleTemporaries(slash == 0 ? "/" : report.substr(0, slash), report.substr(slash + 1));
    }

    const std::string assets = AssetsFolder::Resolve(options.assetsDir, ProcessInfo::ExecutableDirectory());
    if (!AssetsFolder::IsFolder(assets)) {
        Debug::LogError(Fmt("PLATFORM: no assets folder at {}; pass --assets DIR", assets));
        return false;
    }
    Application::SetFolders(data, assets);
    Debug::Log(Fmt("PLATFORM: Papercut {}, platform {}, data {}, assets {}", kPapercutVersion,
                   DeviceProfileName(options.platform), data, assets));
    return true;
}

void ShutdownApplication() {
    Debug::CloseLogFile();
}

}  // namespace engine
