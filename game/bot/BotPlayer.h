#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "game/bot/BotEyes.h"
#include "game/bot/BotFinger.h"
#include "game/bot/BotPilot.h"
#include "game/bot/BotReport.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
}

/// What the bot is asked to play.
struct BotOptions {
    /// Last level number to play; the bot plays from the stored level number up to this one (-1:
    /// only the stored level).
    int lastLevel = -1;
    /// Tries per level: a lost level (the retry screen, or a revive declined) is played again
    /// until it is won or this many tries are spent.
    int tries = 3;
    /// Whether the revive offer is taken (once per try) when it comes up.
    bool useRevives = true;
    /// On the first try of each level, lift the finger over the first deadly water the head
    /// reaches so the strip falls in: a loss in the water on purpose (to be revived or retried).
    bool sinkInWater = false;
    /// A try with no end after this much game time is a softlock (seconds).
    float softlockSeconds = 180.0f;
    /// A flying strip whose head has not gained ground for this long has stopped (seconds).
    float stallSeconds = 12.0f;
    /// A screen that waits this long for the bot without anything happening is a softlock too.
    float screenSeconds = 30.0f;
    /// Print the table on the terminal and quit the program when done (the program's --bot).
    bool quitWhenDone = false;
};

/// The bot that plays the game scene like a player: it waits out the start screen and holds to
/// feed the strip out of the printer, flies each level with BotPilot through the finger only,
/// takes the revive offer, retries lost levels, declines the win screen's multiplied reward to go
/// on, and keeps the per-level table. A level whose try neither ends nor moves is failed as a
/// softlock, which also ends the run (no button can undo it). Joins the engine's frame at its end,
/// so each decision is made on the frame just simulated and reaches the game on the next.
class BotPlayer : public engine::EngineSystem {
public:
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::Bot;

    /// Joins `engine`'s frame (owned by the engine); again replaces the options of the one there.
    static BotPlayer& Install(engine::Engine& engine, const BotOptions& options);
    /// The bot of `engine`, or null.
    static BotPlayer* Of(engine::Engine& engine);
    /// The results of the last bot that finished in this process (the program's exit status).
    static inline std::vector<BotLevelResult> lastResults;

    explicit BotPlayer(const BotOptions& options) : options_(options) {}

    void OnFrameEnd() override;

    /// Every level of the range has been played (or the run stopped on a lost level).
    bool done() const { return done_; }
    const std::vector<BotLevelResult>& results() const { return results_; }
    const BotOptions& options() const { return options_; }
    const BotPilot& pilot() const { return pilot_; }
    /// Whether every level played was won (false before any was played).
    bool allWon() const;

private:
    enum class Screen { None, Start, Flying, Lost, Won };

    void OnStartScreen(float dt);
    void OnFlying(float dt);
    void OnLost(float dt);
    void OnWon(float dt);
    void BeginTry();
    /// The try is lost: again when tries are left, else the level and the run.
    void LoseTry(const std::string& cause);
    void Finish(const std::string& failure);
    BotLevelResult& Current();
    std::string CauseOfLoss() const;

    BotOptions options_;
    BotEyes eyes_;
    BotFinger finger_;
    BotPilot pilot_;
    std::vector<BotLevelResult> results_;
    bool done_ = false;
    bool started_ = false;
    /// The level being played and whether a try of it runs.
    int level_ = -1;
    bool inTry_ = false;
    int moneyAtStart_ = 0;
    Screen screen_ = Screen::None;
    /// Game time on the present screen, and in the present try.
    float screenTime_ = 0.0f;
    float tryTime_ = 0.0f;
    /// Ground gained: the furthest head z of the try and the time since it grew.
    float bestZ_ = 0.0f;
    float stallTime_ = 0.0f;
    bool revivedThisTry_ = false;
    /// The level number whose strip was already sunk on purpose (-1: none yet).
    int sunkLevel_ = -1;
    /// Lifted over water on purpose until the head is lost or past `sinkEndZ_` (world z).
    bool sinking_ = false;
    float sinkEndZ_ = 0.0f;
    bool clicked_ = false;
    int lastSections_ = 0;
    /// What last took sections away from the strip ("spike", "gate", ...).
    std::string lastLossBy_;
};
