#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/common/Menu.h"
#include "game/common/SceneHook.h"

class MenuManager;

/// The score of the current level attempt, the best score and the conversion of the score into
/// coins when a level is won. Score and best score have no copy in memory: every read and write
/// goes to the preference store.
class ScoreManager : public engine::GameBehaviour {
    PC_COMPONENT(ScoreManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<ScoreManager> instance;

    // Components built elsewhere plug themselves in here when they wake; an empty hook reads as a
    // missing component and its part of the work is skipped.
    /// Shows a new score (the score label).
    static inline SceneHook<void(int)> scoreTextHook;
    /// Shows a new best score (the best-score label).
    static inline SceneHook<void(int)> bestScoreTextHook;
    /// The multiplier of the box the strip reached in the ending tower (the ending multiplier
    /// manager); without it a won level pays the plain score.
    static inline SceneHook<float()> endingMultiplicatorHook;
    /// Resets the level for the next attempt, with the level manager's flag (false after a win).
    static inline SceneHook<void(bool)> resetLevelHook;

    /// Stored "score" when the current level attempt began; the level's share is measured from it.
    int initLevelScore = 0;

    /// The stored score.
    int score() const;
    /// Stores a score of 0 or more, shows it and raises the best score to it; a negative value is
    /// dropped.
    void score(int value);
    /// The stored best score.
    int bestScore() const;
    /// Shows and stores a best score (no range check).
    void bestScore(int value);
    /// The stored score minus initLevelScore.
    int levelScore() const;

    /// Adds to the score (negative for penalties; a sum below 0 leaves the score as it was).
    void AddScore(int scoreToAdd);
    /// Starts the routine that pays (multiplicator - 1) times the level's share into coins and
    /// score, after `delay` seconds when positive, at once otherwise.
    engine::RoutineHandle RecoverLevelScore(float multiplicator, float delay);
    /// Pays the win screen's rewarded-video multiplier: counts the score up by
    /// ceil(levelScore × multiplier) over a second, then half a second later pays that into coins
    /// and resets the level.
    void RVMultiplier(float multiplier);
    /// Starts measuring the level's share from the stored score.
    void ResetLevelScore();
    /// Reacts to a completed menu change: zero at the start screen, pay out on a win.
    void OnMenuChange(Menu current, Menu old, float showDelay, float hideDelay);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RecoverLevelScoreRoutine(float multiplicator, float delay);
    /// Adds to the coins through the money manager (skipped without one).
    static void AddMoney(int amount);

    engine::Ref<MenuManager> subscribedTo_;
};
