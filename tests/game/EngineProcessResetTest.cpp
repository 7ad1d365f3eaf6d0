// The engine modules' share of the process reset, checked here where every module is linked: each
// row changes one module's state through the module's own calls, resets the process and checks
// the state is as a fresh program has it.

#include "engine/assets/Assets.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// One row of the table. The test calls changed three times: before change, after it and after the
// reset. It must therefore read the module's live state on each call and leave nothing altered
// itself.
struct ResetCase {
    const char* name;
    std::function<void()> change;
    /// True while the change is in place.
    std::function<bool()> changed;
};

class EngineProcessReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(EngineProcessReset, PutsTheModulesStateBack) {
    const ResetCase& c = GetParam();
    // The font row needs a real font file on the machine. Without one it could never reach its
    // changed state, so it is skipped rather than failed.
    if (std::string(c.name) == "font cache" && engine::Font::DefaultFile().empty())
        GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
    // State left over from an earlier test would make the row meaningless, so it stops here.
    ASSERT_FALSE(c.changed()) << "a fresh test starts unchanged";
    c.change();
    // Shows that changed can see the change. Without this, a row whose change did nothing would
    // pass the last check even if the reset did nothing.
    ASSERT_TRUE(c.changed());
    engine::ProcessState::Reset();
    EXPECT_FALSE(c.changed());
}

// Held weakly so that the test does not keep the font alive itself: after the reset, lock gives
// null once nobody else owns it.
std::weak_ptr<engine::Font> gFont;

INSTANTIATE_TEST_SUITE_P(
    Modules, EngineProcessReset,
    ::testing::Values(
        ResetCase{"screen", [] { engine::Screen::SetSize(1080, 1920); },
                  [] { return engine::Screen::width() != engine::Screen::kDefaultWidth; }},
        ResetCase{"input", [] { engine::InputState::FeedKey(engine::KeyCode::Space, true); },
                  [] { return engine::InputState::pendingCount() > 0; }},
        ResetCase{"physics",
                  [] {
                      engine::Physics::IgnoreLayerCollision(3, 4);
                      engine::Physics::gravity = {0, 0, 0};
                  },
                  [] {
                      // Either half left behind counts as changed, so the reset has to restore
                      // both the layer pair and the gravity.
                      return engine::Physics::GetIgnoreLayerCollision(3, 4) ||
                             engine::Physics::gravity.y == 0.0f;
                  }},
        ResetCase{"application",
                  [] {
                      engine::LaunchOptions o;
                      o.platform = engine::DeviceProfile::Android;
                      engine::Application::Configure(o);
                  },
                  [] { return engine::Application::deviceProfile() == engine::DeviceProfile::Android; }},
        ResetCase{"run report", [] { engine::RunReport::SetCounter("process.reset", 1); },
                  [] { return !engine::RunReport::counters().empty(); }},
        ResetCase{"render settings", [] { engine::RenderSettings::fog(true); },
                  [] { return engine::RenderSettings::fog(); }},
        ResetCase{"player prefs", [] { engine::PlayerPrefs::SetInt("process.reset", 1); },
                  [] { return engine::PlayerPrefs::GetInt("process.reset") == 1; }},
        ResetCase{"assets", [] { engine::Assets::SetRoot("/nowhere"); },
                  [] { return engine::Assets::root() != PAPERCUT_DEFAULT_ASSETS; }},
        ResetCase{"font cache", [] { gFont = engine::Font::Get(engine::Font::DefaultFile(), 41); },
                  [] {
                      auto font = gFont.lock();
                      // The null test comes first: once the font is gone, Get is not called, so
                      // the check does not load the font into the cache again.
                      return font && engine::Font::Get(engine::Font::DefaultFile(), 41) == font;
                  }}),
    [](const ::testing::TestParamInfo<ResetCase>& info) {
        // Test names may hold only letters, digits and underscores, so "player prefs" becomes
        // "player_prefs".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
