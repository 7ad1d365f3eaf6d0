/*
 * Chooses a vertical-sync count and a frame-rate target by the platform the engine reports and
 * applies both once, on wake. The values come from fields that scene data fills through Reflect,
 * so they must be loaded before Awake; a later change to a field does not reach the engine by
 * itself.
 */
#include "game/flow/managers/FpsController.h"

#include "engine/assets/Visitor.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"

PC_REGISTER_COMPONENT(FpsController)

void FpsController::Awake() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            engine::QualitySettings::vSyncCount(vSyncCountAndroid);
            engine::Application::targetFrameRate(TargetFpsAndroid);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            engine::QualitySettings::vSyncCount(vSyncCountIOS);
            engine::Application::targetFrameRate(TargetFpsIOS);
            break;
        case engine::RuntimePlatform::LinuxPlayer:
            break;
    }
}

void FpsController::Reflect(engine::Visitor& v) {
    v.Field("vSyncCountEditor", vSyncCountEditor);
    v.Field("TargetFpsEditor", TargetFpsEditor);
    v.Field("vSyncCountAndroid", vSyncCountAndroid);
    v.Field("TargetFpsAndroid", TargetFpsAndroid);
    v.Field("vSyncCountIOS", vSyncCountIOS);
    v.Field("TargetFpsIOS", TargetFpsIOS);
}
