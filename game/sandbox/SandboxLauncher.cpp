/*
 * Runs a strip's flight in a sandbox scene, from launch to restart. Launch builds the strip and
 * leaves the rest to a routine, which gives the sections their speed after the next physics step
 * and then sets launched_. Update checks the restart key first, then runs the autopilot, the menu
 * handling and the camera tracking, each of which copes with a missing strip or manager. A
 * restart, by key or after a finished level, reloads the whole scene instead of launching again.
 */
#include "game/sandbox/SandboxLauncher.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/PrimaryPointer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "game/camera/CameraController.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(SandboxLauncher)

void SandboxLauncher::Start() {
    Launch();
}

void SandboxLauncher::Launch() {
    // Without this, a launch still waiting for its physics step would wake up, find the new strip
    // in `paper` and launch it as well.
    StopRoutine(launch_);
    if (Paper* old = paper.get()) engine::Object::Destroy(old->gameObject());
    paper.reset();
    trackedHead_.reset();
    trackedTail_.reset();
    autopilotHolding_ = false;
    launched_ = false;
    // Checked after the old strip has been cleared away, so a launch that fails here leaves no
    // strip at all. playerFlies_ is not cleared above: a player who has taken over keeps control
    // across a relaunch.
    if (!paperRef) {
        engine::Debug::LogError(engine::Fmt("SANDBOX: [{}] no strip template to launch", name()));
        return;
    }
    engine::GameObject* go = paperRef->Instantiate(nullptr);
    go->transform()->SetPositionAndRotation(transform()->position(), engine::Quaternion::identity);
    Paper* made = go->GetComponent<Paper>();
    if (!made) {
        engine::Debug::LogError(
            engine::Fmt("SANDBOX: [{}] the template {} has no Paper at its root", name(), paperRef.path()));
        engine::Object::Destroy(go);
        return;
    }
    paper = made;
    made->AddSections(sections);
    launch_ = StartRoutine(LaunchWhenReady());
}

engine::Routine SandboxLauncher::LaunchWhenReady() {
    // The sections' bodies join the physics world at the next step; speeds go to them after it.
    co_await engine::NextPhysicsStep{};
    // Looked up again after the wait, since the strip may be gone by then; launched_ then stays
    // false and the menu is not moved on to Game.
    Paper* strip = paper.get();
    if (!strip) co_return;
    for (const engine::Ref<PaperSection>& s : strip->paperSections)
        if (PaperSection* section = s.get(); section && section->rb)
            section->rb->velocity({0, 0, launchSpeed});
    if (FlightController* flight = strip->flightController.get()) flight->Play();
    launched_ = true;
    engine::RunReport::AddCounter("sandbox.launches");
    engine::Debug::Log(engine::Fmt(
        "SANDBOX: launched a strip of {} sections{}; hold the mouse button, a touch or space to climb, "
        "release to fall; R restarts",
        strip->paperSections.size(),
        autopilotHigh > autopilotLow && !playerFlies_ ? " (it flies itself until you press)" : ""));
}

void SandboxLauncher::Restart() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void SandboxLauncher::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::R)) {
        Restart();
        return;
    }
    Autopilot();
    FollowTheMenus();
    CameraController* camera = CameraController::main.get();
    Paper* strip = paper.get();
    if (!camera || !strip || strip->paperSections.empty()) return;
    // The rig frames the whole strip: its head and its tail.
    PaperSection* head = strip->paperSections.front().get();
    PaperSection* tail = strip->paperSections.back().get();
    engine::Transform* headTransform = head ? head->transform() : nullptr;
    engine::Transform* tailTransform = tail ? tail->transform() : nullptr;
    // The rig is told only when an end of the strip changes, not every frame. A strip of one
    // section passes the same transform twice.
    if (headTransform != trackedHead_.get() || tailTransform != trackedTail_.get()) {
        camera->Track(
            {engine::Ref<engine::Transform>(headTransform), engine::Ref<engine::Transform>(tailTransform)},
            cameraSmoothTime);
        trackedHead_ = headTransform;
        trackedTail_ = tailTransform;
    }
}

void SandboxLauncher::Autopilot() {
    // Equal heights, such as the default 0 and 0, switch the autopilot off. Once the player has
    // pressed, it stays off for this component's lifetime.
    if (autopilotHigh <= autopilotLow || playerFlies_) return;
    if (engine::PrimaryPointer::GetDown() || engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        playerFlies_ = true;
        return;
    }
    Controller* input = Controller::instance.get();
    Paper* strip = paper.get();
    FlightController* flight = strip ? strip->flightController.get() : nullptr;
    if (!input || !flight || !flight->rb()) return;
    const float height = flight->rb()->position().y - transform()->position().y;
    // Between the two heights the previous choice stands. With low 1 and high 3, a strip at 0.5
    // starts holding, still holds at 2, lets go at 3, falls past 2 without a press and holds again
    // at 1.
    bool hold = autopilotHolding_;
    if (hold && height >= autopilotHigh) hold = false;
    if (!hold && height <= autopilotLow) hold = true;
    // Tap and Release mark the frame where the choice changes, while Hold is sent on every holding
    // frame, including the one that taps.
    if (hold && !autopilotHolding_) input->Tap();
    if (!hold && autopilotHolding_) input->Release();
    if (hold) input->Hold();
    autopilotHolding_ = hold;
}

void SandboxLauncher::FollowTheMenus() {
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return;
    const Menu current = menu->currentMenu();
    if (current == Menu::Start) {
        // The level's first reset builds it under the strip and puts the menu to Start.
        const LevelManager* levels = LevelManager::instance.get();
        // Without a level manager there is no level to wait for, so a launched strip is enough.
        if (launched_ && paper && (!levels || levels->isLevelLoaded())) menu->SetMenu(Menu::Game);
        return;
    }
    // The end menu stays current for many frames; the flag lets only the first of them start the
    // countdown, which would otherwise be started again on each update.
    if ((current == Menu::GameOver || current == Menu::GameWon) && !restartPending_) {
        restartPending_ = true;
        engine::Debug::Log(engine::Fmt("SANDBOX: level {}; starting over in {} s",
                                       current == Menu::GameWon ? "won" : "lost", restartDelay));
        StartRoutine(RestartAfter(restartDelay));
    }
}

engine::Routine SandboxLauncher::RestartAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Restart();
}

void SandboxLauncher::Reflect(engine::Visitor& v) {
    v.Field("paperRef", paperRef);
    // Bounds the section count to 0 through 1000 as a serialised field; code that sets `sections`
    // directly does not pass through this range.
    v.Field("sections", sections, engine::FieldRange::Between(0, kMaxSections));
    v.Field("launchSpeed", launchSpeed);
    v.Field("cameraSmoothTime", cameraSmoothTime);
    v.Field("autopilotLow", autopilotLow);
    v.Field("autopilotHigh", autopilotHigh);
    v.Field("restartDelay", restartDelay);
}
