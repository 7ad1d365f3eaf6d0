#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/common/Menu.h"

/// The sliding hint of the very first level with the easier controls; it removes itself for
/// good once the first level has been won.
class SlideTuto : public engine::GameBehaviour {
    PC_COMPONENT(SlideTuto)
public:
    void Start() override;
    void OnDestroy() override;
    void OnMenuChange(Menu newMenu, Menu oldMenu);

private:
    bool subscribed_ = false;
};
