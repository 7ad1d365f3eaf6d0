#include "engine/core/Debug.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

namespace {

// Every test starts on the process state a fresh program has, and leaves it so: the clock,
// settings, caches, logged-once keys and the game's static hooks are reset around each test,
// whatever order the tests run in.
class ProcessStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::ProcessState::Reset(); }
};

}  // namespace

// Every test binary shares this main: log lines go to captures and are only
// echoed to stderr for warnings and errors, so test output stays readable.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
