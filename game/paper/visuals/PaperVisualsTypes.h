#pragma once

/// Keeps the strip's visual component types (PaperDrawer, PaperTrails, PaperParticles) in the
/// program so that scene data can name them, and plugs the strip's drawer and particle hooks in;
/// call once at start-up.
void RegisterPaperVisualsTypes();
