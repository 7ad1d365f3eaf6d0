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

/// The score counter of the game screen: the score icon and the formatted score, popping when it
/// changes. The score manager shows every new score through it.
class ScoreText : public engine::GameBehaviour {
    PC_COMPONENT(ScoreText)
public:
    /// What the label shows before the number: its first inline sprite and a space.
    static constexpr const char* kScoreIcon = "<sprite=0> ";
    /// The counter of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<ScoreText> instance;

    /// The label; none shows nothing.
    engine::Ref<engine::Text> text;
    /// The running pop of the label.
    engine::Sequence textSequence;

    /// The rect transform of the counter's parent (none at the root), taken on wake.
    engine::RectTransform* parent() const { return parent_.get(); }
    /// Shows `value` with the pop.
    void score(int value);

    /// Becomes `instance`, shows the stored score and plugs into the score manager.
    void Awake() override;
    /// Stops the pop.
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void Show(int value);
    engine::Ref<engine::RectTransform> parent_;
};
