#pragma once

#include <string>
#include <vector>

/// How one level went for the bot.
struct BotLevelResult {
    /// The level number played.
    int level = 0;
    /// The level file played ("levels/play_00.json").
    std::string levelName;
    bool won = false;
    /// Why the last try was lost ("water", "out of paper (spike)", "softlock: ..."); empty when won.
    std::string cause;
    /// Game time of the level, all tries together (seconds).
    double gameSeconds = 0.0;
    /// Score of the level when it was won (or when the last try ended).
    int score = 0;
    /// The tower's multiplier when it was won (1 when no valued box was cut).
    float multiplier = 1.0f;
    /// Coins paid for the level (the balance after the win screen minus the balance at its start).
    int coinsPaid = 0;
    /// Fewest and most sections of the strip while flying, over all tries.
    int fewestSections = 0;
    int mostSections = 0;
    int revivesUsed = 0;
    /// Tries played (1 when won at the first go).
    int tries = 0;
};

/// The bot's per-level table: as text for the terminal and into the run report.
class BotReport {
public:
    /// The table, one line per level, with a header and a last line of totals.
    static std::string Table(const std::vector<BotLevelResult>& results);
    /// Writes the results to the run report: counters "bot.levels", "bot.won", "bot.lost" and
    /// per level "bot.level.N.{won,gameSeconds,score,multiplier,coinsPaid,fewestSections,
    /// mostSections,revivesUsed,tries}", strings "bot.level.N.{name,result,cause}" and "bot.table".
    static void Publish(const std::vector<BotLevelResult>& results);
};
