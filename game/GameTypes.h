#pragma once

/// Keeps every component and record type the game's data can name: the engine's own (core,
/// physics, rendering) and each game module's. Call once at start-up, before loading scenes.
void RegisterGameTypes();
