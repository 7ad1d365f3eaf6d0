#pragma once

// A scripted player for the game scene: one finger on the mouse button and the moves that play the
// first shipped level (launch from the printer, a fall into the water, the revive, a flight into
// the tower). Frames are played through the callback the test gives, so the same moves drive a
// headless engine and a real window.

#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Menu.h"
#include "game/common/MenuType.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/ui/hud/ReviveButton.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace testsupport {

class LevelPlayer {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit LevelPlayer(std::function<void()> frame) : frame_(std::move(frame)) {}

    /// Plays frames until `done` holds or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    void Frame() {
        if (autopilot) Autopilot();
        frame_();
        if (watch) watch();
    }
    /// Called after every frame played, when set.
    std::function<void()> watch;
    /// Presses or lifts the finger (a change only).
    void Hold(bool down) {
        if (down == held_) return;
        held_ = down;
        engine::InputState::FeedMouseButton(0, down);
    }

    /// Keeps the head between `low` and `high` above the road: holds under `low`, lets go over
    /// `high`.
    bool autopilot = false;
    float low = 2.0f, high = 4.0f;

    static engine::Rigidbody* Head() {
        Paper* paper = Paper::main.get();
        return paper && paper->flightController ? paper->flightController->rb() : nullptr;
    }
    static float HeadZ() {
        engine::Rigidbody* head = Head();
        return head ? head->position().z : 0.0f;
    }
    static MenuType CurrentType() {
        return MenuManager::instance ? MenuManager::instance->currentMenuType() : MenuType::START;
    }
    static Menu CurrentMenu() {
        return MenuManager::instance ? MenuManager::instance->currentMenu() : Menu::Start;
    }
    /// The last change of menu has reached its subscribers (an end screen's interstitial is over).
    static bool Settled() {
        return MenuManager::instance && MenuManager::instance->oldMenuType() == CurrentType();
    }
    static bool AtStartScreen() {
        return engine::SceneManager::GetActiveScene().name == "game" && MenuManager::instance &&
               MenuManager::instance->isInit && Settled() && CurrentMenu() == Menu::Start && Printer::main &&
               LevelManager::instance && LevelManager::instance->isLevelLoaded();
    }
    /// World z where the first section of the main path with this name begins; 0 when none.
    static float SectionStartZ(const std::string& name) {
        GamePath* path = LevelManager::instance ? LevelManager::instance->mainPath() : nullptr;
        if (!path) return 0.0f;
        for (const auto& e : path->path)
            if (e->section && e->section->name() == name) return e->startPosition().z;
        return 0.0f;
    }

    /// From the start screen: waits out its first second, then holds until the printer has fed the
    /// strip out and launched it. True once the game runs.
    bool Launch() {
        Run(1.1f);
        Hold(true);
        return RunUntil([] { return CurrentMenu() == Menu::Game && Head(); }, 4.0f);
    }

    /// Flies to the water section and lets go over its near bank so the strip drops in. Empty
    /// when the game is over, else what went wrong.
    std::string LoseInTheWater() {
        autopilot = true;
        // Between the floor saw and the hanging one.
        low = 2.0f;
        high = 3.0f;
        float waterZ = 0;
        const auto reached = [&](float dz) {
            return RunUntil(
                [&] {
                    waterZ = SectionStartZ("SECTION_Water");
                    return waterZ > 0 && HeadZ() > waterZ + dz;
                },
                30.0f);
        };
        // Skim the floor before the water, then let go while the head rises over the bank: it arcs
        // over the lip and falls in.
        if (!reached(-6.0f)) return Where("never reached the water", waterZ);
        low = 0.3f;
        high = 0.6f;
        if (!reached(0.5f)) return Where("never reached the water's bank", waterZ);
        autopilot = false;
        Hold(true);
        RunUntil([] { return Head() && Head()->velocity().y > 0.5f; }, 1.0f);
        Hold(false);
        if (!RunUntil([] { return CurrentMenu() == Menu::GameOver; }, 5.0f))
            return Where("did not fall into the water", waterZ);
        return {};
    }

    /// On the revive offer, once its countdown runs: watches the video and waits for the reviver to
    /// give the strip back; then holds to let it go. Empty when the strip flies again.
    std::string Revive() {
        ReviveButton* revive = engine::FindObjectOfType<ReviveButton>();
        if (!revive) return "the revive offer is not in the game scene";
        if (!RunUntil([&] { return revive->timer > 0.0f; }, 3.0f)) return "the revive countdown never ran";
        Run(1.0f);
        if (CurrentType() != MenuType::GAME_OVER_REVIVE) return "the revive offer went away by itself";
        revive->WatchVideo();
        if (!RunUntil([] { return CurrentMenu() == Menu::Game && Settled(); }, 3.0f))
            return "the revive did not resume the game";
        Run(1.2f);
        Hold(true);
        if (!RunUntil([] { return Head() && HeadZ() > 0; }, 3.0f)) return "the reviver gave no strip back";
        return {};
    }

    /// Flies high over the rest of the level into the tower until the win has reached its
    /// subscribers. Empty when the level is won.
    std::string WinInTheTower() {
        autopilot = true;
        low = 2.5f;
        high = 4.5f;
        const bool won = RunUntil([] { return CurrentMenu() == Menu::GameWon && Settled(); }, 60.0f);
        autopilot = false;
        Hold(false);
        if (!won) return Where("did not win", 0);
        return {};
    }

private:
    void Autopilot() {
        engine::Rigidbody* head = Head();
        if (!head) return;
        const float y = head->position().y;
        if (y < low) Hold(true);
        if (y > high) Hold(false);
    }
    static std::string Where(const char* what, float waterZ) {
        return std::string("the strip ") + what + ": head at z " + std::to_string(HeadZ()) + ", water at z " +
               std::to_string(waterZ) + ", menu type " + std::to_string(static_cast<int>(CurrentType()));
    }

    std::function<void()> frame_;
    bool held_ = false;
};

}  // namespace testsupport
