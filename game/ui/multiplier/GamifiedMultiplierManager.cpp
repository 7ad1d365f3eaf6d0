/*
 * Runs the win screen's multiplier offer. A change to Menu::GameWon starts the selector, which
 * reports values to UpdateMultiplier; the last value reported is the one that counts.
 * OnRVButtonClick freezes it and requests the video, whose result arrives in RVButtonClicked and
 * leads on to ScoreManager or LevelManager. videoPending_ covers the time between request and
 * result.
 */
#include "game/ui/multiplier/GamifiedMultiplierManager.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/ui/Text.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/ui/multiplier/MultiplierSelector.h"
#include "services/sdk/PublisherSdk.h"

#include <cstdint>
#include <limits>
#include <string>

PC_REGISTER_COMPONENT(GamifiedMultiplierManager)
PC_REGISTER_METHOD(GamifiedMultiplierManager, "OnRVButtonClick", &GamifiedMultiplierManager::OnRVButtonClick)
PC_REGISTER_METHOD(GamifiedMultiplierManager, "RefuseRV", &GamifiedMultiplierManager::RefuseRV)
PC_REGISTER_METHOD(GamifiedMultiplierManager, "UpdateMultiplier",
                   &GamifiedMultiplierManager::UpdateMultiplier)

namespace {

// m times the level's share of the score, kept inside an int.
int RewardOf(int multiplier) {
    ScoreManager* score = ScoreManager::instance.get();
    if (!score) return 0;
    // Multiplied in 64 bits because an int product could overflow before the clamp below. A
    // multiplier of 3 and a level score of 120 give 360.
    const int64_t reward = static_cast<int64_t>(multiplier) * static_cast<int64_t>(score->levelScore());
    if (reward > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (reward < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(reward);
}

// `mark` followed by the number ("X3", "+360").
std::string Prefixed(char mark, int value) {
    std::string text(1, mark);
    text.append(std::to_string(value));
    return text;
}

}  // namespace

void GamifiedMultiplierManager::Reflect(engine::Visitor& v) {
    v.Field("_multiplier", _multiplier);
    v.Field("animator", animator);
    v.Field("_multiplierText", _multiplierText);
    v.Field("_multiplierReardText", _multiplierReardText);
    v.Field("_multiplierUI", _multiplierUI);
}

void GamifiedMultiplierManager::Start() {
    // Searches the scene when the singleton is not set; with neither, there is no subscription and
    // a win does not start the selector.
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    menu->onMenuChange.Add(this, &GamifiedMultiplierManager::OnMenuChange);
    // Keeps the object subscribed to, so that removal goes to that one and not to whatever
    // instance is current later.
    subscribedTo_ = menu;
}

void GamifiedMultiplierManager::OnDestroySpecific() {
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuChange.Remove(this, &GamifiedMultiplierManager::OnMenuChange);
    subscribedTo_.reset();
}

void GamifiedMultiplierManager::OnMenuChange(Menu current, Menu old) {
    if (current != Menu::GameWon) return;
    // A flag left set from an earlier win would make the button ignore presses.
    videoPending_ = false;
    if (engine::GameObject* offer = _multiplierUI.get())
        offer->SetActive(sdk::PublisherSdk::Instance().IsRewardedVideoAvailable());
    if (MultiplierSelector* selector = animator.get()) selector->enabled(true);
}

void GamifiedMultiplierManager::UpdateMultiplier(int multiplier) {
    _multiplier = multiplier;
    if (engine::Text* label = _multiplierText.get()) label->text(Prefixed('X', multiplier));
    if (engine::Text* label = _multiplierReardText.get()) label->text(Prefixed('+', RewardOf(multiplier)));
}

void GamifiedMultiplierManager::OnRVButtonClick() {
    // Stopped before the request, since _multiplier is read only when the video ends and must
    // still be the value the player saw.
    if (MultiplierSelector* selector = animator.get()) selector->enabled(false);
    // A second press while the video is up must not ask for a second one (nor pay twice).
    if (videoPending_) return;
    videoPending_ = true;
    // The callback may run after this component is gone; the reference then yields null and the
    // result is dropped.
    engine::Ref<GamifiedMultiplierManager> self(this);
    sdk::PublisherSdk::Instance().ShowRewardedVideo(kPlacement, [self](bool complete) {
        if (GamifiedMultiplierManager* manager = self.get()) manager->RVButtonClicked(complete);
    });
}

void GamifiedMultiplierManager::RVButtonClicked(bool complete) {
    videoPending_ = false;
    if (complete) {
        // Passes the bare multiplier, not the amount from RewardOf, which serves the label only.
        if (ScoreManager* score = ScoreManager::instance.get())
            score->RVMultiplier(static_cast<float>(_multiplier));
    } else if (LevelManager* level = LevelManager::instance.get()) {
        level->ResetLevel(false);
    }
}

void GamifiedMultiplierManager::RefuseRV() {
    if (LevelManager* level = LevelManager::instance.get()) level->ResetLevel(false);
}
