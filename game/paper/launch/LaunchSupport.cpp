#include "game/paper/launch/LaunchSupport.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"
#include "game/camera/CameraController.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

namespace launch {

bool OnStartScreen() {
    MenuManager* menus = MenuManager::instance.get();
    return menus && menus->currentMenu() == Menu::Start;
}

float MenuTime() {
    MenuManager* menus = MenuManager::instance.get();
    return menus ? menus->menuTime() : 0.0f;
}

bool FingerHeld() {
    Controller* input = Controller::instance.get();
    return input && input->GetHold();
}

void UnlockInput() {
    if (Controller* input = Controller::instance.get()) input->UnlockControls(engine::Mathf::Infinity);
}

void FrameWithCamera(const engine::Asset<CameraProfile>& profile, engine::Transform* target) {
    CameraController* camera = CameraController::main.get();
    if (!camera) return;
    if (profile) camera->LoadProfile(profile);
    camera->Track(target);
}

void CameraOnHead(Paper& paper) {
    CameraController* camera = CameraController::main.get();
    if (!camera) return;
    PaperSection* head = paper.head.get();
    camera->Track(head ? head->transform() : nullptr);
    camera->ResetProfile();
}

void PlayFlight(Paper& paper) {
    if (FlightController* flight = paper.flightController.get()) flight->Play();
}

void PlaceSection(PaperSection& section, const engine::Vector3& position,
                  const engine::Quaternion& rotation) {
    if (InterpolateOnFirstFrame* smoothing = section.interpolate.get(); smoothing && !smoothing->stop)
        smoothing->Stop();
    section.transform()->SetPositionAndRotation(position, rotation);
    if (engine::Rigidbody* body = section.rb.get()) {
        body->position(position);
        body->rotation(rotation);
    }
}

void PlaceSectionLocal(PaperSection& section, const engine::Vector3& localPosition,
                       const engine::Quaternion& localRotation) {
    if (InterpolateOnFirstFrame* smoothing = section.interpolate.get(); smoothing && !smoothing->stop)
        smoothing->Stop();
    // The object only: the body follows it at the next step. Placing the body in world space would
    // lose the pose while an ancestor is scaled to nothing (a section growing into place).
    section.transform()->SetLocalPositionAndRotation(localPosition, localRotation);
}

void LayStraight(Paper& paper) {
    // In the sections' parent space (the strip's holder, at the strip's origin), so that the layout
    // holds while the section that carries the strip is still growing into place.
    float front = 0.0f;
    for (const engine::Ref<PaperSection>& ref : paper.paperSections) {
        PaperSection* s = ref.get();
        if (!s) continue;
        PlaceSectionLocal(*s, {0.0f, 0.0f, front - s->lenght() / 2.0f}, engine::Quaternion::identity);
        front -= s->lenght();
    }
}

void SetHeld(PaperSection* section, bool held) {
    if (!section) return;
    if (engine::Rigidbody* body = section->rb.get()) {
        if (held) {
            body->velocity(engine::Vector3::zero);
            body->angularVelocity(engine::Vector3::zero);
        }
        body->isKinematic(held);
    }
}

}  // namespace launch
