#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"
#include "game/shop/Item.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/ui/ShopUIData.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// The shop's coin balance; a reward flies in as coins that spread around the button, wait, then
/// gather at the counter, each adding its worth as it lands.
class CurrencyCounter : public engine::GameBehaviour {
    PC_COMPONENT(CurrencyCounter)
public:
    /// Where a reward animation stands.
    enum class State { Idle, Spread, Transition, Gather };

    /// One flying coin.
    struct Motion {
        engine::Ref<engine::RectTransform> particle;
        /// Container positions (canvas units): start, spread point, end.
        engine::Vector2 from, spread, to;
        /// Coins it adds when it lands.
        int worth = 0;
        /// Seconds of the gather this coin waits before leaving.
        float gatherDelay = 0.0f;
        bool landed = false;
    };

    engine::Asset<ParticleAnimationData> animationConfig;
    /// Most coins flying for one reward.
    int maxParticle = 100;
    /// Template of a flying coin (an Image at its root); none: a plain image of rewardIcon.
    engine::Asset<engine::Prefab> particlePrefab;
    /// Full-screen rectangle the coins fly in (default: the counter's parent).
    engine::Ref<engine::RectTransform> particleContainer;
    RewardType rewardType = RewardType::Coin;
    engine::Asset<engine::Sprite> rewardIcon;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> amountLabel;
    std::vector<Motion> motions;
    int numberOfMotionsFinished = 0;
    int totalParticles = 0;
    int remainingCurrency = 0;
    int amountPerParticle = 0;
    State state = State::Idle;
    /// The amount shown.
    double amountValue = 0.0;
    /// Seconds into the current state.
    float timer = 0.0f;

    /// Coins that fly for a reward of `amount`: 2.4 × amount^0.4, whole, at most `maxCount`
    /// (and at least one for a positive amount).
    static int ParticleCount(double amount, int maxCount);
    /// Shows the balance the shop reports.
    void Refresh();
    /// Lands every coin in flight now.
    void FinishAnimation();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnRewardAnimation(engine::Transform* source, double amount, RewardType type);
    void ShowAmount();
    void Land(Motion& motion);
    bool ContainerPoint(const engine::GameObject* object, engine::Vector2& out) const;

    ParticleAnimationData defaults_;
};

}  // namespace Orvane::Shop::UI
