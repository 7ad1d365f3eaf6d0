#pragma once

/// Keeps the level component and record types (level manager, banner, checkpoint, Level, MyRandom) in the
/// program so that scene and level data can name them; call once at start-up.
void RegisterLevelTypes();
