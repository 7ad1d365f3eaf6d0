/*
 * Checks that ProcessState::Reset runs the registered resets layer by layer, from game to core,
 * and that the core's own resets restore the clock and the logged-once keys. The resets registered
 * here record their names in a shared list.
 */
#include "engine/core/Debug.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::ProcessState;

namespace {

// A function-local static is built on first use, so a reset can append to it whenever it runs.
std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// Added out of layer order, and within a layer out of name order.
PC_PROCESS_STATE_RESET(Core, "test b", [] { Ran().push_back("core b"); });
PC_PROCESS_STATE_RESET(Engine, "test", [] { Ran().push_back("engine"); });
PC_PROCESS_STATE_RESET(Game, "test", [] { Ran().push_back("game"); });
PC_PROCESS_STATE_RESET(Core, "test a", [] { Ran().push_back("core a"); });
PC_PROCESS_STATE_RESET(Services, "test", [] { Ran().push_back("services"); });

TEST(ProcessStateTest, ResetsRunFromTheGameDownToTheCoreAndByNameWithinALayer) {
    // The resets stay registered for the whole process, so a Reset in another test appends here
    // too.
    Ran().clear();
    ProcessState::Reset();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"game", "services", "engine", "core a", "core b"}));

    const std::vector<std::string> names = ProcessState::Names();
    const auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    // A name that is not found gives names.size(), so this proves the entry exists before
    // positions are compared.
    ASSERT_LT(at("game/test"), static_cast<long>(names.size()));
    EXPECT_LT(at("game/test"), at("services/test"));
    EXPECT_LT(at("services/test"), at("engine/test"));
    EXPECT_LT(at("engine/test"), at("core/test a"));
}

TEST(ProcessStateTest, TheCorePutsTheClockAndTheLoggedOnceKeysBack) {
    engine::Time::timeScale = 0.0f;
    engine::Time::fixedDeltaTime = 0.01f;
    engine::Time::frameCount = 12;
    engine::LogCapture cap;
    engine::Debug::LogOnce(engine::LogLevel::Warning, "process-state-test", "once");
    engine::Debug::LogOnce(engine::LogLevel::Warning, "process-state-test", "once");
    EXPECT_EQ(cap.Count("once"), 1);

    ProcessState::Reset();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(engine::Time::frameCount, 0);
    engine::Debug::LogOnce(engine::LogLevel::Warning, "process-state-test", "once");
    // Two in total: one from before the reset, one after it.
    EXPECT_EQ(cap.Count("once"), 2) << "the key was forgotten";
}

}  // namespace
