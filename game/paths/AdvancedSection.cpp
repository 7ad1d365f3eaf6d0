// Listening is tied to OnEnable/OnDisable rather than to wake, so that a section switched off and
// on again keeps reacting; the path is found once, on wake, which the path's insertion runs while
// the new section already sits under it.

#include "game/paths/AdvancedSection.h"

#include "engine/assets/Visitor.h"
#include "game/camera/CameraController.h"
#include "game/paths/AdvancedPath.h"

PC_REGISTER_COMPONENT(AdvancedSection)

void AdvancedSection::Awake() {
    Section::Awake();
    path = GetComponentInParent<AdvancedPath>(true);
}

void AdvancedSection::OnEnable() {
    AdvancedPath* owner = path.get();
    if (!owner || subscribedTo_) return;
    owner->onSectionChanged.Add(this, &AdvancedSection::OnSectionChanged);
    subscribedTo_ = owner;
}

void AdvancedSection::OnDisable() {
    if (AdvancedPath* owner = subscribedTo_.get())
        owner->onSectionChanged.Remove(this, &AdvancedSection::OnSectionChanged);
    subscribedTo_.reset();
}

void AdvancedSection::OnSectionChanged(Section* currentSection, Section* previousSection) {
    if (currentSection == this) {
        CameraController* camera = CameraController::main.get();
        if (!doNotChangeCamera && camera) {
            if (!cameraProfile)
                camera->ResetProfile();
            else if (!(cameraProfile == camera->profile))
                camera->profile = cameraProfile;
        }
        OnEnterEvent.Invoke();
    } else if (previousSection == this) {
        OnExitEvent.Invoke();
    }
}

void AdvancedSection::Reflect(engine::Visitor& v) {
    Section::Reflect(v);
    v.Field("cameraProfile", cameraProfile);
    v.Field("doNotChangeCamera", doNotChangeCamera);
    v.Field("OnEnterEvent", OnEnterEvent);
    v.Field("OnExitEvent", OnExitEvent);
}
