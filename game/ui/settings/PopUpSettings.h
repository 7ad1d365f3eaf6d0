#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "game/flow/managers/SingletonMB.h"

namespace engine {
class CanvasGroup;
class Visitor;
}  // namespace engine

namespace Orvane::Visual::UI {

/// The settings pop-up. The component sits on an object that stays active; the panel it shows
/// and hides is a child that fades and grows in, and fades out.
class PopUpSettings : public SingletonMB<PopUpSettings> {
    PC_COMPONENT(PopUpSettings)
public:
    /// Seconds the panel takes to come in or go.
    static constexpr float kFadeSeconds = 0.2f;

    /// The panel (inactive while hidden).
    engine::Ref<engine::GameObject> panel;

    /// Brings the panel in.
    void Show();
    /// Takes the panel away.
    void Hide();
    /// Whether the panel is in or coming in.
    bool isShown() const { return shown_; }

    /// Starts hidden.
    void Awake() override;
    void Reflect(engine::Visitor& v);

protected:
    void OnDestroySpecific() override;

private:
    engine::CanvasGroup* Group() const;
    engine::Sequence fade_;
    bool shown_ = false;
};

}  // namespace Orvane::Visual::UI
