#pragma once

#include <string>

namespace engine {
class Engine;
struct LaunchOptions;
}  // namespace engine

/// The program's --record and --replay, around the frame loop.
namespace Replay {

/// Before the run, for --replay: reads the file and makes `options` those of the recorded run
/// (seed, device profile, scene, level, scripted ads, game-view size, frame count and frame
/// times; no live input, no random finger). A file recorded by another program version is
/// logged and still played. False with `error` when the file cannot be played; true and nothing
/// changed without --replay.
bool Prepare(engine::LaunchOptions& options, std::string& error);

/// In the first scene's set-up, before the scene loads: starts the recorder (--record) or the
/// player (--replay, which first puts the recorded preferences in the store), and the run state
/// written to the report (with --report too).
void Install(engine::Engine& engine);

}  // namespace Replay
