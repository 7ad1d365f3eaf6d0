#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/common/MenuType.h"

namespace engine {
class Image;
class Text;
class Visitor;
}  // namespace engine
class MenuManager;

/// The revive offer of a lost level: a countdown ring and its seconds run down from
/// `timerValue`; before it runs out the player may watch a rewarded video ("revive") to go on
/// where the strip was lost. When it runs out the screen turns into the plain game-over screen.
class ReviveButton : public engine::GameBehaviour {
    PC_COMPONENT(ReviveButton)
public:
    /// Placement name of the revive video.
    static constexpr const char* kPlacement = "revive";

    /// The ring, filled by the time left; none draws no ring.
    engine::Ref<engine::Image> timerImage;
    /// The whole seconds left; none shows none.
    engine::Ref<engine::Text> timerText;
    /// Length of the countdown, seconds.
    float timerValue = 5.0f;
    /// Seconds between entering the revive screen (after its show delay) and the countdown.
    float delay = 0.0f;
    /// Seconds left; 0 while no countdown runs.
    float timer = 0.0f;

    /// Asks for the revive video while the countdown runs; watched to the end the strip revives,
    /// otherwise the level starts over.
    void WatchVideo();
    /// Declines: back to the start screen and a fresh level.
    void NoThank();

    /// Listens to the menu type changes.
    void Start() override;
    /// Runs the countdown while the revive screen is up; at 0 it switches to GAME_OVER.
    void Update() override;
    void OnDestroy() override;
    /// Starts the countdown on entering GAME_OVER_REVIVE and ends it on any other type.
    void OnMenuTypeChange(MenuType current, MenuType old, float showDelay, float hideDelay);
    void Reflect(engine::Visitor& v);

private:
    void StartTimer(float showDelay);
    void StopTimer();
    engine::Routine TimerRoutine(float wait);
    void ShowTimer();

    engine::RoutineHandle timerRoutine_;
    engine::Ref<MenuManager> subscribedTo_;
    bool videoPending_ = false;
};
