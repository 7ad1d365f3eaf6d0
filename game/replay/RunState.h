#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

/// Where a run stands, in the numbers two runs of the same seed and input must share: a hash of
/// the player's strip (every section's simulated position and rotation, bit for bit), the game's
/// counters and the global random generator's state.
struct RunState {
    /// FNV-1a over the strip's poses, the counters below, the menu and the generator's state.
    uint64_t hash = 0;
    /// The hash as 16 hex digits.
    std::string hashText;
    int sections = 0;
    int score = 0;
    int bestScore = 0;
    int levelScore = 0;
    int money = 0;
    /// The stored level number.
    int level = 0;
    /// MenuManager's menu ("START", "GAME" …); "NONE" without a menu manager.
    std::string menu = "NONE";

    /// The state of the game running now.
    static RunState Measure();
};

/// Writes RunState into the run report after every frame, once everything of the frame that can
/// change the game has run: the string "state.hash" and the counters "state.sections",
/// "state.score", "state.bestScore", "state.levelScore", "state.money", "state.level", the string
/// "state.menu". Joined for report, record and replay runs.
class RunStateReport : public engine::EngineSystem {
public:
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::RunState;

    /// Joins `engine`'s frame, owned by the engine (again does nothing).
    static void Install(engine::Engine& engine);
    /// Puts `state` into the run report.
    static void Write(const RunState& state);

    void OnRender(float alpha) override;
};
