/*
 * Turns the bot's list of level results into a fixed-width text table and into named entries of
 * the run report. Both methods only read the list and count the wins for themselves, so neither
 * relies on the other having been called; publishing builds the table anew and stores it beside
 * the counters.
 */
#include "game/bot/BotReport.h"

#include "engine/core/Format.h"
#include "engine/platform/RunReport.h"

#include <cstdio>

std::string BotReport::Table(const std::vector<BotLevelResult>& results) {
    std::string text;
    char line[256];
    // The column widths here mirror those of the row format in the loop, so a width changed in one
    // must change in the other.
    std::snprintf(line, sizeof line, "%-5s %-28s %-5s %7s %6s %5s %6s %6s %6s %7s %5s  %s\n", "level", "file",
                  "won", "time s", "score", "mult", "coins", "fewest", "most", "revives", "tries", "cause");
    text += line;
    int won = 0;
    double seconds = 0.0;
    for (const BotLevelResult& r : results) {
        won += r.won ? 1 : 0;
        seconds += r.gameSeconds;
        // The multiplier keeps two significant digits: 1.0 prints as 1 and 2.5 as 2.5. An empty
        // cause becomes a dash.
        std::snprintf(line, sizeof line, "%-5d %-28s %-5s %7.1f %6d %5.2g %6d %6d %6d %7d %5d  %s\n", r.level,
                      r.levelName.c_str(), r.won ? "won" : "LOST", r.gameSeconds, r.score,
                      static_cast<double>(r.multiplier), r.coinsPaid, r.fewestSections, r.mostSections,
                      r.revivesUsed, r.tries, r.cause.empty() ? "-" : r.cause.c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "won %d of %zu levels in %.1f s of game time\n", won, results.size(),
                  seconds);
    text += line;
    return text;
}

void BotReport::Publish(const std::vector<BotLevelResult>& results) {
    using engine::RunReport;
    int won = 0;
    for (const BotLevelResult& r : results) {
        won += r.won ? 1 : 0;
        // Level 7 gives the prefix "bot.level.7.", so results with the same level number share
        // their keys.
        const std::string key = engine::Fmt("bot.level.{}.", r.level);
        RunReport::SetCounter(key + "won", r.won ? 1.0 : 0.0);
        RunReport::SetCounter(key + "gameSeconds", r.gameSeconds);
        RunReport::SetCounter(key + "score", r.score);
        RunReport::SetCounter(key + "multiplier", r.multiplier);
        RunReport::SetCounter(key + "coinsPaid", r.coinsPaid);
        RunReport::SetCounter(key + "fewestSections", r.fewestSections);
        RunReport::SetCounter(key + "mostSections", r.mostSections);
        RunReport::SetCounter(key + "revivesUsed", r.revivesUsed);
        RunReport::SetCounter(key + "tries", r.tries);
        RunReport::SetString(key + "name", r.levelName);
        RunReport::SetString(key + "result", r.won ? "won" : "lost");
        RunReport::SetString(key + "cause", r.cause);
    }
    RunReport::SetCounter("bot.levels", static_cast<double>(results.size()));
    RunReport::SetCounter("bot.won", won);
    // Converted before subtracting, so the arithmetic is not unsigned: 5 results with 3 won give
    // 2.
    RunReport::SetCounter("bot.lost", static_cast<double>(results.size()) - won);
    RunReport::SetString("bot.table", Table(results));
}
