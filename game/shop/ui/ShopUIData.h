#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Visitor;
}

namespace Orvane::Shop::UI {

/// How the shop screen is built: whether locked items show their real (darkened) icon and the
/// template of one category panel.
struct ShopVisualData {
    /// Locked items show their icon in black instead of the placeholder, and the preview shows
    /// locked items too.
    bool displayShadowIcon = false;
    /// Template of a category panel (a CategoryVisual at its root).
    engine::Asset<engine::Prefab> categoryPrefab;

    void Reflect(engine::Visitor& v);
};

/// The look of one item tile.
struct ItemVisualData {
    /// Icon of a locked item when shadow icons are off; none: an empty icon.
    engine::Asset<engine::Sprite> defaultSprite;
    engine::Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.25f};
    engine::Color outlineColor{1.0f, 0.8f, 0.2f, 1.0f};

    void Reflect(engine::Visitor& v);
};

/// The unlock draw: how long it runs and how fast the highlight hops from tile to tile.
struct ShopPurchaseData {
    engine::Ease ease = engine::Ease::Linear;
    /// Seconds between two hops over the draw's progress 0..1.
    engine::AnimationCurve tickRateCurve;
    /// Seconds the draw lasts.
    float duration = 2.0f;

    ShopPurchaseData();
    void Reflect(engine::Visitor& v);
};

/// Where the coins of a reward fly: a ring sector around the source.
struct Disc {
    /// Degrees of the sector.
    float range = 360.0f;
    /// Inner and outer radius as fractions of radiusFactor.
    float radiusMin = 1.0f;
    float radiusMax = 1.2f;
    /// Canvas units of a radius of 1.
    float radiusFactor = 100.0f;

    void Reflect(engine::Visitor& v);
};

/// The coin flight of a reward: spread around the source, wait, gather at the counter.
struct ParticleAnimationData {
    Disc disc;
    /// Seconds of the spread.
    float spreadDuration = 1.0f;
    engine::AnimationCurve spreadScaleOverTime;
    engine::Vector3 spreadStartScale{0.0f, 0.0f, 0.0f};
    engine::Vector3 spreadEndScale{1.0f, 1.0f, 1.0f};
    engine::AnimationCurve spreadProgressOverTime;
    /// Seconds the coins wait between spread and gather.
    float transitionDuration = 1.0f;
    /// Seconds of the gather.
    float gatherDuration = 1.0f;
    /// All coins gather together (else one after the other over the gather).
    bool allTogether = false;
    engine::AnimationCurve gatherScaleOverTime;
    engine::Vector3 gatherEndScale{0.0f, 0.0f, 0.0f};
    engine::AnimationCurve gatherProgressOverTime;

    ParticleAnimationData();
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
