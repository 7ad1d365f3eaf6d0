#pragma once

/// Keeps the camera types (the rig, its profiles and the camera-facing helpers) in the program so
/// that scene data can name them; call once at start-up.
void RegisterCameraTypes();
