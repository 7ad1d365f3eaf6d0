#include "engine/core/Debug.h"

#include <gtest/gtest.h>

// Every test binary shares this main: log lines go to captures and are only
// echoed to stderr for warnings and errors, so test output stays readable.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
