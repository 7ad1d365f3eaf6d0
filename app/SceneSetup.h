#pragma once

namespace engine {
class Engine;
}

/// Builds the first scene of a run in a fresh engine (the window, if any, is already open).
/// The scene manager plugs in here; until then the scene starts empty.
void SetupFirstScene(engine::Engine& engine);
