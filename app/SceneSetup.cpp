#include "app/SceneSetup.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "game/GameTypes.h"
#include "game/paper/StripReport.h"

void SetupFirstScene(engine::Engine& engine) {
    // Keep every component type that scene data can name (static libraries drop unreferenced ones).
    RegisterGameTypes();

    engine::Assets::SetRoot(engine::Application::assetsPath());
    engine::Tweens::Init(engine);
    engine::RenderSystem::Install(engine);
    StripReport::Install(engine);
    engine::SceneManager::LoadSceneNow(0);
}
