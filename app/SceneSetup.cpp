#include "app/SceneSetup.h"

#include "engine/core/Debug.h"

void SetupFirstScene(engine::Engine&) {
    engine::Debug::Log("APP: no scenes are installed yet; running an empty scene");
}
