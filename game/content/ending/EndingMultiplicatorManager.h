#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/common/Menu.h"

namespace engine {
class RectTransform;
class Text;
class Visitor;
}  // namespace engine
class MenuManager;

/// The screen counter of the ending tower's multiplier ("x2"). The furthest valued box that the
/// strip cuts sets it; the score reads it when the level is won.
class EndingMultiplicatorManager : public engine::GameBehaviour {
    PC_COMPONENT(EndingMultiplicatorManager)
public:
    /// The counter of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<EndingMultiplicatorManager> instance;

    /// The label that shows the multiplier; none shows nothing.
    engine::Ref<engine::Text> text;
    /// The rect transform of the counter's parent, taken on wake.
    engine::Ref<engine::RectTransform> parent;
    /// The running pulse of the text.
    engine::Sequence textSequence;
    float _multiplicatorValue = 1.0f;

    /// The multiplier in force.
    float multiplicator() const { return _multiplicatorValue; }
    /// Shows "x" and the value with a pulse and stores it.
    void multiplicator(float value);
    /// The value the score pays with (the same as multiplicator()).
    float multiplicatorValue() const { return _multiplicatorValue; }
    /// Only changes the text.
    void SetText(float value);

    /// Becomes `instance`, reads "x1", plugs itself into the score and listens to the menu.
    void Awake() override;
    /// Listens to the menu when no manager was there on wake.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// From Ending to GameWon the text grows; any other change puts it back at scale 1.
    void OnMenuChange(Menu current, Menu old);

    void Reflect(engine::Visitor& v);

private:
    void SubscribeToMenu();
    engine::Ref<MenuManager> subscribedTo_;
};
