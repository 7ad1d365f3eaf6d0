// The revive countdown. The timer is clamped to 0..timerValue each frame, so it reaches exactly
// 0 on the frame it runs out: that frame shows "0", empties the ring and switches the menu type
// to GAME_OVER with no delays. Any other menu type, or a new entry into the revive screen,
// cancels the countdown (and a start still waiting), so a late start can never run a second one.
#include "game/ui/hud/ReviveButton.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>
#include <cmath>
#include <string>

PC_REGISTER_COMPONENT(ReviveButton)
PC_REGISTER_METHOD(ReviveButton, "WatchVideo", &ReviveButton::WatchVideo)
PC_REGISTER_METHOD(ReviveButton, "NoThank", &ReviveButton::NoThank)

void ReviveButton::Reflect(engine::Visitor& v) {
    v.Field("timerImage", timerImage);
    v.Field("timerText", timerText);
    v.Field("timerValue", timerValue);
    v.Field("delay", delay);
}

void ReviveButton::Start() {
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    menu->onMenuTypeChangeAdvanced.Add(this, &ReviveButton::OnMenuTypeChange);
    subscribedTo_ = menu;
}

void ReviveButton::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuTypeChangeAdvanced.Remove(this, &ReviveButton::OnMenuTypeChange);
    subscribedTo_.reset();
}

void ReviveButton::OnMenuTypeChange(MenuType current, MenuType old, float showDelay, float hideDelay) {
    if (current == MenuType::GAME_OVER_REVIVE)
        StartTimer(showDelay);
    else
        StopTimer();
}

void ReviveButton::StartTimer(float showDelay) {
    StopTimer();
    videoPending_ = false;
    timerRoutine_ = StartRoutine(TimerRoutine(delay + showDelay));
}

void ReviveButton::StopTimer() {
    if (timerRoutine_) StopRoutine(timerRoutine_);
    timerRoutine_ = {};
    timer = 0.0f;
}

engine::Routine ReviveButton::TimerRoutine(float wait) {
    if (wait > 0.0f) co_await engine::WaitForSeconds{wait};
    timer = timerValue;
    ShowTimer();
}

void ReviveButton::ShowTimer() {
    if (engine::Text* label = timerText.get())
        label->text(std::to_string(static_cast<int>(std::ceil(timer))));
    if (engine::Image* ring = timerImage.get())
        ring->fillAmount(timerValue != 0.0f ? engine::Mathf::Clamp01(timer / timerValue) : 0.0f);
}

void ReviveButton::Update() {
    MenuManager* menu = MenuManager::instance.get();
    if (timer <= 0.0f || !menu || menu->currentMenuType() != MenuType::GAME_OVER_REVIVE) return;
    timer = std::clamp(timer - engine::Time::deltaTime, 0.0f, std::max(timerValue, 0.0f));
    ShowTimer();
    if (timer == 0.0f) menu->SetMenuType(MenuType::GAME_OVER, 0.0f, 0.0f);
}

void ReviveButton::WatchVideo() {
    if (timer <= 0.0f || videoPending_) return;
    videoPending_ = true;
    engine::Ref<ReviveButton> self(this);
    sdk::PublisherSdk::Instance().ShowRewardedVideo(kPlacement, [self](bool watched) {
        if (ReviveButton* button = self.get()) button->videoPending_ = false;
        LevelManager* level = LevelManager::instance.get();
        if (!level) return;
        if (watched)
            level->Revive();
        else
            level->ResetLevel(false);
    });
}

void ReviveButton::NoThank() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Start);
    if (LevelManager* level = LevelManager::instance.get()) level->ResetLevel(false);
}
