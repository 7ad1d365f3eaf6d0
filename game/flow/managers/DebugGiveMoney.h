#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <string>

/// Debug coin panel: shows the balance and gives or takes a million coins per button press.
class DebugGiveMoney : public engine::GameBehaviour {
    PC_COMPONENT(DebugGiveMoney)
public:
    /// Coins one button press gives or takes.
    static constexpr int kStep = 1000000;

    /// What the panel's coin label shows ("Coins 1200"). The screen interface has no text label
    /// yet: the label reads this text when it draws.
    std::string CoinText;

    /// Plus button: the balance + kStep (held at the int range).
    void AddMoney();
    /// Minus button: the balance − kStep (dropped by the money manager when that is negative).
    void RemoveMoney();
    /// Rewrites CoinText from the stored balance.
    void RefreshText();

    void OnEnable() override;
};
