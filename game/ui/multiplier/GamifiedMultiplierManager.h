#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/common/Menu.h"
#include "game/flow/managers/SingletonMB.h"

namespace engine {
class Text;
class Visitor;
}  // namespace engine
class MenuManager;
class MultiplierSelector;

/// The win screen's reward multiplier: a selector sweeps over multiplier values; the screen shows
/// the value under it ("X3") and what it would pay ("+360"). Pressing the multiplier button stops
/// the selector and offers a rewarded video ("MultiplierRV"); watched to the end, the level's
/// score is paid again times the value; otherwise, or when the player declines, the next level
/// is set up.
class GamifiedMultiplierManager : public SingletonMB<GamifiedMultiplierManager> {
    PC_COMPONENT(GamifiedMultiplierManager)
public:
    /// Placement name of the multiplier video.
    static constexpr const char* kPlacement = "MultiplierRV";

    /// The value under the selector.
    int _multiplier = 1;
    /// The selector's animation; enabled while it sweeps.
    engine::Ref<MultiplierSelector> animator;
    /// Shows "X" and the value.
    engine::Ref<engine::Text> _multiplierText;
    /// Shows "+" and the reward the value would pay.
    engine::Ref<engine::Text> _multiplierReardText;
    /// The multiplier offer; shown on a win only while a rewarded video is available.
    engine::Ref<engine::GameObject> _multiplierUI;

    /// Selects a value and shows it with its reward.
    void UpdateMultiplier(int multiplier);
    /// The multiplier button: stops the selector and asks for the video.
    void OnRVButtonClick();
    /// Completion of the video: the multiplied reward when watched to the end, else the next level.
    void RVButtonClicked(bool complete);
    /// Declines the offer: the next level.
    void RefuseRV();
    /// On a win: shows the offer when a video is available and starts the selector.
    void OnMenuChange(Menu current, Menu old);

    /// Listens to the menu changes.
    void Start() override;
    void Reflect(engine::Visitor& v);

protected:
    void OnDestroySpecific() override;

private:
    engine::Ref<MenuManager> subscribedTo_;
    bool videoPending_ = false;
};
