#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

#include <vector>

class MenuElement;

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
class Visitor;
}  // namespace engine

/// Drives the interface gallery scene (`papercut --scene ui_gallery`): a countdown ring that
/// runs down and starts over, a coin counter that a button adds to, sound and vibration toggles
/// whose icons follow their state, page dots that follow the shop pager, a progress bar, and a
/// pop-up panel that a button brings in (fading and growing from 80 %) and its close button
/// takes away (through its MenuElement). Everything else on the screen is plain widgets from scene data.
class UiGallery : public engine::GameBehaviour {
    PC_COMPONENT(UiGallery)
public:
    /// Seconds the countdown ring takes to run down.
    float countdownSeconds = 5.0f;
    /// Seconds the pop-up takes to come in or go.
    float panelSeconds = 0.3f;
    /// Whether the pop-up is in from the start.
    bool panelAtStart = false;

    engine::Ref<engine::Image> ring;
    engine::Ref<engine::Text> ringLabel;
    /// The progress bar's fill: its right anchor follows the progress.
    engine::Ref<engine::RectTransform> progress;
    engine::Ref<engine::Text> progressLabel;
    engine::Ref<engine::Text> coinLabel;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Image> soundIcon;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Image> vibrationIcon;
    engine::Asset<engine::Sprite> soundOn, soundOff, vibrationOn, vibrationOff;
    engine::Ref<engine::ScrollRect> pager;
    std::vector<engine::Ref<engine::Image>> dots;
    /// Colours of the dot of the page shown and of the others.
    engine::Color dotOn{0.25f, 0.55f, 1.0f, 1.0f};
    engine::Color dotOff{0.8f, 0.82f, 0.9f, 1.0f};
    /// The pop-up's menu element: it shows and hides it with its own poses and timings. Without
    /// one, `panel` is faded and grown in by this component over panelSeconds.
    engine::Ref<MenuElement> panelElement;
    engine::Ref<engine::CanvasGroup> panel;

    /// Adds 250 coins to the counter.
    void AddCoins();
    /// Brings the pop-up in, or takes it away when it is in.
    void TogglePanel();
    /// Takes the pop-up away.
    void ClosePanel();
    /// Whether the pop-up is in or coming in.
    bool panelShown() const;
    /// Coins on the counter.
    int coins() const { return coins_; }

    void Start() override;
    void Update() override;
    void Reflect(engine::Visitor& v);

private:
    void ShowCoins();
    void ApplyPanel();

    int coins_ = 1250;
    float countdown_ = 0.0f;
    float panelT_ = 0.0f;
    float panelTarget_ = 0.0f;
};
