#pragma once

#include "support/TempDir.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

/// A fresh folder under /tmp for one test.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("prefs") { EXPECT_FALSE(path().empty()); }
};

/// Every test starts and ends on a closed store with LogOnce keys forgotten (the process reset
/// around each test does both).
class PrefsTest : public ::testing::Test {};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace prefs_test
