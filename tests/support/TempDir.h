#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace testsupport {

/// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempDir {
public:
    explicit TempDir(const char* tag = "test") {
        std::string pattern = std::string("/tmp/papercut-") + tag + "-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder; empty when it could not be made.
    const std::string& path() const { return path_; }
    /// A path inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }

private:
    std::string path_;
};

}  // namespace testsupport
