#pragma once

/// Keeps the flight controller's component type in the program so that scene data can name it;
/// call once at start-up.
void RegisterFlightTypes();
