#include "game/shop/ShopSaver.h"

#include "game/shop/Shop.h"

namespace Orvane::Shop {

PC_REGISTER_COMPONENT(ShopSaver)

void ShopSaver::OnApplicationPause(bool paused) {
    (void)paused;
    if (Shop::IsInit()) Shop::SaveProgression();
}

void ShopSaver::OnDestroy() {
    // The program is ending (or the engine is torn down): the last chance to save.
    if (Shop::IsInit()) Shop::SaveProgression();
}

}  // namespace Orvane::Shop
