/*
 * Registers the skin list record and copies a skin as a full SkinItem.
 */
#include "game/shop/skins/SkinItem.h"

#include "engine/assets/TypeRegistry.h"

namespace Orvane::Shop {

PC_REGISTER_RECORD(SkinItems)

std::shared_ptr<ItemConfig> SkinItem::Copy() const {
    return std::make_shared<SkinItem>(*this);
}

}  // namespace Orvane::Shop
