#pragma once

/// Keeps the geometry component types (the seeded random source) in the program so that scene
/// data can name them; call once at start-up.
void RegisterGeometryTypes();
