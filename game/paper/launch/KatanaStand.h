#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/camera/CameraProfile.h"

namespace engine {
class Visitor;
}

class Paper;
class PaperSection;

/// The launcher that holds a ready strip on its stand: once a release has been requested (the
/// start screen's background button, when the game may start) the first hold after the start
/// screen's first second launches it. While on the stand the strip's sections are held still,
/// those the start reward adds included.
class KatanaStand : public engine::GameBehaviour {
    PC_COMPONENT(KatanaStand)
public:
    /// The strip on the stand, a child of the stand until it is released.
    engine::Ref<Paper> paper;
    /// Camera framing while waiting; none keeps the camera's profile.
    engine::Asset<CameraProfile> cameraProfile;

    /// The active stand; none when no stand is waiting.
    static inline engine::Ref<KatanaStand> main;

    /// Set once started on the start screen.
    bool isInit = false;
    /// A release was asked for: the next hold (after the first second) launches the strip.
    bool releaseRequested = false;

    /// Asks for the release (the same as setting releaseRequested).
    void RequestRelease();
    /// Frees the strip, hands its head to the camera, starts the game and the flight, and removes
    /// the stand.
    void ReleaseKatana();

    /// Takes the place of another stand.
    void Awake() override;
    /// On the start screen: builds the strip if it has only a length yet, holds it, frames the
    /// stand and unlocks the input.
    void Start() override;
    /// Releases on a hold once armed, after the start screen's first second.
    void Update() override;
    /// Stops holding new sections.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void OnSectionAdded(PaperSection* section, int index);
    void Unsubscribe();

    bool subscribed_ = false;
};
