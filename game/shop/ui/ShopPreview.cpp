/*
 * Shows one shop item large, either as a 3D model or as a flat icon. Show, Hide and the shop's
 * selection event lead to Display, which clears the old preview, picks the new one and switches
 * the model picture and the icon on or off to match. ClearInstance runs before each change,
 * because previewInstance may hold either a model made here or the shared uniquePreview3D, and
 * only the former may be destroyed.
 */
#include "game/shop/ui/ShopPreview.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/FillScreen.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ShopPreview)

namespace {

// Goes down through the children as well, since setting the layer of the root leaves theirs as
// they were in the template.
void SetLayer(engine::GameObject* object, int layer) {
    object->layer(layer);
    for (engine::Transform* child : object->transform()->children())
        if (engine::GameObject* go = child->gameObject()) SetLayer(go, layer);
}

/// The world box around everything the object draws; false when it draws nothing.
bool Bounds(engine::GameObject* object, engine::Bounds& out) {
    bool any = false;
    for (engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>()) {
        // The first box is taken as it is, so the result never includes whatever box the caller
        // passed in. With no renderer, `out` stays untouched and must not be used.
        if (!any)
            out = r->bounds(), any = true;
        else
            out.Encapsulate(r->bounds());
    }
    return any;
}

}  // namespace

void ShopPreview::Start() {
    if (!subscribed_) {
        // The handlers capture `this`, so OnDestroy has to remove them. A selection is ignored
        // while the preview is switched off; Show is the way to bring it back.
        Shop::selectionChanged.Add(this, [this](const ItemPtr& selected, bool isSelected) {
            if (isSelected && gameObject()->activeSelf()) Display(selected);
        });
        Shop::itemUnlocked.Add(this, [this](const ItemPtr&, bool) {
            if (engine::ParticleSystem* p = props.get(); p && gameObject()->activeInHierarchy()) p->Play();
        });
        subscribed_ = true;
    }
    // An item already set means Show or Display ran before Start, and hiding now would wipe that
    // preview.
    if (!item) Hide();
}

void ShopPreview::OnDestroy() {
    Shop::selectionChanged.RemoveAll(this);
    Shop::itemUnlocked.RemoveAll(this);
    popTimer.Kill();
}

void ShopPreview::ClearInstance() {
    // The pop tween works on the old model's transform, so it is stopped before that model is
    // destroyed.
    popTimer.Kill();
    // uniquePreview3D is reused for later items, so it is only switched off, never destroyed here.
    if (engine::GameObject* old = previewInstance.get(); old && old != uniquePreview3D.get())
        engine::Object::Destroy(old);
    if (engine::GameObject* unique = uniquePreview3D.get()) unique->SetActive(false);
    previewInstance.reset();
}

void ShopPreview::Show(const ItemPtr& value) {
    ClearInstance();
    gameObject()->SetActive(true);
    Display(value);
}

void ShopPreview::Hide() {
    ClearInstance();
    item.reset();
    gameObject()->SetActive(false);
}

// The first match wins: uniquePreview3D, then the item's own model, then the icon. Both model
// cases need a maxed-out item or alwaysDisplayPreview, so an item that is not maxed out, with that
// flag off, gets its icon in black. A null item shows nothing.
void ShopPreview::Display(const ItemPtr& value) {
    ClearInstance();
    item = value;
    engine::Image* icon2D = preview2D.get();
    engine::RawImage* picture = preview3D.get();
    const bool showModel = value && (value->IsMaxedOut() || alwaysDisplayPreview);
    engine::GameObject* shown = nullptr;
    if (showModel && uniquePreview3D) {
        shown = uniquePreview3D.get();
        shown->SetActive(true);
    } else if (value && value->Preview3D() && parent3DInstance &&
               (value->IsMaxedOut() || alwaysDisplayPreview)) {
        shown = engine::Instantiate(value->Preview3D(), parent3DInstance.get());
        if (shown) {
            shown->transform()->localPosition(engine::Vector3::zero);
            SetLayer(shown, parent3DInstance->gameObject()->layer());
            // A model's origin is where it sits in the game, not its middle: centre it on the
            // holder so that it turns about its middle, then frame it.
            engine::Bounds bounds;
            if (Bounds(shown, bounds)) {
                // With the holder at x = 5 and the box centre at x = 7, the offset is -2 and the
                // model moves left by 2.
                const engine::Vector3 offset = parent3DInstance->position() - bounds.center();
                shown->transform()->position(shown->transform()->position() + offset);
                // The box is a copy that does not follow the model, so it is shifted by the same
                // offset before the framing uses it.
                bounds.center(bounds.center() + offset);
                FillScreen::RecalculateSize(bounds);
            }
            engine::Transform* t = shown->transform();
            // Set only after the box was measured, so the framing is worked out from the model's
            // size before the pop shrinks it.
            t->localScale(popStartScale);
            popTimer = engine::Tweens::Sequence();
            popTimer.Append(engine::TweenScale(t, popEndScale, popDuration).SetEase(engine::Ease::OutBack));
            popTimer.SetTarget(t);
        }
    }
    previewInstance = shown;
    // Picture and icon exclude each other: a shown object turns the picture on and the icon off.
    if (picture) picture->gameObject()->SetActive(shown != nullptr);
    if (icon2D) {
        icon2D->gameObject()->SetActive(shown == nullptr && value != nullptr);
        if (value) {
            icon2D->sprite(value->Icon());
            const bool dark = !value->IsMaxedOut();
            icon2D->color(dark ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : engine::Color::white);
        }
    }
}

// Only the set-up fields are listed; the item, the current instance and the pop tween are run-time
// state.
void ShopPreview::Reflect(engine::Visitor& v) {
    v.Field("parent3DInstance", parent3DInstance);
    v.Field("preview2D", preview2D);
    v.Field("preview3D", preview3D);
    v.Field("fadingDuration", fadingDuration);
    v.Field("uniquePreview3D", uniquePreview3D);
    v.Field("props", props);
    v.Field("popStartScale", popStartScale);
    v.Field("popEndScale", popEndScale);
    v.Field("popDuration", popDuration);
    v.Field("alwaysDisplayPreview", alwaysDisplayPreview);
}

}  // namespace Orvane::Shop::UI
