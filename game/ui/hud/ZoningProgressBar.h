#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Sprite.h"
#include "game/common/Menu.h"
#include "game/common/SceneHook.h"

#include <vector>

namespace engine {
class Image;
class Visitor;
}  // namespace engine
class MenuManager;
class ZoningProgressBarElement;

/// The start screen's zone bar: a zone is MyAB::ZoningLevelNumber() levels in a row, played in
/// one background theme. The bar fills with the levels of the zone already played, one bubble
/// per level (won, current, bonus), with the present and the next theme's icons at its ends.
/// After a win it fills on to the new level (to the end when the zone is complete).
///
/// It reacts to onMenuChangeAdvanced, which the menu manager raises after every onMenuChange
/// handler: the level manager advances the stored level number in its onMenuChange handler, so
/// the bar always reads the number of the level that comes next, whatever the order the two
/// started in.
class ZoningProgressBar : public engine::GameBehaviour {
    PC_COMPONENT(ZoningProgressBar)
public:
    /// Seconds after a win before the bar fills on.
    static constexpr float kWinWaitSeconds = 3.0f;
    /// Seconds the fill takes.
    static constexpr float kFillSeconds = 0.3f;

    /// The icon of background theme `index` (wrapped into the list of themes by the provider);
    /// the background manager plugs itself in when it wakes (none: the icons stay as they are).
    static inline SceneHook<engine::Asset<engine::Sprite>(int)> backgroundIconHook;

    /// The bar's fill.
    engine::Ref<engine::Image> fillBarImage;
    /// One bubble per level of a zone, in order.
    std::vector<engine::Ref<ZoningProgressBarElement>> bubbleImages;
    /// The icons of the present and the next background theme.
    engine::Ref<engine::Image> currentBackgroundIcon;
    engine::Ref<engine::Image> nextBackgroundIcon;
    /// The object holding the bar; hidden before the first level is stored.
    engine::Ref<engine::GameObject> container;
    /// The running fill after a win.
    engine::Sequence nextSequence;
    /// Fill of a zone's first level (its bubble sits past the start of the bar).
    float offset = 0.1f;

    /// Hides the bar when zoning is off; otherwise listens to the menu and shows the state.
    void Start() override;
    void OnDestroy() override;
    /// At the start screen the bar shows the state at once; after a win it fills on.
    void OnMenuChange(Menu current, Menu old, float showDelay, float hideDelay);
    void Reflect(engine::Visitor& v);

    /// The fill the bar goes to for stored level `levelNumber` in zones of `zoneLength` levels;
    /// `atEnd` (after a win) fills a completed zone to 1.
    float TargetFill(int levelNumber, int zoneLength, bool atEnd) const;

private:
    int ZoneLength() const;
    /// Hides the bar before the first level; returns whether it is shown.
    bool ShowContainer(int levelNumber);
    void UpdateInstant(bool atEnd);
    void UpdateAnimated(bool atEnd);
    void UpdateIcons();
    void RefreshBonusMarker();
    void SetFill(float value);
    float Fill() const;

    engine::Ref<MenuManager> subscribedTo_;
};
