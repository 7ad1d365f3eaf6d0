/*
 * Gathers the registration calls of four engine areas and the game's modules behind one function,
 * the engine's first. A component type added to a module belongs in that module's own function,
 * while a new module needs its header included here and its call added to the list.
 */
#include "game/GameTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/behaviours/BehavioursTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/flow/managers/FlowTypes.h"
#include "game/flow/levels/LevelTypes.h"
#include "game/geometry/linemesh/LineMeshTypes.h"
#include "game/paper/flight/FlightTypes.h"
#include "game/paper/joints/PaperJointsTypes.h"
#include "game/paper/strip/PaperTypes.h"
#include "game/paper/visuals/PaperVisualsTypes.h"
#include "game/paths/PathsTypes.h"
#include "game/sandbox/SandboxLauncher.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    RegisterFlowTypes();
    RegisterLevelTypes();
    RegisterLineMeshTypes();
    RegisterCameraTypes();
    RegisterPathsTypes();
    RegisterBehavioursTypes();
    RegisterPaperJointsTypes();
    RegisterPaperTypes();
    RegisterPaperVisualsTypes();
    RegisterFlightTypes();
    // Kept directly by name, as its own header is included here rather than a module's types
    // header.
    PC_KEEP_TYPE(SandboxLauncher);
}
