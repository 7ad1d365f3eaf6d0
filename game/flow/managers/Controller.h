#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Sequence.h"

/// The scene's one input reader. Each frame it registers presses, releases and holds of the
/// finger (the primary pointer or the space bar) and tracks the pointer's position and speed
/// in screen-independent units; gameplay polls it. Input can be locked for a time.
class Controller : public engine::GameBehaviour {
    PC_COMPONENT(Controller)
public:
    /// The scene's controller; none before it wakes and once it is freed.
    static inline engine::Ref<Controller> instance;

    /// Raised when a press is registered.
    engine::Event<> onTap;
    /// Raised when a release is registered.
    engine::Event<> onRelease;
    /// Raised every frame while held (and not locked).
    engine::Event<> onHold;

    bool controlsLocked() const { return controlsLocked_; }
    void controlsLocked(bool value) { controlsLocked_ = value; }

    /// The pending timer of the last lock or unlock.
    engine::Sequence lockControlsSequence;
    /// Frame on which the last press was registered (0 at start).
    int tapFrameCount = 0;
    /// Frame on which the last release was registered (0 at start).
    int releaseFrameCount = 0;
    /// Normalised pointer position at the previous frame.
    engine::Vector2 previousSlidePosition;
    /// Normalised pointer position at the last pointer press.
    engine::Vector2 startSlidePosition;
    /// Normalised pointer velocity, units per second.
    engine::Vector2 slideSpeed;

    /// True only during the frame on which the last press was registered.
    bool GetTap() const;
    /// True only during the frame on which the last release was registered.
    bool GetRelease() const;
    /// A press has been registered after the last registered release.
    bool GetHold() const;
    /// While held: the pointer's travel since the press (normalised); otherwise zero.
    engine::Vector2 GetSlide() const;
    /// While held: the pointer's speed (normalised units per second); otherwise zero.
    engine::Vector2 GetSlideSpeed() const;
    /// The current normalised pointer position.
    engine::Vector2 GetMousePosition() const;

    /// Registers a press from code (ignored while locked).
    void Tap();
    /// Registers a release from code (ignored while locked).
    void Release();
    /// Registers a hold from code (ignored while locked).
    void Hold();
    /// Locks now and unlocks after `duration` seconds (infinity: until the next call).
    void LockControls(float duration);
    /// Unlocks now and locks again after `duration` seconds (infinity: until the next call).
    void UnlockControls(float duration);

    /// Normalised position of a pixel on a W×H screen: centre (0, 0), one unit the mean of W and H.
    static engine::Vector2 NormalizeScreenPosition(engine::Vector2 pixel, float width, float height);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartTimer(float duration, bool lockedAtEnd);
    /// Whether a press at a game-view pixel lands on an interface graphic other than the
    /// full-screen background button.
    static bool PressStartsOnInterface(const engine::Vector2& pixel);

    bool controlsLocked_ = false;
    /// The finger now down went down on the interface (it is not the game's until lifted).
    bool pressOnInterface_ = false;
};
