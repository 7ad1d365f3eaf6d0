// The level manager.
//
// Which level a number plays: the bonus level on a bonus number; otherwise the hand-made list,
// indexed by the number minus the bonus numbers already passed (so no hand-made level is played
// twice or skipped, whatever the offset), and the procedural level once the list is exhausted.
//
// Numbering: the main path's sectionNumber is the number of the next section to append; the
// element at index i has number sectionNumber - (element count) + i. A reset puts the new start
// (or revive) section in just before the section the strip is in, takes every other section out
// around it, and sets sectionNumber so that the next append continues the numbering after it.
// A level number change sets sectionNumber to the largest int, which maps to no section, until
// the next reset; before the first reset, and from a level number change to the next reset,
// nothing is handed out at all (a strip already in the scene would otherwise stream a level
// whose start section is not there).

#include "game/flow/levels/LevelManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/levels/MyRandom.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paths/GamePath.h"
#include "game/paths/SectionObjectField.h"

#include <algorithm>
#include <cstdint>
#include <limits>

PC_REGISTER_COMPONENT(LevelManager)
PC_REGISTER_METHOD(LevelManager, "ResetLevel",
                   static_cast<void (LevelManager::*)(bool)>(&LevelManager::ResetLevel))
PC_REGISTER_METHOD(LevelManager, "Revive", &LevelManager::Revive)
PC_REGISTER_METHOD(LevelManager, "ResetSectionNumber", &LevelManager::ResetSectionNumber)
PC_REGISTER_METHOD(LevelManager, "LoadLevelUp", &LevelManager::LoadLevelUp)
PC_REGISTER_METHOD(LevelManager, "LoadLevelDown", &LevelManager::LoadLevelDown)

using engine::PlayerPrefs;
using Keys = MyConstants::PlayerPrefNames;

namespace {

constexpr int kNoMoreSections = std::numeric_limits<int>::max();

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Where a reset or a revive puts its section in: before the section the strip is in, which is
// always an element of the chain (a stale index is brought back into it).
int InsertionIndex(const GamePath& path) {
    const int count = static_cast<int>(path.path.size());
    return std::clamp(path.currentSectionID(), 0, std::max(count - 1, 0));
}

}  // namespace

// ---- Level number and level choice ---------------------------------------------------------

int LevelManager::StoredLevelNumber() {
    return PlayerPrefs::GetInt(Keys::levelNumber);
}

void LevelManager::levelNumber(int value) {
    if (value < 0 || value == StoredLevelNumber()) return;
    PlayerPrefs::SetInt(Keys::levelNumber, value);
    if (GamePath* path = mainPath()) path->sectionNumber(kNoMoreSections);
    isLevelLoaded_ = false;
}

int LevelManager::SafeInterval() const {
    if (interval >= 1) return interval;
    engine::Debug::LogOnce(
        engine::LogLevel::Warning, "LevelManager.interval:" + name(),
        engine::Fmt("LEVELS: [{}] LevelManager.interval is {}; it must be 1 or more, so no "
                    "level is a bonus level",
                    name(), interval));
    return 0;
}

bool LevelManager::isBonusLevel() const {
    if (forcedLevel || !MyAB::BonusLevel()) return false;
    const int every = SafeInterval();
    if (every == 0) return false;
    const int64_t ln = StoredLevelNumber();
    return ln > 0 && (ln + offset) % every == 0;
}

Level* LevelManager::currentLevel() const {
    if (forcedLevel) return forcedLevel.get();
    if (isBonusLevel()) {
        if (bonusLevel) return bonusLevel.get();
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "LevelManager.noBonusLevel:" + name(),
            engine::Fmt("LEVELS: [{}] LevelManager: no bonus level; a regular level is played instead",
                        name()));
    }
    const int64_t ln = StoredLevelNumber();
    int64_t index = ln;
    if (MyAB::BonusLevel()) {
        if (const int every = SafeInterval(); every > 0 && ln > 0) {
            // Bonus numbers k in 1..ln are those with (k + offset) a multiple of `every`.
            const int64_t passed = FloorDiv(ln + offset, every) - FloorDiv(offset, every);
            index = ln - passed;
        }
    }
    if (index >= 0 && index < static_cast<int64_t>(levels.size())) {
        if (const engine::Asset<Level>& level = levels[static_cast<size_t>(index)]) return level.get();
        engine::Debug::LogOnce(engine::LogLevel::Error, engine::Fmt("LevelManager.missingLevel:{}", index),
                               engine::Fmt("LEVELS: [{}] LevelManager.levels[{}] is missing; the procedural "
                                           "level is played instead",
                                           name(), index));
    }
    if (!proceduralLevel)
        engine::Debug::LogOnce(engine::LogLevel::Error, "LevelManager.noProceduralLevel:" + name(),
                               engine::Fmt("LEVELS: [{}] LevelManager: no procedural level", name()));
    return proceduralLevel.get();
}

// ---- Sections ------------------------------------------------------------------------------

SectionObject LevelManager::SectionOfNumber(int number) const {
    const Level* level = currentLevel();
    if (!level) return {};
    const int count = level->count();
    if (number == -1) return level->startSection;
    if (number == count) return level->endSection;
    if (number < 0 || number > count) return {};
    const int poolSize = static_cast<int>(level->sections.size());
    if (level->levelType == LevelType::GAME) {
        return number < poolSize ? level->sections[static_cast<size_t>(number)] : SectionObject{};
    }
    if (poolSize == 0) {
        engine::Debug::LogOnce(
            engine::LogLevel::Error, "LevelManager.emptyPool:" + name(),
            engine::Fmt("LEVELS: [{}] LevelManager: a procedural level has no sections to pick from",
                        name()));
        return {};
    }
    const int seed =
        ClampToInt(static_cast<int64_t>(number) + int64_t{StoredLevelNumber()} * 100 + level->seed);
    const int pick = std::clamp(MyRandom::Range(0, poolSize, seed), 0, poolSize - 1);
    return level->sections[static_cast<size_t>(pick)];
}

SectionObject LevelManager::GetNextSection() {
    const GamePath* path = mainPath();
    // Nothing of a level is handed out before its reset has laid its start section.
    if (!path || !isLevelLoaded_) return {};
    const int n = path->sectionNumber();
    if (n != -1 && debugSection) return debugSection;
    return SectionOfNumber(n);
}

SectionObject LevelManager::GetPrevSection() {
    const GamePath* path = mainPath();
    if (!path || !isLevelLoaded_) return {};
    const int64_t firstNumber = int64_t{path->sectionNumber()} - static_cast<int64_t>(path->path.size());
    return SectionOfNumber(ClampToInt(firstNumber - 1));
}

// ---- Reset and revive ----------------------------------------------------------------------

void LevelManager::ResetLevel(bool revive) {
    OnResetLevel.Invoke(revive);
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Start);

    GamePath* path = mainPath();
    if (!path) {
        engine::Debug::LogOnce(engine::LogLevel::Error, "LevelManager.noPath:" + name(),
                               engine::Fmt("LEVELS: [{}] LevelManager: no main path to reset", name()));
        return;
    }

    SectionObject section;
    if (revive) {
        section = reviveSection;
    } else if (const Level* level = currentLevel()) {
        section = level->startSection;
    }
    const int count = static_cast<int>(path->path.size());
    const int index = InsertionIndex(*path);
    const int nextNumber = revive ? ClampToInt(int64_t{path->sectionNumber()} + index - count) : 0;

    path->nextSectionForced({});

    Section* inserted = nullptr;
    if (section) {
        // Into an empty path (the first build of the scene) the start section is put in place at
        // once: there is no old level to sink away around it, and nothing else to look at.
        if (count == 0 && firstBuild_)
            inserted = path->Insert(section, index, engine::Vector3::zero, engine::Vector3::one, 0.0f,
                                    path->easeAdding, {}, true);
        else
            inserted = path->Insert(section, index, path->offsetAdding, path->scaleAdding,
                                    path->durationAdding, path->easeAdding, {}, true);
    } else {
        engine::Debug::LogOnce(engine::LogLevel::Error, engine::Fmt("LevelManager.noResetSection:{}", revive),
                               engine::Fmt("LEVELS: [{}] LevelManager: no {} to reset the level with", name(),
                                           revive ? "reviveSection" : "start section"));
    }
    RemoveOthers(inserted ? index : -1);
    path->currentSectionID(0);

    if (applyBackgroundColorsHook) applyBackgroundColorsHook(kBackgroundColorsDuration);

    path->sectionNumber(nextNumber);
    isLevelLoaded_ = true;
    firstBuild_ = false;
}

void LevelManager::RemoveOthers(int keptIndex) {
    GamePath* path = mainPath();
    for (int i = static_cast<int>(path->path.size()) - 1; i >= 0; --i) {
        if (i == keptIndex) continue;
        path->RemoveAt(i, path->offsetRemoving, path->scaleRemoving, path->durationRemoving,
                       path->easeRemoving, {}, i < keptIndex);
    }
}

void LevelManager::ResetLevel(float delay, bool revive) {
    resetTimer_.Kill(false);
    engine::Sequence timer = engine::Tweens::Sequence();
    timer.AppendInterval(delay);
    timer.AppendCallback([this, revive] { ResetLevel(revive); });
    // Killed silently with the manager, so the callback never runs on a freed manager.
    timer.SetTarget(this);
    resetTimer_ = timer;
}

void LevelManager::Revive() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Game);
    GamePath* path = mainPath();
    if (!path) return;
    if (!reviveSection) {
        engine::Debug::LogOnce(
            engine::LogLevel::Error, "LevelManager.noReviveSection:" + name(),
            engine::Fmt("LEVELS: [{}] LevelManager: no reviveSection to revive with", name()));
        return;
    }
    const int index = InsertionIndex(*path);
    if (!path->Insert(reviveSection, index, {}, true)) return;
    // The section the strip was lost in moved up by one.
    if (path->currentSectionID() >= index) path->currentSectionID(path->currentSectionID() + 1);
}

// ---- Main path -----------------------------------------------------------------------------

void LevelManager::CreateMainPath() {
    engine::GameObject* go = nullptr;
    if (pathRef) {
        go = engine::Instantiate(pathRef, nullptr);
    } else {
        engine::Debug::LogWarning(
            engine::Fmt("LEVELS: [{}] LevelManager: no pathRef; the main path is a plain GamePath", name()));
        go = engine::GameObject::Create();
        go->AddComponent<GamePath>();
    }
    if (!go) return;
    go->name("MainPath");
    mainPath_ = go->GetComponent<GamePath>();
    if (!mainPath_)
        engine::Debug::LogError(
            engine::Fmt("LEVELS: [{}] LevelManager: pathRef \"{}\" has no GamePath", name(), pathRef.path()));
}

void LevelManager::ResetSectionNumber() {
    if (GamePath* path = mainPath()) path->sectionNumber(-1);
    isLevelLoaded_ = true;
}

// ---- Level progress ------------------------------------------------------------------------

void LevelManager::AdvanceLevel() {
    levelNumber(StoredLevelNumber() + 1);
    const int zone = MyAB::ZoningLevelNumber();
    if (zone <= 0 || StoredLevelNumber() % zone != 0) return;
    // The background theme steps on with the zone; the background manager reads the stored number.
    const int background = PlayerPrefs::GetInt(Keys::backgroundNumber) + 1;
    if (background >= 0) PlayerPrefs::SetInt(Keys::backgroundNumber, background);
}

void LevelManager::OnMenuChange(Menu currentMenu, Menu oldMenu) {
    if (currentMenu == Menu::GameWon) AdvanceLevel();
}

void LevelManager::LoadLevelUp() {
    AdvanceLevel();
    ResetLevel(false);
}

void LevelManager::LoadLevelDown() {
    levelNumber(StoredLevelNumber() - 1);
    ResetLevel(false);
}

// ---- Lifecycle -----------------------------------------------------------------------------

void LevelManager::Awake() {
    instance = this;
    MenuManager::isBonusLevelHook.Set(this, [this] { return isBonusLevel(); });
    ScoreManager::resetLevelHook.Set(this, [this](bool revive) { ResetLevel(revive); });
    if (const std::string& level = engine::Application::launchOptions().level;
        !level.empty() && !forcedLevel) {
        forcedLevel = engine::Assets::Load<Level>(Level::FilePath(level));
        if (!forcedLevel)
            engine::Debug::LogError(engine::Fmt("LEVELS: [{}] LevelManager: the level {} cannot be read",
                                                name(), Level::FilePath(level)));
    }
    if (!mainPath_) CreateMainPath();
}

void LevelManager::Start() {
    // The menu manager may sit later in the scene and not be awake yet; its event is there already.
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (menu) {
        menu->onMenuChange.Add(this, &LevelManager::OnMenuChange);
        subscribedTo_ = menu;
    }
    firstBuild_ = firstLevelAtOnce;
    ResetLevel(firstLevelAtOnce ? 0.0f : kFirstResetDelay, false);
}

void LevelManager::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.Remove(this, &LevelManager::OnMenuChange);
    subscribedTo_.reset();
    resetTimer_.Kill(false);
    MenuManager::isBonusLevelHook.Clear(this);
    ScoreManager::resetLevelHook.Clear(this);
}

void LevelManager::Reflect(engine::Visitor& v) {
    v.Field("pathRef", pathRef);
    v.Field("levels", levels);
    v.Field("proceduralLevel", proceduralLevel);
    v.Field("interval", interval);
    v.Field("offset", offset);
    v.Field("bonusLevel", bonusLevel);
    SectionObjectField(v, "reviveSection", reviveSection);
    SectionObjectField(v, "debugSection", debugSection);
    v.Field("firstLevelAtOnce", firstLevelAtOnce);
}

// The background colours the zoning plugs in.
PC_PROCESS_STATE_RESET(Game, "level manager hooks", [] { LevelManager::applyBackgroundColorsHook.Reset(); });
