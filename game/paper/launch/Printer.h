#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/camera/CameraProfile.h"

namespace engine {
class Transform;
class Visitor;
}  // namespace engine

class Paper;
class PaperSection;

/// The launcher of a level's start: on the start screen it feeds the strip out of its outlet
/// while the finger is held and draws it back in while it is not; once the full length is out it
/// launches the strip forward, hands it to the camera, starts the game and removes itself.
///
/// The feed owns only its own part of the strip's length: whatever else lengthens the strip
/// while it prints (the start reward) is kept on top of the fed length, so a frame of feeding
/// never takes it back.
class Printer : public engine::GameBehaviour {
    PC_COMPONENT(Printer)
public:
    /// The paper stock inside the printer; its local y scale shows what is left. None hides
    /// nothing.
    engine::Ref<engine::Transform> paperIn;
    /// The strip to feed out, a child of the printer until it is launched.
    engine::Ref<Paper> paperOut;
    /// Length fed out before the launch, world units.
    float paperOutLenght = 2.0f;
    /// Feed rate: fraction of the full length per second (1/s).
    float speed = 1.0f;
    /// Camera framing while printing; none keeps the camera's profile.
    engine::Asset<CameraProfile> cameraProfile;

    /// The active printer; none when no printer is waiting.
    static inline engine::Ref<Printer> main;

    /// The tail section held still in the outlet; none until the strip has a section.
    engine::Ref<PaperSection> lastPaperSection;
    /// Signed feed speed of the current frame (1/s).
    float currentSpeed = 0.0f;
    /// Feed progress, 0 to 1.
    float currentRate = 0.0f;
    /// The stock's local y scale when printing began.
    float paperInLenght = 0.0f;
    /// Set once started on the start screen.
    bool isInit = false;
    /// Length others added to the strip while it printed (world units), kept on top of the feed.
    float extraLenght = 0.0f;

    /// Pins the tail in the outlet (subscribed to the strip's length changes; the argument is
    /// not used).
    void OnLenghtChange(float delta);
    /// Sets the feed progress at once (stock and strip follow); launches at 1.
    void SetRate(float _rate);
    /// Sets the stock's local y scale, within 0 and its starting scale.
    void SetPaperInLenght(float _lenght);
    /// Sets the fed length of the strip, within 0 and paperOutLenght (plus what others added).
    void SetPaperOutLenght(float _lenght);
    /// Launches the strip: frees it, pushes every section along its forward, hands the head to the
    /// camera, starts the game and the flight, and removes the printer.
    void ReleasePaper();

    /// Takes the place of another printer.
    void Awake() override;
    /// On the start screen: listens to the strip, reads the stock, frames itself, unlocks the input.
    void Start() override;
    /// Feeds or draws back the strip with the finger, after the first second of the start screen.
    void Update() override;
    /// Stops listening to the strip.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    /// Pins a section added at the tail (the start reward) in the outlet.
    void OnSectionAdded(PaperSection* section, int index);
    void Feed(float rate);
    void Unsubscribe();

    /// The strip's length as the printer last left it; what differs at the next feed was added by
    /// others.
    float ownLenght_ = 0.0f;
    bool subscribed_ = false;
};
