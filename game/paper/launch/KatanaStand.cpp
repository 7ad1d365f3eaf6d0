/*
 * Holds a strip still on the start screen and launches it on a hold. Start lays the sections out,
 * makes them kinematic and listens for added ones; Update then polls until a requested release and
 * a held finger coincide, and ReleaseKatana undoes the holding before it starts the flight. Off
 * the start screen Start returns early, isInit stays false and Update does nothing.
 */
#include "game/paper/launch/KatanaStand.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/launch/LaunchSupport.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(KatanaStand)
PC_REGISTER_METHOD(KatanaStand, "RequestRelease", &KatanaStand::RequestRelease)

void KatanaStand::Awake() {
    if (KatanaStand* other = main.get(); other && other != this) engine::Object::Destroy(other);
    main = this;
}

void KatanaStand::Start() {
    if (!launch::OnStartScreen()) return;
    if (Paper* strip = paper.get()) {
        // A strip saved with its length only gets its sections, as the editor would build them.
        if (strip->paperSections.empty() && strip->GetLenght() > 0.0f) strip->ButtonRefreshAll();
        // The head comes first: sections of length 2 and 1 get their centres at z -1 and -2.5.
        launch::LayStraight(*strip);
        for (const engine::Ref<PaperSection>& s : strip->paperSections)
            launch::SetHeld(s.get(), true);
        strip->onPaperSectionAdded.Add(this, &KatanaStand::OnSectionAdded);
        subscribed_ = true;
    } else {
        engine::Debug::LogWarning(engine::Fmt("LAUNCH: [{}] KatanaStand: no strip on the stand", name()));
    }
    launch::FrameWithCamera(cameraProfile, transform());
    launch::UnlockInput();
    isInit = true;
}

void KatanaStand::Update() {
    if (isInit && releaseRequested && launch::FingerHeld() && launch::MenuTime() > launch::kIgnoreHoldSeconds)
        ReleaseKatana();
}

void KatanaStand::RequestRelease() {
    releaseRequested = true;
}

void KatanaStand::OnSectionAdded(PaperSection* section, int) {
    launch::SetHeld(section, true);
}

void KatanaStand::ReleaseKatana() {
    releaseRequested = false;
    // Stops listening before the sections are freed, so that one added from here on is not made
    // kinematic again.
    Unsubscribe();
    Paper* strip = paper.get();
    if (strip) {
        for (const engine::Ref<PaperSection>& s : strip->paperSections)
            launch::SetHeld(s.get(), false);
        strip->transform()->SetParent(nullptr, true);
        launch::CameraOnHead(*strip);
    }
    // Without a strip the game still starts; only the flight is skipped.
    if (MenuManager* menus = MenuManager::instance.get()) menus->SetMenu(Menu::Game);
    if (strip) launch::PlayFlight(*strip);
    isInit = false;
    engine::Object::Destroy(this);
}

void KatanaStand::Unsubscribe() {
    // ReleaseKatana and OnDestroy both come here; the flag turns the second call into a no-op.
    if (!subscribed_) return;
    subscribed_ = false;
    if (Paper* strip = paper.get()) strip->onPaperSectionAdded.Remove(this, &KatanaStand::OnSectionAdded);
}

void KatanaStand::OnDestroy() {
    Unsubscribe();
    // A newer stand may have taken main over in its Awake, and that reference must survive.
    if (main.get() == this) main.reset();
}

void KatanaStand::Reflect(engine::Visitor& v) {
    v.Field("paper", paper);
    v.Field("cameraProfile", cameraProfile);
    v.Field("releaseRequested", releaseRequested);
}
