#pragma once

#include <string>
#include <vector>

namespace engine {

/// The state a process keeps outside any engine: the clock, settings, caches, logged-once
/// keys, static hooks and flags. Each module adds the reset of the state it owns, from the
/// file that owns it, so that the core knows nothing of the modules above it:
///
///     PC_PROCESS_STATE_RESET(Engine, "physics settings", [] { Physics::ResetSettings(); });
///
/// Programs link every module whole, so a module's resets come with it. Reset() puts
/// everything back as a fresh process has it (tests run it around each test).
/// It runs the game's resets first, then the services', the engine's and the core's, so that
/// a reset may still use the layers below it; within a layer, resets run by name.
class ProcessState {
public:
    /// The layer a reset belongs to, lowest first.
    enum class Layer { Core, Engine, Services, Game };
    using ResetFunction = void (*)();

    /// Adds a reset; returns true so that it can initialise a static at namespace scope.
    static bool Add(Layer layer, const char* name, ResetFunction reset);
    /// Runs every reset added so far. Call it while no engine exists.
    static void Reset();
    /// Names of the added resets in the order Reset() runs them ("layer/name").
    static std::vector<std::string> Names();
};

}  // namespace engine

#define PC_PROCESS_STATE_CONCAT2(a, b) a##b
#define PC_PROCESS_STATE_CONCAT(a, b) PC_PROCESS_STATE_CONCAT2(a, b)
/// Adds `function` (a plain function or a lambda without captures) to ProcessState::Reset, at
/// namespace scope in the .cpp that owns the state it resets.
#define PC_PROCESS_STATE_RESET(layer, name, function)                                            \
    [[maybe_unused]] static const bool PC_PROCESS_STATE_CONCAT(pcProcessStateReset_, __LINE__) = \
        ::engine::ProcessState::Add(::engine::ProcessState::Layer::layer, name, function)
