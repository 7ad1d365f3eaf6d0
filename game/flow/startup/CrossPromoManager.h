#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Menu.h"

class MenuManager;

/// Shows the publisher SDK's cross-promotion on the start screen and hides it elsewhere.
class CrossPromoManager : public engine::GameBehaviour {
    PC_COMPONENT(CrossPromoManager)
public:
    void Start() override;
    void OnDestroy() override;
    void OnMenuChange(Menu current, Menu old);

private:
    engine::Ref<MenuManager> subscribedTo_;
};
