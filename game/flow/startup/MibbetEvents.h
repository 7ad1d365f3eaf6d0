#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Menu.h"

#include <string>

namespace engine {
class Visitor;
}
class MenuManager;

/// Reports game starts and ends to the publisher SDK's analytics.
class MibbetEvents : public engine::GameBehaviour {
    PC_COMPONENT(MibbetEvents)
public:
    /// Also writes each report to the log.
    bool showLogs = false;

    /// The level's label: its number, prefixed "Bonus " in a bonus level.
    static std::string LevelLabel();

    void Start() override;
    void OnDestroy() override;
    void OnMenuChange(Menu current, Menu old);
    void Reflect(engine::Visitor& v);

private:
    engine::Ref<MenuManager> subscribedTo_;
    std::string playingLabel_;  // label of the level last started; empty before
};
