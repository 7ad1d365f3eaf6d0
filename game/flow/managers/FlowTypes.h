#pragma once

/// Keeps the game-flow component types (menu, score and money managers, start-up limits, debug
/// tools) in the program so that scene data can name them; call once at start-up.
void RegisterFlowTypes();
