#pragma once

#include <string>

namespace engine {
class Engine;
}

/// Build index of the scene a run starts in: the one named by --scene, else 0. -1 (with `error`
/// naming the scenes there are) when no scene has that name. Reads the scenes list of the prepared assets
/// folder (of the asset database's current folder when none was prepared).
int StartSceneIndex(std::string& error);

/// Whether the level named by --level (if any) is a level file of the assets folder that can be
/// read; false with `error` naming the levels there are. Call after StartSceneIndex (which
/// prepares the assets folder).
bool CheckStartLevel(std::string& error);

/// Builds the first scene of a run in a fresh engine (the window, if any, is already open):
/// registers the game's types, installs the tween engine, the renderer and the strip's report,
/// and loads the scene chosen by StartSceneIndex.
void SetupFirstScene(engine::Engine& engine);

/// With --bot --levels A-B: stores A as the level number to play first (call once the
/// preference store is open, before the first scene).
void PrepareBotRun();

/// With --bot: 0 when the bot won every level it played, else 1 (0 without --bot).
int BotExitCode();
