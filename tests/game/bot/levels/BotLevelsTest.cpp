// The bot on small levels of the shipped sections, in the real game: it takes the better of two
// gates, gets over a spike wall untouched, and cuts on into the tower up to the highest
// multiplier its sections can reach.

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/bot/BotGameTest.h"
#include "game/bot/BotPilot.h"
#include "game/bot/BotReport.h"
#include "game/common/Menu.h"
#include "game/content/ending/Ending.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/content/gates/Gate.h"
#include "game/content/obstacles/Spike.h"
#include "game/content/obstacles/SpikeWall.h"
#include "game/paper/strip/Paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int Sections() {
    Paper* paper = Paper::main.get();
    return paper ? static_cast<int>(std::lround(paper->GetLenght() / paper->resolution)) : 0;
}

class BotLevelsTest : public testsupport::BotGameTest {
protected:
    /// Plays the fixture level with `watch` called after every frame; true when the bot won it.
    bool PlayLevel(const std::vector<std::string>& sections, int32_t seed,
                   const std::function<void()>& watch) {
        StartGame(seed);
        if (!UseLevel(sections)) return false;
        BotOptions options;
        options.tries = 1;
        BotPlayer& bot = BotPlayer::Install(engine, options);
        RunUntil(
            [&] {
                watch();
                return bot.done();
            },
            120.0f);
        std::fputs(BotReport::Table(bot.results()).c_str(), stdout);
        return bot.done() && bot.allWon();
    }
};

TEST_F(BotLevelsTest, TakesTheBetterOfTwoGates) {
    // The gates' operations and values are drawn at random: several seeds put the better gate
    // above and below.
    int upperTaken = 0, lowerTaken = 0;
    for (const int32_t seed : {11, 12, 13, 14}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        int before = 0;
        bool judged = false;
        const bool won = PlayLevel({"straight", "gates_multiply"}, seed, [&] {
            if (judged) return;
            const std::vector<Gate*> gates = engine::FindObjectsOfType<Gate>();
            const auto taken =
                std::find_if(gates.begin(), gates.end(), [](const Gate* g) { return g->collected; });
            if (taken == gates.end()) {
                before = Sections();
                return;
            }
            judged = true;
            int best = 0;
            for (const Gate* g : gates)
                best = std::max(best, BotPilot::SectionsAfterGate(g->gateType, g->value, before));
            EXPECT_EQ(BotPilot::SectionsAfterGate((*taken)->gateType, (*taken)->value, before), best)
                << "took " << (*taken)->Text() << " on " << before << " sections";
            ((*taken)->transform()->localPosition().y > 3.0f ? upperTaken : lowerTaken)++;
        });
        EXPECT_TRUE(judged) << "no gate was passed";
        EXPECT_TRUE(won);
        scene.Restart();
    }
    EXPECT_GT(upperTaken + lowerTaken, 0);
}

TEST_F(BotLevelsTest, GetsOverASpikeWallUntouched) {
    bool sawWall = false, wallBroken = false, spikeHit = false;
    const bool won = PlayLevel({"straight", "spikes"}, 5, [&] {
        for (const SpikeWall* wall : engine::FindObjectsOfType<SpikeWall>()) {
            sawWall = true;
            wallBroken = wallBroken || wall->broken;
            for (const auto& spike : wall->spikes)
                if (spike && spike->collide) spikeHit = true;
        }
    });
    EXPECT_TRUE(sawWall) << "the level has no spike wall";
    EXPECT_FALSE(wallBroken) << "the strip hit the spike wall";
    EXPECT_FALSE(spikeHit);
    EXPECT_TRUE(won);
}

TEST_F(BotLevelsTest, CutsIntoTheTowerUpToTheHighestMultiplierItCanReach) {
    struct Case {
        const char* name;
        std::vector<std::string> sections;
    };
    const Case cases[] = {
        {"the strip as printed", {"straight"}},
        {"after a gate row", {"straight", "components_gates"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int atRow = -1;
        std::vector<float> values;
        int perValue = 0;
        const bool won = PlayLevel(c.sections, 21, [&] {
            if (atRow < 0 && MenuManager::instance && MenuManager::instance->currentMenu() == Menu::Ending) {
                atRow = Sections();
                if (const Ending* ending = engine::FindObjectOfType<Ending>()) {
                    values = ending->multiplicators;
                    perValue = ending->multiplicatorLenght;
                }
            }
        });
        ASSERT_TRUE(won);
        ASSERT_GT(atRow, 0) << "the tower's row was never entered";
        ASSERT_GT(perValue, 0);
        // Each box cut costs a section and the box met with the last one still counts: the
        // furthest box within reach is box min(sections, boxes).
        const int reach = std::min(atRow, perValue * static_cast<int>(values.size()));
        const float expected = reach >= perValue ? values[static_cast<size_t>(reach / perValue - 1)] : 1.0f;
        ASSERT_NE(EndingMultiplicatorManager::instance.get(), nullptr);
        EXPECT_FLOAT_EQ(EndingMultiplicatorManager::instance->multiplicatorValue(), expected)
            << atRow << " sections at the row";
        scene.Restart();
    }
}

}  // namespace
