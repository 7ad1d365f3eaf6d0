#pragma once

/// Keeps the scene behaviour component types (oscillation, first-frame smoothing, constant
/// rotation and angles, accelerations and gravity, delayed bodies, world scale) in the program so
/// that scene data can name them; call once at start-up.
void RegisterBehavioursTypes();
