#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/common/SceneHook.h"

/// The coin balance. It has no copy in memory: every read and write goes to the preference store.
class MoneyManager : public engine::GameBehaviour {
    PC_COMPONENT(MoneyManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<MoneyManager> instance;

    /// Shows a new balance; the coin label plugs itself in here when it wakes (none: no label).
    static inline SceneHook<void(int)> moneyTextHook;

    /// The stored balance.
    int money() const;
    /// Stores a balance of 0 or more and shows it on the coin label; a negative value is dropped.
    void money(int value);

    void Awake() override;
};
