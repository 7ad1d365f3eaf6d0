#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/common/Menu.h"
#include "game/feedback/sound/SoundEffect.h"

namespace engine {
class Visitor;
}

/// The start screen's reward button: it offers extra sections for a rewarded video. Shown on the
/// start screen while a video is loaded and the reward has not been taken in this visit; a video
/// watched to the end starts the strip's reward routine (sections added one by one at its tail).
class KatanasRVBtn : public engine::GameBehaviour {
    PC_COMPONENT(KatanasRVBtn)
public:
    /// Placement name of the video.
    static constexpr const char* kPlacement = "RVKatanasAtStart";

    /// The reward was taken in this visit of the start screen.
    bool RVCompleted = false;
    /// Sections the reward adds.
    int katanasToAdd = 10;
    /// Seconds between two added sections.
    float timeBetweenKatanaAdds = 0.1f;
    /// Played with every added section; none plays nothing.
    engine::Asset<SoundEffect> sound;

    /// Shows the button when a video is loaded, the reward is still to take and the start screen
    /// is up (subscribed to the SDK's loaded notification).
    void Show(bool rvLoaded);
    /// Hides the button when the game starts; offers the reward again on a new start screen.
    void OnMenuChanged(Menu newMenu, Menu oldMenu);
    /// Asks for the video; a video watched to the end grants the reward (bound to the button).
    void OnRVClicked();

    /// Hides itself and, with the start reward on, listens to the SDK and the menu.
    void Start() override;
    /// Stops listening.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void Grant();
    void SetShown(bool shown);

    bool subscribed_ = false;
    /// A video was asked for and has not ended yet; further clicks wait for it.
    bool waitingForVideo_ = false;
};
