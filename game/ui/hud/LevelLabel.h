#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Menu.h"

#include <string>

namespace engine {
class Text;
class Visitor;
}  // namespace engine
class MenuManager;

/// The start screen's level title: the tutorial, the bonus level or "LEVEL" and the level number
/// (as the start section's banner names it), written on start and at each return to the start
/// screen.
class LevelLabel : public engine::GameBehaviour {
    PC_COMPONENT(LevelLabel)
public:
    /// The label; none shows nothing.
    engine::Ref<engine::Text> text;
    /// Shown before the number.
    std::string levelPrefix = "LEVEL ";
    /// Shown for level 0.
    std::string tutorialText = "TUTORIAL";
    /// Shown for a bonus level.
    std::string bonusText = "BONUS LEVEL";

    /// What the label reads for the stored level number.
    std::string Title() const;

    void Start() override;
    void OnDestroy() override;
    void OnMenuChange(Menu current, Menu old);
    void Reflect(engine::Visitor& v);

private:
    void Show();
    engine::Ref<MenuManager> subscribedTo_;
};
