#include "app/SceneSetup.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/DOTween.h"
#include "game/camera/CameraTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/geometry/GeometryTypes.h"
#include "game/paths/PathsTypes.h"

void SetupFirstScene(engine::Engine& engine) {
    // Keep every component type that scene data can name (static libraries drop unreferenced ones).
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    RegisterCameraTypes();
    RegisterFlowTypes();
    RegisterGeometryTypes();
    RegisterPathsTypes();

    engine::Assets::SetRoot(engine::Application::assetsPath());
    engine::DOTween::Init(engine);
    engine::RenderSystem::Install(engine);
    engine::SceneManager::LoadSceneNow(0);
}
