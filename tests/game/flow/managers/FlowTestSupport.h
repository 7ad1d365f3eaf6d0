#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/Menu.h"
#include "game/common/MenuType.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// gtest prints the members by name.
inline void PrintTo(MenuType type, std::ostream* os) {
    *os << MenuTypeName(type);
}
inline void PrintTo(Menu menu, std::ostream* os) {
    *os << PcEnumNames(static_cast<const Menu*>(nullptr)).NameOf(static_cast<int>(menu));
}

namespace flowtest {

inline std::string NameOf(Menu menu) {
    return std::string(PcEnumNames(static_cast<const Menu*>(nullptr)).NameOf(static_cast<int>(menu)));
}

inline std::string NameOf(MenuType type) {
    return std::string(MenuTypeName(type));
}

/// Writes every change event it hears as one line: "type NEW OLD", "typeAdv NEW OLD show hide",
/// "menu New Old", "menuAdv New Old show hide".
class MenuListener : public engine::GameBehaviour {
public:
    std::vector<std::string> lines;

    /// Subscribes in the reverse of the raise order, so the order seen is the manager's own.
    void Listen(MenuManager* manager) {
        manager->onMenuChangeAdvanced.Add(this, &MenuListener::OnMenuAdvanced);
        manager->onMenuChange.Add(this, &MenuListener::OnMenu);
        manager->onMenuTypeChangeAdvanced.Add(this, &MenuListener::OnTypeAdvanced);
        manager->onMenuTypeChange.Add(this, &MenuListener::OnType);
    }
    void OnType(MenuType current, MenuType old) {
        lines.push_back("type " + NameOf(current) + " " + NameOf(old));
    }
    void OnTypeAdvanced(MenuType current, MenuType old, float show, float hide) {
        lines.push_back(engine::Fmt("typeAdv {} {} {} {}", NameOf(current), NameOf(old), show, hide));
    }
    void OnMenu(Menu current, Menu old) { lines.push_back("menu " + NameOf(current) + " " + NameOf(old)); }
    void OnMenuAdvanced(Menu current, Menu old, float show, float hide) {
        lines.push_back(engine::Fmt("menuAdv {} {} {} {}", NameOf(current), NameOf(old), show, hide));
    }
};

/// Stands in for the level manager: answers the bonus-level question and counts level resets.
class LevelManagerStandIn : public engine::GameBehaviour {
public:
    bool isBonusLevel = false;
    std::vector<bool> resets;

    void Awake() override {
        MenuManager::isBonusLevelHook.Set(this, [this] { return isBonusLevel; });
        ScoreManager::resetLevelHook.Set(this, [this](bool flag) { resets.push_back(flag); });
    }
};

/// Stands in for the ending multiplier manager: the multiplier of the box reached.
class EndingMultiplierStandIn : public engine::GameBehaviour {
public:
    float multiplicatorValue = 1.0f;
    void Awake() override {
        ScoreManager::endingMultiplicatorHook.Set(this, [this] { return multiplicatorValue; });
    }
};

/// Stands in for the score, best-score and coin labels: keeps every value they were given.
class LabelsStandIn : public engine::GameBehaviour {
public:
    std::vector<int> scores, bestScores, moneys;
    void Awake() override {
        ScoreManager::scoreTextHook.Set(this, [this](int v) { scores.push_back(v); });
        ScoreManager::bestScoreTextHook.Set(this, [this](int v) { bestScores.push_back(v); });
        MoneyManager::moneyTextHook.Set(this, [this](int v) { moneys.push_back(v); });
    }
};

/// A delay record for the scene data of a test manager.
struct DelayRow {
    MenuType type;
    float showDelay;
    float hideDelay;
};

/// An engine with input and the publisher SDK, on an empty preference store; Tick() runs frames
/// of a quarter second (exact in binary, so sums stay exact).
class FlowTest : public testsupport::GameSceneTest {
protected:
    FlowTest() : GameSceneTest({.input = true}, 0.25f) {}

    /// A component of type T on a new object, configured by `setup` before it wakes.
    template <typename T, typename F>
    T* Make(const std::string& name, F&& setup) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* component = go->template AddComponent<T>();
        setup(*component);
        go->SetActive(true);
        return component;
    }
    template <typename T>
    T* Make(const std::string& name) {
        return Make<T>(name, [](T&) {});
    }

    /// A menu manager with these records (none: no records at all), awake but not started.
    MenuManager* MakeMenuManager(const std::vector<DelayRow>& rows) {
        return Make<MenuManager>("MenuManager", [&](MenuManager& m) {
            for (const DelayRow& row : rows) {
                MenuDelay record(&m, row.type);
                record.showDelay = row.showDelay;
                record.hideDelay = row.hideDelay;
                m.menuDelays.push_back(record);
            }
        });
    }

    /// A manager with a record for every type (show 0.1 × (value + 1), hide 0.05 × (value + 1)),
    /// a listener on its events, started (the first START change done) and the SDK record cleared.
    MenuManager* MakeStartedMenuManager(MenuListener** listener = nullptr) {
        std::vector<DelayRow> rows;
        for (int i = 0; i < kMenuTypeCount; ++i)
            rows.push_back({static_cast<MenuType>(i), ShowDelayOf(i), HideDelayOf(i)});
        MenuManager* manager = MakeMenuManager(rows);
        auto* l = Make<MenuListener>("Listener");
        l->Listen(manager);
        Tick();
        l->lines.clear();
        Sdk().ClearCalls();
        if (listener) *listener = l;
        return manager;
    }

    static float ShowDelayOf(int typeValue) { return 0.1f * static_cast<float>(typeValue + 1); }
    static float HideDelayOf(int typeValue) { return 0.05f * static_cast<float>(typeValue + 1); }
};

}  // namespace flowtest
