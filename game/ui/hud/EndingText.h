#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Menu.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Visitor;
}  // namespace engine
class MenuManager;

/// The headline of the end screens: a message picked at random from the win or the loss list
/// each time the level is won or lost.
class EndingText : public engine::GameBehaviour {
    PC_COMPONENT(EndingText)
public:
    /// The label; none shows nothing.
    engine::Ref<engine::Text> text;
    /// Messages of a lost level (one is picked uniformly); empty leaves the label as it is.
    std::vector<std::string> gameOverMsg;
    /// Messages of a won level.
    std::vector<std::string> gameWonMsg;

    /// Listens to the menu changes.
    void Awake() override;
    /// Listens when the menu manager woke after this label.
    void Start() override;
    void OnDestroy() override;
    /// Picks a message on entering GameWon or GameOver.
    void OnMenuChange(Menu current, Menu old);
    void Reflect(engine::Visitor& v);

private:
    void Subscribe();
    void ShowOneOf(const std::vector<std::string>& messages);
    engine::Ref<MenuManager> subscribedTo_;
};
