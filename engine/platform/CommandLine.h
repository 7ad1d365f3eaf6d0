#pragma once

#include "engine/platform/LaunchOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the program does after reading its command line.
enum class LaunchAction { Run, Help, Version, Error };

/// The outcome of reading a command line.
struct CommandLineResult {
    LaunchAction action = LaunchAction::Run;
    LaunchOptions options;
    /// What was wrong, when action is Error (one line, no usage text).
    std::string error;
};

/// Reads the program's options ("--name value" or "--name=value"; a later repeat wins).
class CommandLine {
public:
    /// Reads argv[1 …] (argv[0] is the program).
    static CommandLineResult Parse(int argc, const char* const* argv);
    /// Reads the arguments after the program name.
    static CommandLineResult Parse(const std::vector<std::string>& args);
    /// The --help text: every option with a one-line description and its default.
    static std::string Usage();

    /// Exit code for an unknown option or a bad value.
    static constexpr int kUsageErrorExitCode = 2;
};

}  // namespace engine
