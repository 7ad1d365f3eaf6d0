// The level named on the command line (--level) is checked before the run starts.
#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/GameStartup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// CheckStartLevel takes no level name; it reads the one in the application's configured options,
// so this has to run before each check.
void LaunchWithLevel(const std::string& level) {
    engine::LaunchOptions options;
    options.level = level;
    engine::Application::Configure(options);
}

TEST(StartLevelTest, NoLevelOrAShippedLevelIsFine) {
    for (const char* level : {"", "bonus", "level_01", "sandbox"}) {
        SCOPED_TRACE(level);
        LaunchWithLevel(level);
        // Declared inside the loop, so a message left by one level can't fail the next.
        std::string error;
        EXPECT_TRUE(CheckStartLevel(error)) << error;
        EXPECT_TRUE(error.empty());
    }
}

TEST(StartLevelTest, AnUnknownLevelIsRefusedWithTheNamesThereAre) {
    LaunchWithLevel("nowhere");
    std::string error;
    EXPECT_FALSE(CheckStartLevel(error));
    // The refusal must quote the name that was asked for as well as list levels that do exist.
    EXPECT_NE(error.find("no level named \"nowhere\""), std::string::npos) << error;
    EXPECT_NE(error.find("level_01"), std::string::npos) << error;
    EXPECT_NE(error.find("bonus"), std::string::npos) << error;
}

}  // namespace
