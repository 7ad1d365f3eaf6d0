/*
 * Offers extra sections for a rewarded video and shows or hides its own object to match. Start
 * subscribes to the SDK and the menu; both notifications lead to Show, which checks the loaded
 * video, RVCompleted and the current menu together. A click asks for the video, and its callback
 * calls Grant, which starts the routine on the main strip and closes the offer until the next
 * start screen.
 */
#include "game/paper/launch/KatanasRVBtn.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/strip/Paper.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(KatanasRVBtn)
PC_REGISTER_METHOD(KatanasRVBtn, "OnRVClicked", &KatanasRVBtn::OnRVClicked)

namespace {

sdk::PublisherSdk* RunningSdk() {
    engine::Engine* running = engine::Engine::current();
    return running ? sdk::PublisherSdk::Of(*running) : nullptr;
}

}  // namespace

void KatanasRVBtn::Start() {
    SetShown(false);
    // With the start reward off, the button stays hidden and subscribes to nothing.
    if (!MyAB::RVAtStart()) return;
    if (sdk::PublisherSdk* publisher = RunningSdk())
        publisher->onRewardedVideoLoaded.Add(this, &KatanasRVBtn::Show);
    if (MenuManager* menus = MenuManager::instance.get())
        menus->onMenuChange.Add(this, &KatanasRVBtn::OnMenuChanged);
    subscribed_ = true;
    // A video loaded before the button started is offered as well.
    if (sdk::PublisherSdk* publisher = RunningSdk()) Show(publisher->IsRewardedVideoAvailable());
}

void KatanasRVBtn::Show(bool rvLoaded) {
    MenuManager* menus = MenuManager::instance.get();
    // The offer belongs to the start screen: a video that loads during the flight is not offered.
    if (rvLoaded && !RVCompleted && menus && menus->currentMenu() == Menu::Start) SetShown(true);
}

// Menus other than Game and Start leave the button as it is.
void KatanasRVBtn::OnMenuChanged(Menu newMenu, Menu) {
    if (newMenu == Menu::Game) {
        SetShown(false);
    } else if (newMenu == Menu::Start) {
        // Cleared before Show, which would otherwise still refuse the offer.
        RVCompleted = false;
        sdk::PublisherSdk* publisher = RunningSdk();
        Show(publisher && publisher->IsRewardedVideoAvailable());
    }
}

void KatanasRVBtn::OnRVClicked() {
    if (waitingForVideo_ || RVCompleted) return;
    sdk::PublisherSdk* publisher = RunningSdk();
    if (!publisher) return;
    waitingForVideo_ = true;
    // The callback may run after the button is gone, so it holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<KatanasRVBtn> self(this);
    publisher->ShowRewardedVideo(kPlacement, [self](bool watched) {
        KatanasRVBtn* button = self.get();
        if (!button) return;
        // Cleared whether or not the video was watched to the end, so an abandoned one can be
        // asked for again.
        button->waitingForVideo_ = false;
        if (watched) button->Grant();
    });
}

void KatanasRVBtn::Grant() {
    if (Paper* strip = Paper::main.get()) {
        // Stops the routine of an earlier grant, so that two never add sections side by side.
        strip->StopRoutine(strip->katanasRVRoutine);
        strip->katanasRVRoutine =
            strip->StartRoutine(strip->AddRVKatanas(katanasToAdd, timeBetweenKatanaAdds, sound.ToHandle()));
    }
    SetShown(false);
    // Set even when there was no strip to extend, so the offer counts as taken either way.
    RVCompleted = true;
}

void KatanasRVBtn::SetShown(bool shown) {
    if (gameObject()->activeSelf() != shown) gameObject()->SetActive(shown);
}

void KatanasRVBtn::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (sdk::PublisherSdk* publisher = RunningSdk())
        publisher->onRewardedVideoLoaded.Remove(this, &KatanasRVBtn::Show);
    if (MenuManager* menus = MenuManager::instance.get())
        menus->onMenuChange.Remove(this, &KatanasRVBtn::OnMenuChanged);
}

void KatanasRVBtn::Reflect(engine::Visitor& v) {
    v.Field("RVCompleted", RVCompleted);
    v.Field("katanasToAdd", katanasToAdd, engine::FieldRange::Between(0, Paper::kMaxSections));
    v.Field("timeBetweenKatanaAdds", timeBetweenKatanaAdds);
    v.Field("sound", sound);
}
