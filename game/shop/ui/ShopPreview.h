#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "game/shop/Item.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RawImage;
class Transform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// The big picture of the selected item: its 3D model turning in front of the preview camera
/// (shown through the camera's render texture), or its icon when it has no model.
class ShopPreview : public engine::GameBehaviour {
    PC_COMPONENT(ShopPreview)
public:
    /// Where the model is made (in front of the preview camera, on the preview's layer).
    engine::Ref<engine::Transform> parent3DInstance;
    /// The icon, for items without a model.
    engine::Ref<engine::Image> preview2D;
    /// The preview camera's picture.
    engine::Ref<engine::RawImage> preview3D;
    /// Seconds of the fade between two previews.
    float fadingDuration = 0.15f;
    /// One object shown for every unlocked item instead of its model; none: the item's model.
    engine::Ref<engine::GameObject> uniquePreview3D;
    /// Played when an item is unlocked; none: nothing plays.
    engine::Ref<engine::ParticleSystem> props;
    /// The model shown now; none when the icon shows.
    engine::Ref<engine::GameObject> previewInstance;
    engine::Vector3 popStartScale{0.6f, 0.6f, 0.6f};
    engine::Vector3 popEndScale{1.0f, 1.0f, 1.0f};
    /// Seconds of the pop.
    float popDuration = 0.35f;
    engine::Sequence popTimer;
    /// The item shown; none while hidden.
    ItemPtr item;
    /// Locked items are shown too (else a locked item shows its icon).
    bool alwaysDisplayPreview = false;

    /// Shows `value` (replacing the model shown).
    void Show(const ItemPtr& value);
    /// Hides the preview and its model.
    void Hide();
    /// Displays `value` now.
    void Display(const ItemPtr& value);

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void ClearInstance();
    bool subscribed_ = false;
};

}  // namespace Orvane::Shop::UI
