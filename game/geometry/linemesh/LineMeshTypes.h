#pragma once

/// Keeps the line mesh component in the program so that scene data can name it; call once at
/// start-up.
void RegisterLineMeshTypes();
