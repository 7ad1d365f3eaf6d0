// The bot plays every level the game scene ships with (the level numbers 0 to 5 of the default
// device profile: the hand-made levels, the procedural level twice and the bonus level) from the
// start screen to the win screen, and wins each within its tries. Prints its table.

#include "game/bot/BotGameTest.h"
#include "game/bot/BotReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

class ShippedLevelsTest : public testsupport::BotGameTest {};

TEST_F(ShippedLevelsTest, TheBotWinsEveryShippedLevel) {
    StartGame(20270101);
    BotOptions options;
    options.lastLevel = 5;
    options.tries = 3;
    BotPlayer& bot = Play(options, 6 * 3 * options.softlockSeconds);
    std::fputs(BotReport::Table(bot.results()).c_str(), stdout);

    ASSERT_TRUE(bot.done()) << "the bot did not finish";
    ASSERT_EQ(bot.results().size(), 6u);
    std::set<std::string> files;
    for (const BotLevelResult& r : bot.results()) {
        SCOPED_TRACE(r.levelName);
        EXPECT_TRUE(r.won) << r.cause;
        EXPECT_GT(r.score, 0);
        EXPECT_GE(r.multiplier, 1.0f);
        EXPECT_GT(r.coinsPaid, 0) << "the win pays coins";
        EXPECT_LE(r.fewestSections, r.mostSections);
        files.insert(r.levelName);
    }
    EXPECT_EQ(files, (std::set<std::string>{"levels/components_printer.json", "levels/play_00.json",
                                            "levels/play_01.json", "levels/play_procedural.json",
                                            "levels/play_bonus.json"}));
}

}  // namespace
