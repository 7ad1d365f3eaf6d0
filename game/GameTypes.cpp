/*
 * Gathers the type registration of the engine and the game's modules into one call, which start-up
 * makes before a scene is loaded. Each module lists its own types in its own function, so a new
 * module needs its call added here for scene data to name its types.
 */
#include "game/GameTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/behaviours/BehavioursTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelTypes.h"
#include "game/geometry/GeometryTypes.h"
#include "game/geometry/LineMeshTypes.h"
#include "game/paper/FlightTypes.h"
#include "game/paper/PaperJointsTypes.h"
#include "game/paper/PaperTypes.h"
#include "game/paper/PaperVisualsTypes.h"
#include "game/paths/PathsTypes.h"
#include "game/sandbox/SandboxLauncher.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    RegisterFlowTypes();
    RegisterLevelTypes();
    RegisterGeometryTypes();
    RegisterLineMeshTypes();
    RegisterCameraTypes();
    RegisterPathsTypes();
    RegisterBehavioursTypes();
    RegisterPaperJointsTypes();
    RegisterPaperTypes();
    RegisterPaperVisualsTypes();
    RegisterFlightTypes();
    // Kept directly here rather than through a module function.
    PC_KEEP_TYPE(SandboxLauncher);
}
