// The haptic manager: the wait window with its priorities, the platform caps, the switch kept in
// the preference store and the first-launch rule.
#include "FeedbackTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/feedback/HapticManager.h"
#include "services/haptics/Vibration.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::DeviceProfile;
using engine::PlayerPrefs;
using haptics::HapticEngineCall;
using haptics::HapticKind;
using haptics::Vibration;

// Builds managers under controlled preferences. Haptics are off after a first launch, so most
// tests need the stored keys written beforehand.
class HapticManagerTest : public testsupport::FeedbackTest {
protected:
    /// A manager on `profile` with haptics switched on by the player (not a first launch).
    HapticManager* Make(DeviceProfile profile, bool firstLaunch = false) {
        // The profile has to be set before the component is added, because the manager takes its
        // frequency cap from the platform.
        UsePlatform(profile);
        if (!firstLaunch) {
            // Marks the first launch as already done; otherwise the manager would store haptics as
            // disabled. Both keys are written before the manager can read them.
            PlayerPrefs::SetInt("hapticInit", 1);
            PlayerPrefs::SetInt("hapticDisable", 0);
        }
        HapticManager* manager = engine::GameObject::Create("Haptics")->AddComponent<HapticManager>();
        Tick();
        return manager;
    }
};

// One haptic request at a moment of the game clock, with the outcome expected for it. The reason
// text is printed on failure.
struct Request {
    float time;
    int priority;
    float requestWait;
    bool vibrates;
    const char* why;
};

// A named series of requests for one platform. The requests depend on each other, since every one
// that passes opens a new wait for those after it.
struct WindowCase {
    const char* name;
    DeviceProfile profile;
    std::vector<Request> requests;
};

// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case runs its requests in time order on a fresh manager.
const WindowCase kWindowCases[] = {
    {"AndroidCapAndAStrongerPriority",
     DeviceProfile::Android,
     {{5.00f, 10, 0.0f, true, "first request"},
      {5.01f, 50, 0.0f, true, "a higher priority cuts into the wait"},
      {5.03f, 10, 0.0f, false, "inside the wait opened at 5.01 (until 5.06), lower priority"},
      {5.07f, 10, 0.0f, true, "after the wait"}}},
    {"AndroidEqualPriorityWaitsForTheCap",
     DeviceProfile::Android,
     {{5.00f, 10, 0.0f, true, "first request"},
      {5.03f, 10, 0.0f, false, "equal priority before 5.05"},
      {5.06f, 10, 0.0f, true, "equal priority after 5.05"}}},
    {"AfterTheWaitALowerPriorityVibrates",
     DeviceProfile::Android,
     {{5.00f, 50, 0.1f, true, "spike"}, {5.2f, 10, 0.0f, true, "blade, after the spike's wait"}}},
    {"ARequestWaitLongerThanTheCapHolds",
     DeviceProfile::Android,
     {{5.00f, 15, 0.1f, true, "pickup: wait 0.1 > 1/20"},
      {5.08f, 15, 0.0f, false, "inside the pickup's 0.1 s"},
      {5.12f, 15, 0.0f, true, "after it"}}},
    {"IPhoneCapIsAHundredth",
     DeviceProfile::iOS,
     {{5.00f, 10, 0.0f, true, "first"},
      {5.005f, 10, 0.0f, false, "within 1/100 s"},
      {5.02f, 10, 0.0f, true, "after 1/100 s"}}},
    {"DesktopHasNoCap",
     DeviceProfile::Desktop,
     {{5.00f, 10, 0.0f, true, "first"},
      {5.001f, 10, 0.0f, true, "no cap, no wait asked"},
      {5.002f, 10, 0.5f, true, "asks for half a second"},
      {5.3f, 10, 0.0f, false, "held by the requestWait alone"},
      {5.3f, 11, 0.0f, true, "a higher priority gets through"}}},
};

// Combines the fixture's Make with the parameter interface, so each row of the table runs as its
// own test.
class HapticWindowTest : public HapticManagerTest, public ::testing::WithParamInterface<WindowCase> {};

// A passing request closes the window until its time plus the larger of its own wait and 1 / cap.
// On Android, a request at 5.00 with wait 0 holds until 5.05; with wait 0.1 it holds until 5.10,
// so one at 5.08 is dropped and one at 5.12 passes.
TEST_P(HapticWindowTest, OnlyAStrictlyHigherPriorityCutsIntoTheWait) {
    const WindowCase& c = GetParam();
    HapticManager* manager = Make(c.profile);
    int64_t expected = 0;
    for (const Request& r : c.requests) {
        // The clock can only move forward, so the times must not decrease. Two requests may share
        // a time, as the two at 5.3 do; no frame runs between them.
        AdvanceTo(r.time);
        // Comparing the total before and after the call ties the result to this single request.
        const int64_t before = Vibration::TotalRequests();
        manager->MediumImpact(r.priority, r.requestWait);
        EXPECT_EQ(Vibration::TotalRequests() - before, r.vibrates ? 1 : 0)
            << "at " << r.time << ": " << r.why;
        if (r.vibrates) ++expected;
    }
    // The sum per kind also shows that every request which passed was recorded as a medium impact.
    EXPECT_EQ(Vibration::CountRequests(HapticKind::MediumImpact), expected);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HapticWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HapticManagerTest, APassingRequestSetsTheWaitAndThePriority) {
    HapticManager* manager = Make(DeviceProfile::Android);
    EXPECT_FLOAT_EQ(manager->maxFrequency, 20.0f);
    AdvanceTo(5.0f);
    manager->Vibrate(HapticKind::MediumImpact, 10, 0.0f);
    // The cap of 20 per second gives 1 / 20 = 0.05 s, which is longer than the requested wait of
    // 0, so the window ends at 5.05.
    EXPECT_FLOAT_EQ(manager->timeToWait, 5.05f);
    EXPECT_EQ(manager->currenyPriority, 10);
    AdvanceTo(5.25f);
    manager->Vibrate(HapticKind::HeavyImpact, 50, 0.1f);
    // Here the requested 0.1 s is longer than the cap's 0.05 s, so the window ends at 5.25 + 0.1 =
    // 5.35.
    EXPECT_FLOAT_EQ(manager->timeToWait, 5.35f);
    EXPECT_EQ(manager->currenyPriority, 50);
    // Dropped requests leave the window alone.
    manager->Vibrate(HapticKind::MediumImpact, 10, 3.0f);
    // Had the dropped request been allowed to write, its wait of 3 s would have moved the end to
    // 8.25 and its priority would have replaced 50.
    EXPECT_FLOAT_EQ(manager->timeToWait, 5.35f);
    EXPECT_EQ(manager->currenyPriority, 50);
}

// The test needs exact equality, so it uses 5.0, 0.25 and 5.25, which float holds exactly, and the
// desktop profile, whose cap adds no time of its own.
TEST_F(HapticManagerTest, AtExactlyTheEndOfTheWaitAnEqualPriorityIsStillDropped) {
    HapticManager* manager = Make(DeviceProfile::Desktop);
    AdvanceTo(5.0f);
    manager->Vibrate(HapticKind::LightImpact, 10, 0.25f);
    ASSERT_EQ(manager->timeToWait, 5.25f);
    AdvanceTo(5.25f);
    ASSERT_EQ(engine::Time::time, 5.25f);
    // Both calls happen when the clock equals the end of the wait. Neither passes, so the clock
    // must be strictly past the end before an equal or lower priority is accepted.
    manager->Vibrate(HapticKind::LightImpact, 10, 0.0f);
    manager->Vibrate(HapticKind::LightImpact, 9, 0.0f);
    EXPECT_EQ(Vibration::CountRequests(HapticKind::LightImpact), 1);
    // One short frame brings the clock to 5.265625, past the end, and now even the lower priority
    // 9 gets through.
    Tick(1, 1.0f / 64.0f);
    manager->Vibrate(HapticKind::LightImpact, 9, 0.0f);
    EXPECT_EQ(Vibration::CountRequests(HapticKind::LightImpact), 2);
}

TEST_F(HapticManagerTest, TheKindIsPassedThroughUnchanged) {
    HapticManager* manager = Make(DeviceProfile::Desktop);
    const HapticKind kinds[] = {HapticKind::Selection, HapticKind::Success,     HapticKind::Warning,
                                HapticKind::Failure,   HapticKind::RigidImpact, HapticKind::SoftImpact};
    // No cap and no wait, but the same moment: each request needs a higher priority than the last.
    int priority = 10;
    // The priorities run from 11 to 16 here and go on to 17 and 18 for the two named calls. With a
    // repeated priority, the later request would be dropped at this unchanged time.
    for (HapticKind kind : kinds)
        manager->Vibrate(kind, ++priority, 0.0f);
    manager->LightImpact(++priority, 0.0f);
    manager->HeavyImpact(++priority, 0.0f);
    // Requests are recorded in call order, so the six kinds from the loop come first and the two
    // named impacts take places 6 and 7.
    const auto& requests = Vibration::requests();
    ASSERT_EQ(requests.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(requests[i].kind, kinds[i]);
    EXPECT_EQ(requests[6].kind, HapticKind::LightImpact);
    EXPECT_EQ(requests[7].kind, HapticKind::HeavyImpact);
}

TEST_F(HapticManagerTest, SwitchedOffItNeverVibratesAndTheSwitchIsStored) {
    HapticManager* manager = Make(DeviceProfile::Android);
    manager->hapticEnable(false);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticDisable"), 1);
    EXPECT_FALSE(manager->hapticEnable());
    // The engine must stop as part of the switch call; no frame runs in between.
    EXPECT_FALSE(Vibration::hapticEngineRunning());
    manager->HeavyImpact(100, 0.0f);
    EXPECT_EQ(Vibration::TotalRequests(), 0);
    // Switched off elsewhere (the settings' key) is read at each request too.
    manager->hapticEnable(true);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticDisable"), 0);
    EXPECT_TRUE(Vibration::hapticEngineRunning());
    // Writes the key without going through the manager, so a value cached inside it would let the
    // next request pass.
    PlayerPrefs::SetInt("hapticDisable", 1);
    manager->HeavyImpact(100, 0.0f);
    EXPECT_EQ(Vibration::TotalRequests(), 0);
    PlayerPrefs::SetInt("hapticDisable", 0);
    // The clock has not moved and the priority is the same 100 as before, so this also shows that
    // requests refused while switched off open no wait window.
    manager->HeavyImpact(100, 0.0f);
    EXPECT_EQ(Vibration::TotalRequests(), 1);
}

TEST_F(HapticManagerTest, AFirstLaunchStartsWithHapticsOffUntilThePlayerTurnsThemOn) {
    // Leaves both preference keys unwritten, which is what makes the manager treat this as a first
    // launch.
    HapticManager* manager = Make(DeviceProfile::iOS, /*firstLaunch=*/true);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticDisable"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticInit"), 1);
    EXPECT_FALSE(manager->hapticEnable());
    // Released on wake, never started: haptics are off.
    ASSERT_EQ(Vibration::engineEvents().size(), 1u);
    EXPECT_EQ(Vibration::engineEvents()[0].call, HapticEngineCall::Release);
    manager->MediumImpact(10, 0.0f);
    EXPECT_EQ(Vibration::TotalRequests(), 0);

    // The next launch keeps the player's choice.
    manager->hapticEnable(true);
    // The restart stands for a second launch with the same preferences. Make is not used
    // afterwards because it would write the keys itself and hide whether the player's choice was
    // kept.
    scene.Restart();
    engine::GameObject::Create("Haptics")->AddComponent<HapticManager>();
    Tick();
    ASSERT_NE(HapticManager::instance.get(), nullptr);
    EXPECT_TRUE(HapticManager::instance->hapticEnable());
    // Looks at the last event, since the list still holds those from the first manager.
    EXPECT_EQ(Vibration::engineEvents().back().call, HapticEngineCall::Initialize);
    HapticManager::instance->MediumImpact(10, 0.0f);
    // The request refused during the first launch was not counted, so the total is 1.
    EXPECT_EQ(Vibration::TotalRequests(), 1);
}

TEST_F(HapticManagerTest, OnStartTheEngineRunsWhenHapticsAreOn) {
    Make(DeviceProfile::iOS);
    ASSERT_EQ(Vibration::engineEvents().size(), 1u);
    EXPECT_EQ(Vibration::engineEvents()[0].call, HapticEngineCall::Initialize);
    EXPECT_TRUE(Vibration::hapticEngineRunning());
}

// An infinite frequency means a wait of 1 / infinity = 0, which is how the desktop profile ends up
// without a cap.
TEST_F(HapticManagerTest, TheCapFollowsThePlatform) {
    struct {
        DeviceProfile profile;
        float cap;
    } const cases[] = {{DeviceProfile::iOS, 100.0f},
                       {DeviceProfile::Android, 20.0f},
                       {DeviceProfile::Desktop, engine::Mathf::Infinity}};
    for (const auto& c : cases) {
        HapticManager* manager = Make(c.profile);
        EXPECT_EQ(manager->maxFrequency, c.cap) << engine::DeviceProfileName(c.profile);
        // The loop adds managers to the same scene without removing the earlier ones, so
        // `instance` has to follow the newest.
        EXPECT_EQ(HapticManager::instance.get(), manager);
    }
}

}  // namespace
