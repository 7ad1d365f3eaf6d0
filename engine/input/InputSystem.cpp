/*
 * Applies the queued input events to InputState as each frame begins.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/InputState.h"

namespace engine {

void InputSystem::OnFrameBegin() {
    InputState::BeginFrame();
}

}  // namespace engine
