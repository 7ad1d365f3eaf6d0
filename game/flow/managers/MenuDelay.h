#pragma once

#include "engine/core/Object.h"
#include "game/common/MenuType.h"

#include <string>

namespace engine {
class Visitor;
}

class MenuManager;

/// The interface animation delays of one MenuType, edited in the scene: passed with the change
/// events whenever that type is entered without explicit delays.
struct MenuDelay {
    /// An empty record (data loading fills it in).
    MenuDelay() = default;
    /// A record of `owner` for `type`, named after the member, with both delays 0.
    MenuDelay(MenuManager* owner, MenuType type);

    /// Name of the MenuType member this record belongs to; the lookup key.
    std::string menuTypeName;
    /// The member parsed from menuTypeName (refreshed by MenuManager::SortMenuSettings).
    MenuType menuType = MenuType::START;
    /// Inspector fold-out state only.
    bool fold = false;
    /// Seconds; show delay of the interface when this type is entered.
    float showDelay = 0.0f;
    /// Seconds; hide delay of the interface when this type is entered.
    float hideDelay = 0.0f;
    /// The owning manager; set when the manager wakes or adds the record, not stored in data.
    engine::Ref<MenuManager> menuManager;

    /// Serialised fields, in declaration order (the owner is runtime state).
    void Reflect(engine::Visitor& v);
};
