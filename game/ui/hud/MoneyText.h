#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
class Text;
class Visitor;
}  // namespace engine

/// The coin counter: the formatted balance, popping each time the balance is stored, so that a
/// balance raised step by step counts up visibly.
class MoneyText : public engine::GameBehaviour {
    PC_COMPONENT(MoneyText)
public:
    /// The counter of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<MoneyText> instance;

    /// The label; none shows nothing.
    engine::Ref<engine::Text> text;
    /// The running pop of the label.
    engine::Sequence textSequence;

    /// The rect transform of the counter's parent (none at the root), taken on wake.
    engine::RectTransform* parent() const { return parent_.get(); }
    /// Shows `value` with the pop.
    void money(int value);

    /// Becomes `instance`, shows the stored balance and plugs into the money manager.
    void Awake() override;
    /// Stops the pop.
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void Show(int value);
    engine::Ref<engine::RectTransform> parent_;
};
