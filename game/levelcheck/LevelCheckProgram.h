#pragma once

namespace engine {
struct LaunchOptions;
}

/// `papercut --check-levels`: checks the shipped levels, sections and prefabs in an engine of its
/// own (no window, no frame loop), prints the table of problems on the standard output, writes it
/// into the --report file when one is asked for, and returns the exit code: 0 when nothing was
/// found, kProblemsExitCode when something was, 1 when the report could not be written. Call after
/// the application is prepared and the assets folder chosen. A level named with --level is
/// checked as a played level.
int RunLevelCheckProgram(const engine::LaunchOptions& options);

/// Exit code of a level check that found problems.
inline constexpr int kLevelCheckProblemsExitCode = 3;
