#pragma once

/// Keeps the path and section component types in the program (call once at start-up).
void RegisterPathsTypes();
