#pragma once

namespace engine {

struct LaunchOptions;

/// Start-up before the frame loop: sets the terminal's log level, resolves and creates the data
/// folder (keeping the previous run's log as papercut.log.1), opens this run's log file, finds
/// the assets folder, and records both folders in Application. False, with the reason logged,
/// when the program cannot run (no usable data folder, no assets folder).
bool PrepareApplication(const LaunchOptions& options);

/// Closes the log file opened by PrepareApplication.
void ShutdownApplication();

}  // namespace engine
