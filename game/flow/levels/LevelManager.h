#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/common/Menu.h"
#include "game/common/SceneHook.h"
#include "game/flow/levels/Level.h"
#include "game/paths/GamePath.h"
#include "game/paths/SectionObject.h"

#include <vector>

namespace engine {
class Prefab;
class Visitor;
}  // namespace engine

class MenuManager;

/// Decides which level is played and builds it: owns the level's main path, maps the stored
/// level number to a Level (hand-made levels in order, then the seeded procedural level, with a
/// bonus level every `interval` numbers), hands the main path its sections one after another,
/// and resets the level (new start, loss without revive, win) or continues it after a revive.
///
/// Sections of a level are numbered -1 (start section), 0 to count - 1, and count (end section);
/// the main path's sectionNumber is the number of the next section to append.
class LevelManager : public engine::GameBehaviour {
    PC_COMPONENT(LevelManager)
public:
    /// Seconds after start at which the first level is built.
    static constexpr float kFirstResetDelay = 0.1f;
    /// Seconds over which a reset fades the theme's colours in.
    static constexpr float kBackgroundColorsDuration = 1.0f;

    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<LevelManager> instance;

    /// Applies the current background theme's camera, fog and material colours over the given
    /// seconds; the background manager plugs itself in when it wakes (none: no theme to apply).
    static inline SceneHook<void(float)> applyBackgroundColorsHook;

    /// Raised at the start of every level reset, with whether it is a revive.
    engine::Event<bool> OnResetLevel;

    // --- Serialised ---

    /// Template of the main path (its root carries a GamePath); without one a bare path is made.
    engine::Asset<engine::Prefab> pathRef;
    /// The hand-made levels, indexed by level number (bonus numbers skipped).
    std::vector<engine::Asset<Level>> levels;
    /// The level played once `levels` is exhausted.
    engine::Asset<Level> proceduralLevel;
    /// A bonus level every `interval` level numbers; 1 or more.
    int interval = 5;
    /// Shifts which level numbers are bonus levels.
    int offset = 0;
    /// The level played on a bonus level number.
    engine::Asset<Level> bonusLevel;
    /// Put into the path when the player revives.
    SectionObject reviveSection;
    /// When set, every appended section except the start section is this one (debugging a section).
    SectionObject debugSection;
    /// Builds the first level at the first tween tick instead of kFirstResetDelay after start, its
    /// start section put in place at once: every component of the scene has started by then, and
    /// the first frame drawn already shows the level. The game scene sets it.
    bool firstLevelAtOnce = false;

    /// When set, played on every level number as a regular level (never a bonus level). Taken on
    /// wake from the program's --level option; not serialised.
    engine::Asset<Level> forcedLevel;

    // --- Properties ---

    /// The level's main path; none until made on wake.
    GamePath* mainPath() const { return mainPath_.get(); }
    void mainPath(GamePath* value) { mainPath_ = value; }
    /// True after a reset; false from a change of the level number until the next reset.
    bool isLevelLoaded() const { return isLevelLoaded_; }

    /// The stored level number (0 when absent).
    static int StoredLevelNumber();
    /// The stored level number.
    int levelNumber() const { return StoredLevelNumber(); }
    /// Stores a new level number (a negative one or the stored one is ignored); the main path then
    /// hands out nothing more until the next reset.
    void levelNumber(int value);
    /// Whether the level number is a bonus level: the bonus feature is on, the number is above 0
    /// and (number + offset) is a multiple of `interval`.
    bool isBonusLevel() const;
    /// The level the stored number plays: the bonus level, else the hand-made level (bonus numbers
    /// skipped), else the procedural level; none when the data has none of them.
    Level* currentLevel() const;

    // --- Operations ---

    /// Resets the level now: back to the start screen with a fresh start section (or, for a
    /// revive, the revive section) where the strip is, the old sections sinking away around it.
    void ResetLevel(bool revive);
    /// Resets the level after `delay` seconds, replacing a reset still pending.
    void ResetLevel(float delay, bool revive);
    /// Continues after a revive: back to the game, with the revive section put in just before the
    /// section the strip was lost in.
    void Revive();

    /// The template for the main path's next section (by its sectionNumber), or none (always none
    /// while the level is not loaded).
    SectionObject GetNextSection();
    /// The template for the section before the main path's first element, or none (always none
    /// while the level is not loaded).
    SectionObject GetPrevSection();

    /// Builds the main path from `pathRef` and names it "MainPath".
    void CreateMainPath();
    /// The next section to append is the start section; the level counts as loaded.
    void ResetSectionNumber();
    /// Debug: one level up (as after a win), then a reset.
    void LoadLevelUp();
    /// Debug: one level down (not below 0), then a reset.
    void LoadLevelDown();

    /// Advances the level number (and every few levels the background theme) when a level is won.
    void OnMenuChange(Menu currentMenu, Menu oldMenu);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

private:
    /// The section of a given number of the current level, or none outside -1..count.
    SectionObject SectionOfNumber(int number) const;
    /// `interval`, or 0 (no bonus levels, warned once) when the data sets less than 1.
    int SafeInterval() const;
    /// The stored level number + 1, and the background theme step that goes with it.
    void AdvanceLevel();
    void RemoveOthers(int keptIndex);

    engine::Ref<GamePath> mainPath_;
    bool isLevelLoaded_ = false;
    /// The first reset of a firstLevelAtOnce manager is still to come.
    bool firstBuild_ = false;
    engine::Tween resetTimer_;
    engine::Ref<MenuManager> subscribedTo_;
};
