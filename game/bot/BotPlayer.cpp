// The bot's run, screen by screen. It reads the menu the game shows (the start screen, the
// flight, the revive and retry screens, the win screen) and does what a player does there: waits
// for the start screen's first second and holds to launch, flies, clicks the revive, the retry or
// "no thanks". The level number it plays is the one the game shows; the run goes on until the
// range is done. Tries, times, the strip's length and the coins are noted per level for the table.

#include "game/bot/BotPlayer.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/bot/BotEyes.h"
#include "game/common/Menu.h"
#include "game/common/MenuType.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/launch/KatanaStand.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/strip/Paper.h"
#include "game/ui/hud/ReviveButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

PC_PROCESS_STATE_RESET(Game, "bot results", [] { BotPlayer::lastResults.clear(); });

namespace {

constexpr const char* kRevivePath = "GameUI/RevivePanel/Offer/Revive/Face";
constexpr const char* kReviveRefusalPath = "GameUI/RevivePanel/NoThanks/Hit";
constexpr const char* kRetryPath = "GameUI/RetryPanel/Retry/Button/Face";
constexpr const char* kWinRefusalPath = "GameUI/WinPanel/NoThanks/Hit";

/// Seconds the bot waits on a screen before it acts, as a player takes in what it shows.
constexpr float kStartScreenWait = 1.1f;
constexpr float kLostScreenWait = 0.6f;
/// On the win screen the coins are paid and the multiplier counted up first.
constexpr float kWinScreenWait = 2.0f;
/// After a revive the reviver hands the strip back once the finger holds.
constexpr float kReviveHoldWait = 1.2f;
/// Seconds without ground gained before the bot starts working a caught head loose.
constexpr float kWorkLooseAfter = 2.0f;

Paper* Strip() {
    return Paper::main.get();
}

int Sections() {
    Paper* paper = Strip();
    if (!paper || paper->resolution <= 0.0f) return 0;
    return static_cast<int>(std::lround(paper->GetLenght() / paper->resolution));
}

std::string LevelFile(const LevelManager& manager) {
    const Level* level = manager.currentLevel();
    if (!level) return "none";
    if (manager.forcedLevel.get() == level) return manager.forcedLevel.path();
    if (manager.bonusLevel.get() == level && manager.isBonusLevel()) return manager.bonusLevel.path();
    for (const auto& l : manager.levels)
        if (l.get() == level) return l.path();
    if (manager.proceduralLevel.get() == level) return manager.proceduralLevel.path();
    return "unnamed level";
}

}  // namespace

BotPlayer& BotPlayer::Install(engine::Engine& engine, const BotOptions& options) {
    if (BotPlayer* bot = Of(engine)) {
        bot->options_ = options;
        return *bot;
    }
    lastResults.clear();
    return *engine.AdoptSystem(kOrder, std::make_unique<BotPlayer>(options));
}

BotPlayer* BotPlayer::Of(engine::Engine& engine) {
    return engine.SystemAs<BotPlayer>(kOrder);
}

bool BotPlayer::allWon() const {
    return !results_.empty() &&
           std::all_of(results_.begin(), results_.end(), [](const BotLevelResult& r) { return r.won; });
}

BotLevelResult& BotPlayer::Current() {
    if (results_.empty() || results_.back().level != level_) {
        BotLevelResult r;
        r.level = level_;
        if (LevelManager::instance) r.levelName = LevelFile(*LevelManager::instance);
        results_.push_back(r);
    }
    return results_.back();
}

void BotPlayer::OnFrameEnd() {
    if (done_) return;
    const float dt = engine::Time::deltaTime;
    MenuManager* menu = MenuManager::instance.get();
    LevelManager* levels = LevelManager::instance.get();
    if (engine::SceneManager::GetActiveScene().name != "game" || !menu || !menu->isInit || !levels) {
        finger_.Lift();
        return;
    }
    if (!started_) {
        started_ = true;
        level_ = levels->levelNumber();
        if (options_.lastLevel < level_) options_.lastLevel = level_;
    }

    const MenuType type = menu->currentMenuType();
    const bool settled = menu->oldMenuType() == type;
    Screen screen = Screen::None;
    switch (menu->currentMenu()) {
        case Menu::Start:
            screen = Screen::Start;
            break;
        case Menu::Game:
        case Menu::Ending:
            screen = Screen::Flying;
            break;
        case Menu::GameOver:
            screen = Screen::Lost;
            break;
        case Menu::GameWon:
            screen = Screen::Won;
            break;
        case Menu::Shop:
            break;
    }
    if (screen != screen_) {
        screen_ = screen;
        screenTime_ = 0.0f;
        clicked_ = false;
    } else {
        screenTime_ += dt;
    }
    if (inTry_) tryTime_ += dt;
    // A screen that never settles or never lets the bot on is a softlock too.
    if (screen != Screen::Flying && screenTime_ > options_.screenSeconds) {
        const std::string cause = engine::Fmt("softlock: nothing happened on the {} screen for {} s",
                                              MenuTypeName(type), options_.screenSeconds);
        if (inTry_)
            LoseTry(cause);
        else
            Current().cause = cause;
        Finish("softlock");
        return;
    }
    if (!settled && screen != Screen::Flying) return;

    switch (screen) {
        case Screen::Start:
            OnStartScreen(dt);
            break;
        case Screen::Flying:
            OnFlying(dt);
            break;
        case Screen::Lost:
            OnLost(dt);
            break;
        case Screen::Won:
            OnWon(dt);
            break;
        case Screen::None:
            finger_.Lift();
            break;
    }
}

void BotPlayer::BeginTry() {
    inTry_ = true;
    tryTime_ = 0.0f;
    stallTime_ = 0.0f;
    bestZ_ = -1e9f;
    revivedThisTry_ = false;
    sinking_ = false;
    lastLossBy_.clear();
    lastSections_ = 0;
    pilot_.Reset();
    BotLevelResult& r = Current();
    if (r.tries == 0 && MoneyManager::instance) moneyAtStart_ = MoneyManager::instance->money();
    ++r.tries;
}

void BotPlayer::OnStartScreen(float) {
    LevelManager* levels = LevelManager::instance.get();
    const bool ready = levels->isLevelLoaded() && (Printer::main || KatanaStand::main);
    if (!ready) {
        finger_.Lift();
        return;
    }
    if (levels->levelNumber() != level_) {
        // A level was won and the next one is up.
        level_ = levels->levelNumber();
        if (level_ > options_.lastLevel) {
            Finish({});
            return;
        }
    }
    if (!inTry_) BeginTry();
    // Hold from the end of the first second until the launcher lets the strip go.
    finger_.Hold(screenTime_ >= kStartScreenWait);
}

void BotPlayer::OnFlying(float dt) {
    if (!inTry_) BeginTry();
    Paper* paper = Strip();
    FlightController* flight = paper ? paper->flightController.get() : nullptr;
    BotLevelResult& r = Current();
    const int sections = Sections();
    if (flight && flight->isPlaying && paper && !paper->paperSections.empty()) {
        r.fewestSections =
            r.tries == 1 && r.mostSections == 0 ? sections : std::min(r.fewestSections, sections);
        r.mostSections = std::max(r.mostSections, sections);
    }
    const BotView view = eyes_.Look();
    if (sections < lastSections_ && view.hasHead) {
        // Something just cut the strip: the nearest thing at the head names the loss.
        std::string by = "cut";
        float nearest = 2.5f;
        for (const BotView::Gate& g : view.gates)
            if (std::fabs(g.z - view.headZ) < nearest) nearest = std::fabs(g.z - view.headZ), by = "gate";
        for (const BotView::Solid& s : view.solids) {
            const float d = std::max({s.zMin - view.headZ, view.headZ - s.zMax, 0.0f});
            if (d < nearest && std::string_view(s.kind) != "solid") nearest = d, by = s.kind;
        }
        lastLossBy_ = by;
    }
    lastSections_ = sections;

    if (options_.sinkInWater && r.tries == 1 && sunkLevel_ != level_ && view.hasHead) {
        for (const BotView::Water& w : view.water) {
            if (view.headZ < w.zMin || view.headZ > w.zMax) continue;
            sunkLevel_ = level_;
            sinking_ = true;
            sinkEndZ_ = w.zMax;
        }
    }
    if (sinking_ && view.hasHead && view.headZ > sinkEndZ_) sinking_ = false;
    if (!flight || !flight->isPlaying) {
        // A strip waiting in the reviver (or the launcher): hold to let it go.
        finger_.Hold(screenTime_ >= kReviveHoldWait);
    } else if (sinking_) {
        finger_.Lift();
    } else {
        bool hold = pilot_.Decide(view);
        // A head that has made no ground for a while is caught on something (wedged between the
        // halves of a cut block, say): do what a player does and work it loose, climbing in
        // bursts, before the softlock rule gives up on it.
        if (stallTime_ > kWorkLooseAfter) hold = std::fmod(stallTime_ - kWorkLooseAfter, 1.5f) < 1.0f;
        finger_.Hold(hold);
    }

    // Ground gained; without a head (the strip is gone while the level goes on) none is.
    if (view.hasHead && view.headZ > bestZ_ + 0.5f) {
        bestZ_ = view.headZ;
        stallTime_ = 0.0f;
    } else {
        stallTime_ += dt;
    }
    if (stallTime_ > options_.stallSeconds) {
        LoseTry(
            view.hasHead
                ? engine::Fmt("softlock: the strip stopped moving for {} s", options_.stallSeconds)
                : engine::Fmt("softlock: no strip for {} s and the level goes on", options_.stallSeconds));
        Finish("softlock");
    } else if (tryTime_ > options_.softlockSeconds) {
        LoseTry(engine::Fmt("softlock: no end after {} s", options_.softlockSeconds));
        Finish("softlock");
    }
}

std::string BotPlayer::CauseOfLoss() const {
    if (Sections() > 0) return "water";
    return lastLossBy_.empty() ? "out of paper" : "out of paper (" + lastLossBy_ + ")";
}

void BotPlayer::OnLost(float) {
    finger_.Lift();
    sinking_ = false;
    if (clicked_) return;
    const MenuType type = MenuManager::instance->currentMenuType();
    if (type == MenuType::GAME_OVER_REVIVE) {
        ReviveButton* revive = engine::FindObjectOfType<ReviveButton>();
        if (!revive || revive->timer <= 0.0f || screenTime_ < kLostScreenWait) return;
        if (options_.useRevives && !revivedThisTry_) {
            if (!BotFinger::Click(kRevivePath)) return;
            clicked_ = true;
            revivedThisTry_ = true;
            ++Current().revivesUsed;
            Current().cause = CauseOfLoss() + ", revived";
            return;
        }
        const std::string cause = CauseOfLoss();
        if (!BotFinger::Click(kReviveRefusalPath)) return;
        clicked_ = true;
        LoseTry(cause);
        return;
    }
    if (screenTime_ < kLostScreenWait) return;
    const std::string cause = CauseOfLoss();
    if (!BotFinger::Click(kRetryPath)) return;
    clicked_ = true;
    LoseTry(cause);
}

void BotPlayer::OnWon(float) {
    finger_.Lift();
    if (clicked_ || screenTime_ < kWinScreenWait) return;
    BotLevelResult& r = Current();
    if (inTry_) {
        inTry_ = false;
        r.won = true;
        r.cause.clear();
        r.gameSeconds += tryTime_;
        if (ScoreManager::instance) r.score = ScoreManager::instance->score();
        if (EndingMultiplicatorManager::instance)
            r.multiplier = EndingMultiplicatorManager::instance->multiplicatorValue();
        if (MoneyManager::instance) r.coinsPaid = MoneyManager::instance->money() - moneyAtStart_;
        engine::Debug::Log(
            engine::Fmt("BOT: level {} won in {} s with {} tries", r.level, r.gameSeconds, r.tries));
    }
    const MenuType type = MenuManager::instance->currentMenuType();
    // The plain win screen goes on by itself; the multiplied reward is declined.
    if (type == MenuType::GAME_WON_MULTIPLIER && BotFinger::Click(kWinRefusalPath)) clicked_ = true;
}

void BotPlayer::LoseTry(const std::string& cause) {
    BotLevelResult& r = Current();
    r.cause = cause;
    if (inTry_) r.gameSeconds += tryTime_;
    if (ScoreManager::instance) r.score = ScoreManager::instance->score();
    inTry_ = false;
    engine::Debug::Log(engine::Fmt("BOT: level {} try {} lost: {}", r.level, r.tries, cause));
    if (r.tries >= options_.tries) Finish("lost");
}

void BotPlayer::Finish(const std::string& failure) {
    if (done_) return;
    done_ = true;
    finger_.Lift();
    if (!failure.empty())
        engine::Debug::Log(engine::Fmt("BOT: the run stops on level {} ({})", level_, failure));
    lastResults = results_;
    BotReport::Publish(results_);
    if (options_.quitWhenDone) {
        std::fputs(BotReport::Table(results_).c_str(), stdout);
        std::fflush(stdout);
        engine::Application::Quit();
    }
}
