/*
 * Picks one of two backgrounds once on wake, then copies the controller's progress into the bar on
 * every update. The view pulls the value, so the controller needs no knowledge of it.
 */
#include "game/flow/startup/LoadingScreenView.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/flow/startup/LoadingController.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(LoadingScreenView)

void LoadingScreenView::Awake() {
    const bool store = sdk::PublisherSdk::Instance().IsInAppPurchaseEnabled();
    if (engine::GameObject* bg = _bg.get()) bg->SetActive(store);
    if (engine::GameObject* other = _bgChina.get()) other->SetActive(!store);
}

void LoadingScreenView::Update() {
    if (LoadingController* controller = _controller.get()) UpdateTimer(controller->LoadingProgress());
}

void LoadingScreenView::UpdateTimer(float progress) {
    // The value is passed on unclamped: a late SDK can bring 1.05 here, and the image limits it.
    if (engine::Image* bar = _loadingBar.get()) bar->fillAmount(progress);
}

void LoadingScreenView::Reflect(engine::Visitor& v) {
    v.Field("_loadingBar", _loadingBar);
    v.Field("_controller", _controller);
    v.Field("_bg", _bg);
    v.Field("_bgChina", _bgChina);
}
