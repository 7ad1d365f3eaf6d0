#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Visitor;
}

class Paper;

/// Puts a strip in the air to try the flight without the menus: on start it builds a strip from
/// a template at this object's position, gives it its sections, launches it forward, starts its
/// flight controller and hands it to the camera rig (head and tail framed). Releasing R reloads the scene,
/// which starts everything over (R held is the strip's own debug key, so the new strip waits for the key to
/// be up). With an autopilot set, the strip flies itself until the player first presses: it holds until the
/// head is autopilotHigh above the launcher, then lets go until the head has fallen to autopilotLow, and so
/// on. With a menu manager in the scene it also plays the part of the printer and the end screens:
/// once the level is built and the strip is in the air the menu goes to Game, and when the level
/// is lost or won the scene starts over after restartDelay seconds.
class SandboxLauncher : public engine::GameBehaviour {
    PC_COMPONENT(SandboxLauncher)
public:
    /// Template of the strip (a Paper at its root).
    engine::Asset<engine::Prefab> paperRef;
    /// Most sections a launch may ask for (each one is a body with a joint).
    static constexpr int kMaxSections = 1000;
    /// Sections the strip starts with.
    int sections = 30;
    /// Speed given to every section at launch, world units per second along +z.
    float launchSpeed = 2.0f;
    /// Smoothing time of the camera rig on the head, seconds.
    float cameraSmoothTime = 0.25f;

    /// Autopilot heights above the launcher: release at autopilotHigh, press again at
    /// autopilotLow; off unless autopilotHigh > autopilotLow.
    float autopilotLow = 0.0f;
    float autopilotHigh = 0.0f;

    /// Seconds from a lost or won level to the restart (with a menu manager in the scene).
    float restartDelay = 3.0f;

    /// The strip made at start; none before, or once it is gone.
    engine::Ref<Paper> paper;

    /// Builds and launches the strip (replacing the current one).
    void Launch();
    /// Starts over: reloads the running scene at the end of the frame.
    void Restart();

    void Start() override;
    /// Keeps the camera rig on the current head, flies the autopilot and restarts when R is
    /// released.
    void Update() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    engine::Routine LaunchWhenReady();
    void Autopilot();
    void FollowTheMenus();
    engine::Routine RestartAfter(float seconds);

    engine::RoutineHandle launch_;
    /// The player took over from the autopilot.
    bool playerFlies_ = false;
    bool autopilotHolding_ = false;
    /// The strip got its launch speed.
    bool launched_ = false;
    bool restartPending_ = false;
    engine::Ref<engine::Transform> trackedHead_, trackedTail_;
};
