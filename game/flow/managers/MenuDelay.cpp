/*
 * Builds and serialises one delay record. The constructor takes name and type from the same
 * member, so lookups by name and the stored type agree.
 */
#include "game/flow/managers/MenuDelay.h"

#include "engine/assets/Visitor.h"
#include "game/flow/managers/MenuManager.h"

MenuDelay::MenuDelay(MenuManager* owner, MenuType type)
    : menuTypeName(MenuTypeName(type)), menuType(type), menuManager(owner) {}

void MenuDelay::Reflect(engine::Visitor& v) {
    v.Field("menuTypeName", menuTypeName);
    v.Field("menuType", menuType);
    v.Field("fold", fold);
    v.Field("showDelay", showDelay);
    v.Field("hideDelay", hideDelay);
}
