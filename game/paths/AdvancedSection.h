#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Hook.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/camera/CameraProfile.h"
#include "game/paths/Section.h"

namespace engine {
class Visitor;
}

class AdvancedPath;

/// A section that reacts when the strip's head enters or leaves it: it gives the camera its own
/// profile and fires the enter and exit hooks wired in its data.
class AdvancedSection : public Section {
    PC_COMPONENT(AdvancedSection)
public:
    /// Profile the camera takes while the head is in this section; none means the camera's first
    /// profile.
    engine::Asset<CameraProfile> cameraProfile;
    /// Leave the camera profile alone.
    bool doNotChangeCamera = false;
    /// Fired when the head enters this section.
    engine::Hook OnEnterEvent;
    /// Fired when the head leaves this section.
    engine::Hook OnExitEvent;
    /// The streaming path that holds this section, found on wake; none outside one.
    engine::Ref<AdvancedPath> path;

    /// Handler of the path's section change: on entering, the camera profile and OnEnterEvent; on
    /// leaving, OnExitEvent.
    void OnSectionChanged(Section* currentSection, Section* previousSection);

    /// Reads the joints, then finds the path among the ancestors.
    void Awake() override;
    /// Listens to the path's section changes while enabled.
    void OnEnable() override;
    void OnDisable() override;

    /// Serialised fields (the section's first).
    void Reflect(engine::Visitor& v);

private:
    engine::Ref<AdvancedPath> subscribedTo_;
};
