#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Menu.h"

namespace engine {
class RectTransform;
class Text;
class Visitor;
}  // namespace engine
class MenuManager;

/// The best-score label of the start screen: "Best : " and the stored best score, or
/// "New Best!" while the score being played beats it.
class BestScoreText : public engine::GameBehaviour {
    PC_COMPONENT(BestScoreText)
public:
    /// Shown before the best score.
    static constexpr const char* kBestPrefix = "Best : ";
    /// Shown when a score beats the stored best.
    static constexpr const char* kNewBest = "New Best!";
    /// The label of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<BestScoreText> instance;

    /// The label; none shows nothing.
    engine::Ref<engine::Text> text;

    /// The rect transform of the label's parent (none at the root), taken on wake.
    engine::RectTransform* parent() const { return parent_.get(); }
    /// A score about to be stored as the best: "New Best!" when it beats the stored best, else
    /// "Best : " and the score.
    void bestScore(int value);

    /// Becomes `instance`, shows the stored best and plugs into the score manager.
    void Awake() override;
    /// Listens to the menu changes.
    void Start() override;
    void OnDestroy() override;
    /// On entering the game the label shows the stored best again.
    void OnMenuChange(Menu current, Menu old);
    void Reflect(engine::Visitor& v);

private:
    void ShowBest(int value);
    engine::Ref<engine::RectTransform> parent_;
    engine::Ref<MenuManager> subscribedTo_;
};
