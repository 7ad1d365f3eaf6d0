#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Visitor;
}  // namespace engine
class LoadingController;

/// The loading screen: fills the bar with the controller's progress and shows the background
/// that fits the install (the store one when in-app purchases are enabled, the other otherwise).
class LoadingScreenView : public engine::GameBehaviour {
    PC_COMPONENT(LoadingScreenView)
public:
    /// A filled image; none draws no bar.
    engine::Ref<engine::Image> _loadingBar;
    engine::Ref<LoadingController> _controller;
    engine::Ref<engine::GameObject> _bg;
    /// The background for installs without in-app purchases; may be none.
    engine::Ref<engine::GameObject> _bgChina;

    /// Shows `progress` (0..1) on the bar.
    void UpdateTimer(float progress);

    void Awake() override;
    void Update() override;
    void Reflect(engine::Visitor& v);
};
