// The game's share of the process reset: its static hooks, flags and counters are as a fresh
// program has them once the process is reset, so no test sees what an earlier one plugged in.
// (The scene hooks hold their owners weakly and read as absent once the scene is gone anyway.)

#include "support/engine/TestScene.h"

#include "engine/core/ProcessState.h"
#include "engine/math/Vector3.h"
#include "game/behaviours/ChangeColor.h"
#include "game/behaviours/Rainbownizer.h"
#include "game/bot/BotPlayer.h"
#include "game/flow/managers/MyAB.h"
#include "game/geometry/mathlib/GizmoLines.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paper/visuals/PaperParticles.h"
#include "game/paths/Path3D.h"

#include <gtest/gtest.h>

namespace {

TEST(GameProcessState, StaticHooksFlagsAndCountersStartOverAfterAReset) {
    {
        testsupport::TestScene scene;
        PaperSection::findBladeBox = [](const PaperSection&) { return nullptr; };
        PaperParticles::playSystem = [](engine::Component*, bool) {};
        FlightController::bigCutTargetOf = [](engine::GameObject*) { return nullptr; };
        Paper::paperSizeBeforeGameOver = engine::Vector3(1, 2, 3);
        Path3D::IDseter = 7;
        MyAB::NewControls_iOS = true;
        MyAB::BonusLevel_Android = false;
        MyAB::ZoningLevelNumber_iOS = 9;
        GizmoLines::main().enabled = true;
        GizmoLines::main().Add({{engine::Vector3::zero, engine::Vector3::one}});
        Rainbownizer::isInit = true;
        Rainbownizer::color = engine::Color::red;
        ChangeColor::lastApplyFrame = 12;
        BotPlayer::lastResults.push_back(BotLevelResult{});
    }
    // The scene's end reset the process; the test main does too after each test.
    EXPECT_FALSE(PaperSection::findBladeBox);
    EXPECT_FALSE(PaperParticles::playSystem);
    EXPECT_FALSE(FlightController::bigCutTargetOf);
    EXPECT_EQ(Paper::paperSizeBeforeGameOver, engine::Vector3::zero);
    EXPECT_EQ(Path3D::IDseter, 0);
    EXPECT_FALSE(MyAB::NewControls_iOS);
    EXPECT_TRUE(MyAB::BonusLevel_Android);
    EXPECT_EQ(MyAB::ZoningLevelNumber_iOS, 5);
    EXPECT_FALSE(GizmoLines::main().enabled);
    EXPECT_TRUE(GizmoLines::main().lines().empty());
    EXPECT_FALSE(Rainbownizer::isInit);
    EXPECT_EQ(Rainbownizer::color, engine::Color::white);
    EXPECT_EQ(ChangeColor::lastApplyFrame, -1);
    EXPECT_TRUE(BotPlayer::lastResults.empty());
}

}  // namespace
