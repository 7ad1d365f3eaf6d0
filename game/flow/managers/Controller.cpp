#include "game/flow/managers/Controller.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PrimaryPointer.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/ui/hud/BackgroundButton.h"
#include "services/sdk/PublisherSdk.h"

#include <cmath>

PC_REGISTER_COMPONENT(Controller)

using engine::Input;
using engine::KeyCode;
using engine::PrimaryPointer;
using engine::Vector2;

void Controller::Awake() {
    instance = this;
}

void Controller::Start() {
    sdk::PublisherSdk::Instance().ShowBanner();
}

void Controller::OnDisable() {
    // The pending timer goes; the current lock state stays as it is.
    lockControlsSequence.Kill();
}

void Controller::OnDestroy() {
    lockControlsSequence.Kill();
    if (instance.get() == this) instance.reset();
}

Vector2 Controller::NormalizeScreenPosition(Vector2 pixel, float width, float height) {
    const float s = (width + height) * 0.5f;
    if (s <= 0.0f) return Vector2::zero;
    return Vector2{(pixel.x - width * 0.5f) / s, (pixel.y - height * 0.5f) / s};
}

Vector2 Controller::GetMousePosition() const {
    return NormalizeScreenPosition(PrimaryPointer::position(), static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height()));
}

bool Controller::GetTap() const {
    return tapFrameCount == static_cast<int>(engine::Time::frameCount);
}
bool Controller::GetRelease() const {
    return releaseFrameCount == static_cast<int>(engine::Time::frameCount);
}
bool Controller::GetHold() const {
    return releaseFrameCount < tapFrameCount;
}

Vector2 Controller::GetSlide() const {
    return GetHold() ? GetMousePosition() - startSlidePosition : Vector2::zero;
}
Vector2 Controller::GetSlideSpeed() const {
    return GetHold() ? slideSpeed : Vector2::zero;
}

void Controller::Tap() {
    if (controlsLocked_) return;
    tapFrameCount = static_cast<int>(engine::Time::frameCount);
    onTap.Invoke();
}

void Controller::Release() {
    if (controlsLocked_) return;
    releaseFrameCount = static_cast<int>(engine::Time::frameCount);
    onRelease.Invoke();
}

void Controller::Hold() {
    if (controlsLocked_) return;
    onHold.Invoke();
}

void Controller::Update() {
    // A press on an ad that covers the game is the ad's: the game sees no tap and no hold (a
    // release still ends a hold begun before the ad came up).
    // A press that starts on an interface control (a button, a toggle, a panel) is the interface's
    // too, until the finger is lifted; a press on the full-screen background button, or on no
    // interface at all, steers the game.
    const bool adUp = sdk::PublisherSdk::Instance().isShowingAd();
    if (PrimaryPointer::GetDown()) pressOnInterface_ = PressStartsOnInterface(PrimaryPointer::position());
    const bool pointerMine = !adUp && !pressOnInterface_;
    const bool pointerDown = PrimaryPointer::GetDown() && pointerMine;
    const bool pointerHeld = PrimaryPointer::Get() && pointerMine;
    const bool pointerUp = PrimaryPointer::GetUp() && !pressOnInterface_;
    if (PrimaryPointer::GetUp()) pressOnInterface_ = false;
    if (pointerDown || (Input::GetKeyDown(KeyCode::Space) && !adUp)) Tap();
    if (pointerUp || Input::GetKeyUp(KeyCode::Space)) Release();
    if (pointerHeld || (Input::GetKey(KeyCode::Space) && !adUp)) Hold();

    // Positions come from the pointer alone, locked or not.
    if (pointerDown) {
        startSlidePosition = GetMousePosition();
        previousSlidePosition = startSlidePosition;
    }
    if (pointerHeld) {
        const Vector2 p = GetMousePosition();
        const float dt = engine::Time::deltaTime;
        slideSpeed = dt > 0.0f ? (p - previousSlidePosition) / dt : Vector2::zero;
        previousSlidePosition = p;
    }
}

bool Controller::PressStartsOnInterface(const Vector2& pixel) {
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::Graphic* hit = events ? events->Raycast(pixel) : nullptr;
    return hit && !hit->GetComponentInParent<BackgroundButton>();
}

void Controller::StartTimer(float duration, bool lockedAtEnd) {
    lockControlsSequence.Kill();
    lockControlsSequence = engine::Tweens::Sequence();
    lockControlsSequence.SetTarget(this);
    lockControlsSequence.AppendInterval(duration);
    engine::Ref<Controller> self(this);
    lockControlsSequence.AppendCallback([self, lockedAtEnd] {
        if (self) self->controlsLocked_ = lockedAtEnd;
    });
}

void Controller::LockControls(float duration) {
    controlsLocked_ = true;
    StartTimer(duration, false);
}

void Controller::UnlockControls(float duration) {
    controlsLocked_ = false;
    StartTimer(duration, true);
}
