#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Orvane::Shop {

/// Lives for the rest of the program once the shop starts, and saves the shop's progress when the
/// program is paused or resumed and when it ends (closing the window sends no pause).
class ShopSaver : public engine::GameBehaviour {
    PC_COMPONENT(ShopSaver)
public:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace Orvane::Shop
