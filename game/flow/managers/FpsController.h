#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// Sets the engine's frame-rate target and vertical-sync count for the platform on wake.
/// The engine has no editor, so the editor values are kept for the scene data only: an iPhone
/// profile takes the iOS values, an Android profile the Android values, and the desktop profile
/// (any other platform) leaves the engine's settings as they are.
class FpsController : public engine::GameBehaviour {
    PC_COMPONENT(FpsController)
public:
    /// Display refreshes per frame in the editor (kept for the scene data; never applied).
    int vSyncCountEditor = 0;
    /// Frames per second in the editor (kept for the scene data; never applied).
    int TargetFpsEditor = 60;
    /// Display refreshes per frame on Android (0: paced to the target frame rate).
    int vSyncCountAndroid = 0;
    /// Frames per second on Android.
    int TargetFpsAndroid = 60;
    /// Display refreshes per frame on iPhone (0: paced to the target frame rate).
    int vSyncCountIOS = 0;
    /// Frames per second on iPhone.
    int TargetFpsIOS = 60;

    void Awake() override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};
