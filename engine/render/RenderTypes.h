#pragma once

namespace engine {

/// Keeps the rendering component types (Camera) in the program so that scene data can name them;
/// call once at start-up.
void RegisterRenderTypes();

}  // namespace engine
