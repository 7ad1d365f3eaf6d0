/*
 * Checks components that set up the running game: FpsController applies a frame rate and vsync
 * count chosen by platform, DotwenManager reserves tween pools, and SingletonMB finds and caches
 * one component per concrete type. The first two change engine-wide settings, so the tests set or
 * measure the starting state before making the component. FpsController has done its work when
 * Make returns, whereas the tween pools grow only with the first Tick.
 */
#include "FlowTestSupport.h"

#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/QualitySettings.h"
#include "engine/tween/TweenManager.h"
#include "game/flow/managers/DotwenManager.h"
#include "game/flow/managers/FpsController.h"
#include "game/flow/managers/SingletonMB.h"

using namespace flowtest;

namespace {

class StartupComponentsTest : public FlowTest {};

// The values 30 and vsync on differ from what the phone rows expect, so a controller that did
// nothing would be noticed.
void UseProfile(engine::DeviceProfile profile) {
    engine::LaunchOptions options;
    options.platform = profile;
    options.fps = 30;
    options.vsync = true;
    engine::Application::Configure(options);
}

TEST_F(StartupComponentsTest, FrameRateFollowsThePlatformProfile) {
    struct Row {
        engine::DeviceProfile profile;
        int fps, vsync;
    };
    // The desktop profile is "any other platform": the launch settings (30 fps, vsync 1) stay.
    const Row rows[] = {
        {engine::DeviceProfile::iOS, 120, 2},
        {engine::DeviceProfile::Android, 45, 0},
        {engine::DeviceProfile::Desktop, 30, 1},
    };
    for (const Row& row : rows) {
        UseProfile(row.profile);
        ASSERT_EQ(engine::Application::targetFrameRate(), 30);
        // The callback sets the fields before the controller applies them; the checks below follow
        // without a Tick. The editor values 10 and 3 are there to show that no profile picks them.
        Make<FpsController>("Fps", [](FpsController& c) {
            c.TargetFpsEditor = 10;
            c.vSyncCountEditor = 3;
            c.TargetFpsIOS = 120;
            c.vSyncCountIOS = 2;
            c.TargetFpsAndroid = 45;
            c.vSyncCountAndroid = 0;
        });
        EXPECT_EQ(engine::Application::targetFrameRate(), row.fps) << static_cast<int>(row.profile);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), row.vsync) << static_cast<int>(row.profile);
    }
}

TEST_F(StartupComponentsTest, DefaultFrameRateIsSixtyWithoutVsyncOnPhones) {
    UseProfile(engine::DeviceProfile::Android);
    // Made without a callback, so the controller's own default fields are applied over the 30 fps
    // and vsync from the launch options.
    Make<FpsController>("Fps");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
}

TEST_F(StartupComponentsTest, TweenPoolsAreReservedOnStart) {
    engine::TweenManager* tweens = engine::TweenManager::instance();
    ASSERT_NE(tweens, nullptr);
    // The pools never shrink, so ask for more than any earlier test made.
    const int tweeners = tweens->tweenersCapacity() + 200;
    const int sequences = tweens->sequencesCapacity() + 50;
    auto* dotween = Make<DotwenManager>("Tweens");
    EXPECT_EQ(dotween->tweenersCapacity, 500);
    EXPECT_EQ(dotween->sequencesCapacity, 125);
    // Changing the sizes after Make still takes effect, because they are read when the component
    // starts in the next Tick.
    dotween->tweenersCapacity = tweeners;
    dotween->sequencesCapacity = sequences;
    EXPECT_LT(tweens->tweenersCapacity(), tweeners);  // nothing reserved before Start
    Tick();
    EXPECT_GE(tweens->tweenersCapacity(), tweeners);
    EXPECT_GE(tweens->sequencesCapacity(), sequences);
}

// Passes itself as the template argument, which gives it its own cached instance, and counts calls
// of the destroy hook that the base class offers to subclasses.
class PopupManager : public SingletonMB<PopupManager> {
    PC_COMPONENT(PopupManager)
public:
    // Static, so the count can still be read once the component is gone; the test sets it to zero
    // before the destruction it measures.
    static inline int destroyedSpecific = 0;

protected:
    void OnDestroySpecific() override { ++destroyedSpecific; }
};

class OtherManager : public SingletonMB<OtherManager> {};

TEST_F(StartupComponentsTest, SingletonFindsCachesAndWarnsAboutASecondOne) {
    // With no such component in the scene the result is empty, and this miss is not remembered:
    // the next call finds the first manager.
    EXPECT_FALSE(PopupManager::Instance());
    auto* first = Make<PopupManager>("First");
    EXPECT_EQ(PopupManager::Instance().get(), first);
    EXPECT_FALSE(OtherManager::Instance());  // one cache per concrete type

    auto* second = Make<PopupManager>("Second");
    engine::LogCapture cap;
    EXPECT_EQ(PopupManager::Instance().get(), first);  // cached: no search, no warning
    EXPECT_TRUE(cap.entries().empty());

    PopupManager::destroyedSpecific = 0;
    // Destroying the cached manager ends the cache, so the next call to Instance has to search the
    // scene.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(PopupManager::destroyedSpecific, 1);
    Make<PopupManager>("Third");
    EXPECT_EQ(PopupManager::Instance().get(), second);  // searched again: two in the scene
    // The search meets Second and Third, returns Second and warns once, naming the concrete type.
    EXPECT_EQ(cap.Count("There is more than one manager of this type in this scene : PopupManager"), 1)
        << cap.Text();

    // Called on the component, but it switches the whole game object that carries it.
    second->SetActive(false);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    second->SetActive(true);
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

}  // namespace
