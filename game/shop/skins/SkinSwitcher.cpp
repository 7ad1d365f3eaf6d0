#include "game/shop/skins/SkinSwitcher.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/strip/PaperSection.h"
#include "game/shop/Shop.h"

namespace Orvane::Shop {

PC_REGISTER_COMPONENT(SkinSwitcher)

void SkinSwitcher::Awake() {
    if (!MyAB::SkinShop()) return;
    Subscribe();
    // The head may wake before the shop starts: then the skin in use is shown when it does.
    if (Shop::IsInit())
        OnShopInit();
    else
        waitingForShop_ = true;
}

void SkinSwitcher::Subscribe() {
    if (subscribed_) return;
    Shop::selectionChanged.Add(this, &SkinSwitcher::OnSelectionChanged);
    Shop::onShopInit.Add(this, &SkinSwitcher::OnShopInit);
    subscribed_ = true;
}

void SkinSwitcher::OnDestroy() {
    if (!subscribed_) return;
    Shop::selectionChanged.Remove(this, &SkinSwitcher::OnSelectionChanged);
    Shop::onShopInit.Remove(this, &SkinSwitcher::OnShopInit);
    subscribed_ = false;
}

void SkinSwitcher::OnShopInit() {
    waitingForShop_ = false;
    ShowSkin(Shop::GetSelectedItem(0));
}

void SkinSwitcher::OnSelectionChanged(const ItemPtr& item, bool isSelected) {
    if (!isSelected || !item) return;
    // Only skins of the blade's category dress the blade.
    if (Shop::IsInit() && Shop::GetCategoryIndex(item) != 0) return;
    ShowSkin(item);
}

void SkinSwitcher::ShowSkin(const ItemPtr& item) {
    if (oldSkin) {
        // Hidden now, freed at the end of the frame: the old model never shows beside the new one.
        oldSkin->SetActive(false);
        engine::Object::Destroy(oldSkin.get());
        oldSkin = nullptr;
    }
    engine::GameObject* skin = nullptr;
    if (item && item->Preview3D() && SkinContainer)
        skin = engine::Instantiate(item->Preview3D(), SkinContainer.get());
    else if (item && SkinContainer)
        engine::Debug::LogWarning(engine::Fmt("SHOP: [{}] SkinSwitcher: the skin \"{}\" has no model",
                                              gameObject()->name(), item->Name()));
    if (skin) {
        // A skin with a trail of its own (its own colours) keeps it instead of the template.
        if (TrailtTransform && !skin->GetComponentInChildren<engine::TrailRenderer>(true))
            engine::Instantiate(TrailtTransform, skin->transform());
        oldSkin = skin;
        HandTrailsToSection(skin);
    }
    // Without a skin model the default blade stays, so the blade is never invisible.
    if (OldKatana) OldKatana->SetActive(skin == nullptr);
}

void SkinSwitcher::HandTrailsToSection(engine::GameObject* skin) {
    // The strip switches its head's trails on and off with the menu, from a list it gathers once:
    // a new skin's trail joins that list in the state the list is in now.
    PaperSection* section = GetComponentInParent<PaperSection>(true);
    if (!section || section->trails.empty()) return;
    bool on = true;
    for (const engine::Ref<engine::Behaviour>& trail : section->trails)
        if (trail) {
            on = trail->enabled();
            break;
        }
    section->trails.clear();
    for (engine::TrailRenderer* trail : section->GetComponentsInChildren<engine::TrailRenderer>(true))
        section->trails.emplace_back(trail);
    for (engine::TrailRenderer* trail : skin->GetComponentsInChildren<engine::TrailRenderer>(true))
        trail->enabled(on);
}

void SkinSwitcher::Reflect(engine::Visitor& v) {
    v.Field("OldKatana", OldKatana);
    v.Field("SkinContainer", SkinContainer);
    v.Field("TrailtTransform", TrailtTransform);
    v.Field("oldSkin", oldSkin);
}

}  // namespace Orvane::Shop
