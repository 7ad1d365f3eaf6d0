#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Visitor;
}

/// Drives the screens' preview scene (`papercut --scene hud_preview`): it walks through the
/// menus one after another, `stepSeconds` each, playing a little score on the way, so that each
/// screen can be looked at (or captured with --screenshot after the right number of frames).
/// It plays on the data folder the program was given: run it on a scratch folder (--data). Ads
/// are not shown over the screens here.
class HudPreview : public engine::GameBehaviour {
    PC_COMPONENT(HudPreview)
public:
    /// The steps: MenuType member names, or "SETTINGS" for the settings pop-up over the start screen.
    std::vector<std::string> steps{
        "START", "GAME", "GAME_OVER_REVIVE", "GAME_OVER", "GAME_WON_MULTIPLIER", "GAME_WON", "SETTINGS"};
    /// Seconds each step is shown.
    float stepSeconds = 2.0f;
    /// Score played in the game step.
    int gameScore = 1240;

    void Start() override;
    void Update() override;
    void Reflect(engine::Visitor& v);

private:
    void Enter(const std::string& step);
    int index_ = -1;
    float elapsed_ = 0.0f;
};
