#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Facts about this process that the platform layer needs.
class ProcessInfo {
public:
    /// Folder holding the running executable; empty when it cannot be found.
    static std::string ExecutableDirectory();
    /// The current working directory; empty when it cannot be read.
    static std::string WorkingDirectory();
    /// `path` made absolute against the working directory (unchanged when already absolute).
    static std::string Absolute(const std::string& path);
    /// Peak resident memory so far (VmHWM), KiB; -1 when the system does not say.
    static int64_t PeakResidentKiB();
};

}  // namespace engine
