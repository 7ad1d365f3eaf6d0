#pragma once

namespace engine {

/// Keeps the screen-interface component types (RectTransform) in the program so that scene data
/// can name them; call once at start-up.
void RegisterUiTypes();

}  // namespace engine
