#pragma once

/// Keeps the strip's component types (Paper, PaperSection, NonPhysicalPaperSection) in the
/// program so that scene data can name them; call once at start-up.
void RegisterPaperTypes();
