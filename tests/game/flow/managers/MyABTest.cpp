/*
 * Pins the values of the MyAB switches for each device profile. Application::Configure sets the
 * reported platform, and the MyAB functions are then called again to see what they answer under
 * it. The profile is shared state, so each check configures its own before reading.
 */
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/flow/managers/MyAB.h"

#include <gtest/gtest.h>

namespace {

// Replaces the launch options as a whole; everything but the platform has its default value.
void UseProfile(engine::DeviceProfile profile) {
    engine::LaunchOptions options;
    options.platform = profile;
    engine::Application::Configure(options);
}

// Holds a pointer to the function instead of its result, because the same flag is read three times
// under different profiles.
struct FlagRow {
    const char* name;
    bool (*read)();
    bool ios, android;
};

TEST(MyAB, FlagsFollowTheReportedPlatform) {
    const FlagRow rows[] = {
        {"PaperAB", &MyAB::PaperAB, false, false},
        {"ShorterLevels", &MyAB::ShorterLevels, false, false},
        {"BonusLevel", &MyAB::BonusLevel, true, true},
        {"Zoning", &MyAB::Zoning, false, false},
        {"RVAtStart", &MyAB::RVAtStart, true, false},
        {"NewContent", &MyAB::NewContent, true, true},
        {"EasierControls", &MyAB::EasierControls, false, false},
        {"NewControls", &MyAB::NewControls, false, false},
        {"MultiplierPortals", &MyAB::MultiplierPortals, false, false},
        {"SkinShop", &MyAB::SkinShop, true, true},
        {"VerticalSwords", &MyAB::VerticalSwords, false, false},
        {"BigCutLine", &MyAB::BigCutLine, false, false},
        {"ShorterLevelsV2", &MyAB::ShorterLevelsV2, false, false},
    };
    for (const FlagRow& row : rows) {
        UseProfile(engine::DeviceProfile::iOS);
        EXPECT_EQ(row.read(), row.ios) << row.name << " on iOS";
        UseProfile(engine::DeviceProfile::Android);
        EXPECT_EQ(row.read(), row.android) << row.name << " on Android";
        UseProfile(engine::DeviceProfile::Desktop);
        // No desktop column is needed: each flag in the table is expected to be off there, even
        // those that are on for both phones.
        EXPECT_FALSE(row.read()) << row.name << " on desktop";
    }
}

TEST(MyAB, ZoningLevelNumberIsFiveEverywhereByDefault) {
    for (auto profile :
         {engine::DeviceProfile::iOS, engine::DeviceProfile::Android, engine::DeviceProfile::Desktop}) {
        UseProfile(profile);
        EXPECT_EQ(MyAB::ZoningLevelNumber(), 5);
    }
    // The platform picks the stored value of its own twin.
    MyAB::ZoningLevelNumber_Android = 7;
    // With 7 stored for Android only, the two platforms can be told apart: Android answers 7 while
    // desktop still answers 5.
    UseProfile(engine::DeviceProfile::Android);
    EXPECT_EQ(MyAB::ZoningLevelNumber(), 7);
    EXPECT_TRUE(MyAB::Is_Android());
    EXPECT_FALSE(MyAB::Is_iOS());
    UseProfile(engine::DeviceProfile::Desktop);
    EXPECT_EQ(MyAB::ZoningLevelNumber(), 5);
    // The stored value is static and outlives this test, so 5 is put back for tests that run later
    // in the same process.
    MyAB::ZoningLevelNumber_Android = 5;
}

}  // namespace
