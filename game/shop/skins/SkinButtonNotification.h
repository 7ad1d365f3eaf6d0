#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/common/Menu.h"

namespace Orvane::Shop {

/// The badge on the shop button: shown when a skin is affordable, checked when the shop starts
/// and on every return to the start screen.
class SkinButtonNotification : public engine::GameBehaviour {
    PC_COMPONENT(SkinButtonNotification)
public:
    /// The badge; none: nothing to show.
    engine::Ref<engine::GameObject> notification;

    /// Shows the badge exactly when Shop::CanBuySkin().
    void Refresh();

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnMenuChange(Menu current, Menu old);

    bool subscribed_ = false;
};

}  // namespace Orvane::Shop
