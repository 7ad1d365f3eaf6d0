// The printer feeds the strip out at its head end while the tail stays pinned, kinematic, in the
// outlet (the strip's origin). The feed sets the strip's length every frame from its progress;
// to keep what others add meanwhile (the start reward's sections at the tail), the printer
// remembers the length it left the strip at and counts any difference found at the next frame as
// extra length that every later feed keeps. A section added at the tail would sit inside the
// printer, so the strip moves out with it until the new tail sits in the outlet.
#include "game/paper/launch/Printer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/launch/LaunchSupport.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <algorithm>

PC_REGISTER_COMPONENT(Printer)

void Printer::Awake() {
    if (Printer* other = main.get(); other && other != this) engine::Object::Destroy(other);
    main = this;
}

void Printer::Start() {
    if (!launch::OnStartScreen()) return;
    Paper* paper = paperOut.get();
    if (paper) {
        paper->onPaperLenghtChange.Add(this, &Printer::OnLenghtChange);
        paper->onPaperSectionAdded.Add(this, &Printer::OnSectionAdded);
        subscribed_ = true;
        ownLenght_ = paper->GetLenght();
    } else {
        engine::Debug::LogWarning(engine::Fmt("LAUNCH: [{}] Printer: no strip to feed", name()));
    }
    if (engine::Transform* stock = paperIn.get()) paperInLenght = stock->localScale().y;
    launch::FrameWithCamera(cameraProfile, transform());
    launch::UnlockInput();
    isInit = true;
}

void Printer::Update() {
    if (!isInit || !launch::OnStartScreen() || launch::MenuTime() < launch::kIgnoreHoldSeconds) return;
    currentSpeed = launch::FingerHeld() ? speed : -speed;
    Feed(currentRate + currentSpeed * engine::Time::deltaTime);
    if (currentRate >= 1.0f) ReleasePaper();
}

void Printer::Feed(float rate) {
    const float out = rate * paperOutLenght;
    currentRate = engine::Mathf::Clamp01(rate);
    SetPaperInLenght(paperInLenght - out);
    SetPaperOutLenght(out);
}

void Printer::SetRate(float _rate) {
    Feed(_rate);
    if (currentRate >= 1.0f) ReleasePaper();
}

void Printer::SetPaperInLenght(float _lenght) {
    engine::Transform* stock = paperIn.get();
    if (!stock) return;
    engine::Vector3 scale = stock->localScale();
    scale.y = std::clamp(_lenght, 0.0f, std::max(paperInLenght, 0.0f));
    stock->localScale(scale);
}

void Printer::SetPaperOutLenght(float _lenght) {
    Paper* paper = paperOut.get();
    if (!paper) return;
    // Whatever changed the length since the printer last set it was not the feed.
    extraLenght = std::max(0.0f, extraLenght + (paper->GetLenght() - ownLenght_));
    paper->SetLenght(std::clamp(_lenght, 0.0f, std::max(paperOutLenght, 0.0f)) + extraLenght, false);
    ownLenght_ = paper->GetLenght();
}

void Printer::OnLenghtChange(float) {
    Paper* paper = paperOut.get();
    if (!paper || paper->paperSections.empty()) return;
    PaperSection* tail = paper->paperSections.back().get();
    if (!tail) return;
    // The tail's back end on the strip's origin, the outlet.
    engine::Transform* parent = tail->transform()->parent();
    const engine::Vector3 local{0.0f, 0.0f, tail->lenght() / 2.0f};
    const engine::Vector3 position = parent ? parent->TransformPoint(local) : local;
    const engine::Quaternion rotation = parent ? parent->rotation() : engine::Quaternion::identity;
    if (tail != lastPaperSection.get()) {
        launch::SetHeld(lastPaperSection.get(), false);
        lastPaperSection = tail;
        launch::SetHeld(tail, true);
        // A new tail (the first section, or one added behind the old tail) moves into the outlet
        // with the whole strip, so the chain stays joined.
        const engine::Vector3 shift = position - tail->rbPosition();
        for (const engine::Ref<PaperSection>& ref : paper->paperSections)
            if (PaperSection* s = ref.get(); s && s != tail)
                launch::PlaceSection(*s, s->rbPosition() + shift, s->rbRotation());
    }
    launch::PlaceSection(*tail, position, rotation);
}

void Printer::OnSectionAdded(PaperSection* section, int) {
    Paper* paper = paperOut.get();
    if (paper && section && paper->paperSections.size() > 1 && paper->paperSections.back().get() == section)
        OnLenghtChange(0.0f);
}

void Printer::ReleasePaper() {
    Paper* paper = paperOut.get();
    Unsubscribe();
    if (paper) {
        launch::SetHeld(lastPaperSection.get(), false);
        paper->transform()->SetParent(nullptr, true);
        const float launchSpeed = speed * paperOutLenght;
        for (const engine::Ref<PaperSection>& ref : paper->paperSections) {
            PaperSection* s = ref.get();
            if (!s || !s->rb) continue;
            s->rb->AddForce(s->transform()->forward() * launchSpeed, engine::ForceMode::VelocityChange);
        }
        launch::CameraOnHead(*paper);
    }
    lastPaperSection.reset();
    if (MenuManager* menus = MenuManager::instance.get()) menus->SetMenu(Menu::Game);
    if (paper) launch::PlayFlight(*paper);
    isInit = false;
    engine::Object::Destroy(this);
}

void Printer::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (Paper* paper = paperOut.get()) {
        paper->onPaperLenghtChange.Remove(this, &Printer::OnLenghtChange);
        paper->onPaperSectionAdded.Remove(this, &Printer::OnSectionAdded);
    }
}

void Printer::OnDestroy() {
    Unsubscribe();
    if (main.get() == this) main.reset();
}

void Printer::Reflect(engine::Visitor& v) {
    v.Field("paperIn", paperIn);
    v.Field("paperOut", paperOut);
    v.Field("paperOutLenght", paperOutLenght);
    v.Field("speed", speed);
    v.Field("cameraProfile", cameraProfile);
}
