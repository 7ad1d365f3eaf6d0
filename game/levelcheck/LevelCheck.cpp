// The level checker. It works in four passes over the assets folder:
//  1. scenes whose tree holds a level manager are built unawake; the managers' lists (and those
//     of the content variants) name the levels they play, and their own fields (interval,
//     procedural, bonus and revive choices) are checked;
//  2. every prefab is built unawake, so the loader reports unknown types, fields and references;
//  3. every section (the files of sections/ and whatever the levels and towers name) is built at
//     a place of its own: unawake first, to read its tags, gates, endings and hooks, then woken,
//     so that its Section reads its joints and its colliders join the physics world; the path
//     between its joints is sampled and each point looks down for floor or deadly water. The
//     copies stay until the end, for pass 4;
//  4. every level is checked against the section results, its sections chained joint to joint as
//     the main path lays them (start, sections, end, the tower's boxes, the reward); for a level
//     a scene plays, the strip's line is then followed through that layout, each point mapped into
//     the copy of the section it lies in and looking down there.
// The loader reports data problems through the log ("ASSETS: [file] object: Type.field: what");
// those lines are captured for the whole check and become rows of the table.

#include "game/levelcheck/LevelCheck.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/Hook.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/RunReport.h"
#include "game/content/ending/Ending.h"
#include "game/content/ending/EndingBox.h"
#include "game/content/gates/Gate.h"
#include "game/content/gates/GateSetter.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/levels/MyRandom.h"
#include "game/flow/startup/ABContentVariants.h"
#include "game/levelcheck/LevelProbe.h"
#include "game/paper/launch/KatanaStand.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/launch/Reviver.h"
#include "game/paths/EndTag.h"
#include "game/paths/Section.h"
#include "game/paths/StartTag.h"
#include "game/sandbox/SandboxLauncher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

using engine::Fmt;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr std::string_view kAssetsTag = "ASSETS: ";

/// A joint of a section: where it lies and how it is turned, in the section root's frame.
struct Joint {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
};

/// What a level needs to know of an ending in one of its sections.
struct EndingInfo {
    std::string where;
    std::string boxSection;
    std::string rewardSection;
    int boxCount = 0;
};

/// What pass 3 found out about one section file.
struct SectionInfo {
    bool loaded = false;
    bool hasSection = false;
    bool hasJoints = false;
    Joint start, end;
    bool hasLauncher = false;
    bool hasReviver = false;
    bool hasEndingBox = false;
    std::vector<EndingInfo> endings;
    /// Where the woken copy sits (unturned), for the rays of the level pass; alive until the end.
    Vector3 origin;
    engine::Ref<GameObject> instance;
    /// Its own path has a stretch without floor or water (reported with the section).
    bool hasGap = false;
    /// It leaves along the line and heading it was entered on (no turn, no side step).
    bool keepsLine = false;
};

/// A section of a level in the order the main path lays them: the field that names it and its file.
struct ChainEntry {
    std::string field;
    std::string file;
};

/// Where a chain of sections breaks, and how.
struct ChainBreak {
    std::string field;
    std::string problem;
};

/// A pose of a section root in the level's frame.
struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
};

class Checker {
public:
    explicit Checker(const std::vector<std::string>& alsoPlayed) {
        for (const std::string& path : alsoPlayed) {
            sceneLevels_.push_back(path);
            playedLevels_.insert(path);
        }
    }

    LevelCheckResult Run() {
        const auto started = std::chrono::steady_clock::now();
        engine::LogCapture capture;
        // Everything is loaded afresh, so the loader reports each problem inside this capture.
        engine::Assets::Clear();
        engine::Debug::ResetOnce();

        engine_ = engine::Engine::current();
        if (!engine_) {
            Add("-", "-", "the level check needs a running engine");
            return Finish(capture, started);
        }
        CheckScenes();
        CheckPrefabs();
        for (const std::string& path : FilesUnder("sections"))
            SectionOf(path);
        std::set<std::string> levels(sceneLevels_.begin(), sceneLevels_.end());
        for (const std::string& path : FilesUnder("levels"))
            levels.insert(path);
        for (const std::string& path : levels)
            CheckLevel(path);
        for (const engine::Ref<GameObject>& instance : instances_)
            if (GameObject* go = instance.get()) engine::Object::DestroyImmediate(go);
        return Finish(capture, started);
    }

private:
    // --- Results ---

    void Add(std::string file, std::string field, std::string problem) {
        result_.problems.push_back({std::move(file), std::move(field), std::move(problem)});
    }

    LevelCheckResult Finish(const engine::LogCapture& capture,
                            std::chrono::steady_clock::time_point started) {
        for (const engine::LogEntry& entry : capture.entries())
            if (entry.message.starts_with(kAssetsTag)) AddLoaderLine(entry.message.substr(kAssetsTag.size()));
        std::sort(result_.problems.begin(), result_.problems.end());
        result_.problems.erase(std::unique(result_.problems.begin(), result_.problems.end()),
                               result_.problems.end());
        result_.sections = static_cast<int>(sections_.size());
        result_.wallMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return std::move(result_);
    }

    // "[file] place: what" from the loader: the file, the place (everything before the last ": "
    // outside quotes) and what is wrong.
    void AddLoaderLine(std::string_view line) {
        std::string file = "-";
        if (line.starts_with('[')) {
            if (const size_t close = line.find("] "); close != std::string_view::npos) {
                file = std::string(line.substr(1, close - 1));
                line = line.substr(close + 2);
            }
        }
        size_t split = std::string_view::npos;
        bool quoted = false;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (!quoted && line[i] == ':' && line[i + 1] == ' ') split = i;
        }
        if (split == std::string_view::npos)
            Add(file, "-", std::string(line));
        else
            Add(file, std::string(line.substr(0, split)), std::string(line.substr(split + 2)));
    }

    // --- Files ---

    static std::vector<std::string> FilesUnder(const std::string& folder) {
        namespace fs = std::filesystem;
        std::vector<std::string> out;
        const fs::path root = engine::Assets::root();
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json")
                out.push_back(fs::relative(it->path(), root).generic_string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    /// Builds `prefab` unawake at the origin; null when no objects could be made.
    static GameObject* BuildAsleep(const engine::Prefab& prefab) {
        engine::Prefab::BuildOptions options;
        options.wake = false;
        return prefab.Build(options);
    }

    static std::string Where(const GameObject* object, const GameObject* root, std::string_view field) {
        return Fmt("{}: {}", engine::assets_detail::ObjectPath(object, root), field);
    }

    // --- Pass 1: scenes ---

    void CheckScenes() {
        for (const std::string& path : engine::SceneManager::ScenePaths()) {
            engine::Asset<engine::Prefab> scene = engine::Assets::Load<engine::Prefab>(path);
            if (!scene) continue;
            if (scene->tree().dump().find("\"LevelManager\"") == std::string::npos) continue;
            ++result_.scenes;
            GameObject* root = BuildAsleep(*scene);
            if (!root) continue;
            // A scene that launches its own strip (the sandbox) plays levels without the game's
            // launchers, revives and bonus levels.
            const bool sceneLaunches = !root->GetComponentsInChildren<SandboxLauncher>(true).empty();
            for (LevelManager* manager : root->GetComponentsInChildren<LevelManager>(true))
                CheckManager(path, root, *manager, sceneLaunches);
            for (ABReplaceLevels* variant : root->GetComponentsInChildren<ABReplaceLevels>(true)) {
                const std::string type = engine::TypeRegistry::NameOf(variant);
                for (size_t i = 0; i < variant->levels.size(); ++i)
                    NameLevel(path, Where(variant->gameObject(), root, Fmt("{}.levels[{}]", type, i)),
                              variant->levels[i], sceneLaunches);
                if (!variant->proceduralLevel.path().empty())
                    NameLevel(path, Where(variant->gameObject(), root, type + ".proceduralLevel"),
                              variant->proceduralLevel, sceneLaunches);
            }
            for (AB_BonusLevel* variant : root->GetComponentsInChildren<AB_BonusLevel>(true))
                if (!variant->bonusLevel.path().empty())
                    NameLevel(path, Where(variant->gameObject(), root, "AB_BonusLevel.bonusLevel"),
                              variant->bonusLevel, sceneLaunches);
            engine::Object::DestroyImmediate(root);
        }
    }

    void CheckManager(const std::string& scene, GameObject* root, LevelManager& manager, bool sceneLaunches) {
        GameObject* go = manager.gameObject();
        if (manager.levels.empty() && !manager.proceduralLevel && !manager.forcedLevel)
            Add(scene, Where(go, root, "LevelManager"), "names no level to play");
        for (size_t i = 0; i < manager.levels.size(); ++i)
            NameLevel(scene, Where(go, root, Fmt("LevelManager.levels[{}]", i)), manager.levels[i],
                      sceneLaunches);
        if (sceneLaunches) {
            if (!manager.proceduralLevel.path().empty())
                NameLevel(scene, Where(go, root, "LevelManager.proceduralLevel"), manager.proceduralLevel,
                          true);
            if (!manager.bonusLevel.path().empty())
                NameLevel(scene, Where(go, root, "LevelManager.bonusLevel"), manager.bonusLevel, true);
            return;
        }
        if (!manager.proceduralLevel.path().empty()) {
            const int from = static_cast<int>(manager.levels.size());
            auto [it, added] = proceduralFrom_.emplace(manager.proceduralLevel.path(), from);
            if (!added) it->second = std::min(it->second, from);
            if (MyRandom* random = root->GetComponentInChildren<MyRandom>(true))
                proceduralSeed_[manager.proceduralLevel.path()] = random->seed;
        }
        if (manager.proceduralLevel.path().empty())
            Add(scene, Where(go, root, "LevelManager.proceduralLevel"),
                "none: play stops once the hand-made levels are used up");
        else
            NameLevel(scene, Where(go, root, "LevelManager.proceduralLevel"), manager.proceduralLevel,
                      sceneLaunches);
        if (manager.interval < 1)
            Add(scene, Where(go, root, "LevelManager.interval"),
                Fmt("{} is below 1: the bonus level numbers cannot be counted", manager.interval));
        if (manager.bonusLevel.path().empty())
            Add(scene, Where(go, root, "LevelManager.bonusLevel"), "none: a bonus level number has no level");
        else
            NameLevel(scene, Where(go, root, "LevelManager.bonusLevel"), manager.bonusLevel, sceneLaunches);
        const engine::Asset<engine::Prefab>& revive = manager.reviveSection.prefab();
        if (!manager.reviveSection && revive.path().empty()) {
            Add(scene, Where(go, root, "LevelManager.reviveSection"),
                "none: a revive has no section to put in");
        } else if (!revive.path().empty()) {
            const SectionInfo& info = SectionOf(revive.path());
            if (info.loaded && !info.hasReviver)
                Add(scene, Where(go, root, "LevelManager.reviveSection"),
                    Fmt("{} holds no Reviver: a revive would bring no strip back", revive.path()));
        }
    }

    void NameLevel(const std::string& scene, const std::string& where, const engine::Asset<Level>& level,
                   bool sceneLaunches) {
        if (level.path().empty()) {
            Add(scene, where, "none");
            return;
        }
        sceneLevels_.push_back(level.path());
        playedLevels_.insert(level.path());
        if (!sceneLaunches) launchedLevels_.insert(level.path());
    }

    // --- Pass 2: prefabs ---

    void CheckPrefabs() {
        for (const std::string& path : FilesUnder("prefabs")) {
            if (!LooksLikePrefab(path)) continue;  // mesh data and other records kept beside prefabs
            ++result_.prefabs;
            engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>(path);
            if (!prefab) continue;
            if (GameObject* root = BuildAsleep(*prefab)) engine::Object::DestroyImmediate(root);
        }
    }

    /// A prefab file is an object tree: its root names components, children or a prefab. A file
    /// that cannot be parsed is taken for a prefab, so the loader reports it.
    static bool LooksLikePrefab(const std::string& path) {
        engine::Json j;
        std::string error;
        if (!engine::assets_detail::ReadJsonFile(path, j, error)) return true;
        return !j.is_object() || j.contains("components") || j.contains("children") || j.contains("prefab");
    }

    // --- Pass 3: sections ---

    const SectionInfo& SectionOf(const std::string& path) {
        if (auto it = sections_.find(path); it != sections_.end()) return it->second;
        SectionInfo& info = sections_[path];
        // A file that is not there was reported by the field that names it.
        if (engine::Assets::LeavesRoot(path) ||
            !std::filesystem::is_regular_file(engine::Assets::FullPath(path)))
            return info;
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>(path);
        if (!prefab) return info;
        // Each copy gets a place of its own, far enough from the others that no ray meets two.
        info.origin = Vector3(kInstanceSpacing * static_cast<float>(instances_.size() + 1), 0.0f, 0.0f);
        engine::Prefab::BuildOptions options;
        options.wake = false;
        options.setPose = true;
        options.position = info.origin;
        options.rotation = Quaternion::identity;
        GameObject* root = prefab->Build(options);
        if (!root) return info;
        info.loaded = true;
        engine::Ref<GameObject> handle(root);
        ReadContent(path, root, info);
        engine_->WakeHierarchy(root);
        if (root = handle.get(); root) {
            info.instance = handle;
            instances_.push_back(handle);
            if (::Section* section = root->GetComponent<::Section>(); section && section->hasJoints()) {
                info.hasJoints = true;
                info.start = {section->startPos, section->startRot};
                info.end = {section->endPos, section->endRot};
                CheckAdvance(path, info);
                CheckGround(path, info);
                const Vector3 step =
                    Quaternion::Inverse(info.start.rotation) * (info.end.position - info.start.position);
                info.keepsLine = Quaternion::Angle(info.start.rotation, info.end.rotation) < 0.01f &&
                                 std::fabs(step.x) < 1e-3f;
            }
        }
        // Sections a tower names are checked as sections of their own.
        for (const EndingInfo& ending : std::vector<EndingInfo>(info.endings)) {
            if (!ending.boxSection.empty()) {
                const SectionInfo& box = SectionOf(ending.boxSection);
                if (box.loaded && !box.hasEndingBox)
                    Add(path, Fmt("{}.endingBoxSection", ending.where),
                        Fmt("{} holds no EndingBox: the tower would never end its row", ending.boxSection));
            }
            if (!ending.rewardSection.empty()) SectionOf(ending.rewardSection);
        }
        return sections_[path];
    }

    /// What the unawake section holds: its Section and tags, launchers, gates, endings and hooks.
    void ReadContent(const std::string& path, GameObject* root, SectionInfo& info) {
        info.hasSection = root->GetComponent<::Section>() != nullptr;
        if (!info.hasSection) Add(path, "-", "no Section on the root object: a path cannot place it");
        const auto starts = root->GetComponentsInChildren<StartTag>(true);
        const auto ends = root->GetComponentsInChildren<EndTag>(true);
        if (info.hasSection) {
            if (starts.empty())
                Add(path, "StartTag", "no StartTag: the section has no start joint to chain from");
            if (ends.empty()) Add(path, "EndTag", "no EndTag: the next section has no joint to chain to");
            if (starts.size() > 1)
                Add(path, "StartTag", Fmt("{} StartTags: only the first one is read", starts.size()));
            if (ends.size() > 1)
                Add(path, "EndTag", Fmt("{} EndTags: only the first one is read", ends.size()));
        }
        info.hasLauncher = !root->GetComponentsInChildren<Printer>(true).empty() ||
                           !root->GetComponentsInChildren<KatanaStand>(true).empty();
        info.hasReviver = !root->GetComponentsInChildren<Reviver>(true).empty();
        info.hasEndingBox = !root->GetComponentsInChildren<EndingBox>(true).empty();

        const std::vector<engine::HookCall> calls = LevelProbe::HookCalls(root);
        auto called = [&](const GameObject* target, std::string_view component, std::string_view method) {
            for (const engine::HookCall& call : calls)
                if (call.target.get() == target && call.method == method &&
                    (call.component.empty() || call.component == component))
                    return true;
            return false;
        };

        std::set<const Gate*> setByGroup;
        for (GateSetter* setter : root->GetComponentsInChildren<GateSetter>(true)) {
            for (const engine::Ref<Gate>& gate : setter->gates)
                if (gate) setByGroup.insert(gate.get());
            for (size_t i = 0; i < setter->gateValues.size(); ++i) {
                const GateSetter::GateValue& range = setter->gateValues[i];
                const std::string where =
                    Where(setter->gameObject(), root, Fmt("GateSetter.gateValues[{}]", i));
                if (range.min > range.max)
                    Add(path, where, Fmt("min {} is above max {}: no value to draw", range.min, range.max));
                if (range.gateType == GateType::DIVISION && range.min < 1)
                    Add(path, where, Fmt("DIVISION from {}: a gate divides by 1 or more", range.min));
            }
        }
        for (Gate* gate : root->GetComponentsInChildren<Gate>(true)) {
            if (!setByGroup.contains(gate) && gate->gateType == GateType::DIVISION && gate->value < 1)
                Add(path, Where(gate->gameObject(), root, "Gate.value"),
                    Fmt("DIVISION by {}: a gate divides by 1 or more", gate->value));
            if (!called(gate->gameObject(), "Gate", "Collect"))
                Add(path, Where(gate->gameObject(), root, "Gate"),
                    "no hook calls its Collect: passing the gate does nothing");
        }
        for (Ending* ending : root->GetComponentsInChildren<Ending>(true))
            ReadEnding(path, root, *ending, called(ending->gameObject(), "Ending", "InitEnding"), info);
    }

    void ReadEnding(const std::string& path, GameObject* root, Ending& ending, bool initCalled,
                    SectionInfo& info) {
        EndingInfo e;
        e.where = Where(ending.gameObject(), root, "Ending");
        e.boxCount = ending.boxCount();
        e.boxSection = ending.endingBoxSection.prefab().path();
        e.rewardSection = ending.rewardSection.prefab().path();
        if (!ending.endingBoxSection && e.boxSection.empty())
            Add(path, e.where + ".endingBoxSection", "none: the tower has no boxes");
        if (!ending.rewardSection && e.rewardSection.empty())
            Add(path, e.where + ".rewardSection", "none: nothing follows the last box");
        if (ending.multiplicatorLenght < 1)
            Add(path, e.where + ".multiplicatorLenght",
                Fmt("{} is below 1: the tower has no boxes", ending.multiplicatorLenght));
        if (ending.multiplicators.empty())
            Add(path, e.where + ".multiplicators", "empty: the tower has no boxes");
        for (size_t i = 0; i < ending.multiplicators.size(); ++i) {
            const float m = ending.multiplicators[i];
            if (!(m > 0.0f))
                Add(path, Fmt("{}.multiplicators[{}]", e.where, i),
                    Fmt("{} is not above 0: cutting its box would not set the multiplier", m));
            else if (i > 0 && m < ending.multiplicators[i - 1])
                Add(path, Fmt("{}.multiplicators[{}]", e.where, i),
                    Fmt("{} is below the one before ({}): the values must rise along the row", m,
                        ending.multiplicators[i - 1]));
        }
        if (!initCalled)
            Add(path, e.where, "no hook calls its InitEnding: the level never enters its ending");
        info.endings.push_back(std::move(e));
    }

    /// The end joint must lie ahead of the start joint along the start joint's forward axis; the
    /// main path appends sections until it reaches far enough ahead, so one that does not advance
    /// is appended for ever.
    void CheckAdvance(const std::string& path, const SectionInfo& info) {
        const Vector3 along =
            Quaternion::Inverse(info.start.rotation) * (info.end.position - info.start.position);
        if (along.z <= 0.01f)
            Add(path, "EndTag",
                Fmt("the end joint lies {} units ahead of the start joint: the section does not advance",
                    LevelProbe::Fixed(along.z, 2)));
    }

    /// Samples the path from the start joint to the end joint (a curve leaving and arriving along
    /// the joints' forward axes) and looks down at every point for floor or deadly water.
    void CheckGround(const std::string& path, SectionInfo& info) {
        engine::Physics::SyncTransforms();
        const Vector3 s = info.start.position, e = info.end.position;
        const float length = Vector3::Distance(s, e);
        if (length < 1e-3f) return;
        const Vector3 ts = (info.start.rotation * Vector3::forward) * length;
        const Vector3 te = (info.end.rotation * Vector3::forward) * length;
        constexpr float kInset = 0.05f;  // a joint's own point sits on the edge of both floors
        const int steps = std::max(2, static_cast<int>(std::ceil(length / LevelCheck::kSampleSpacing)));
        int gapFrom = -1;
        float gapStartZ = 0.0f, lastZ = 0.0f;
        for (int i = 0; i <= steps; ++i) {
            const float t = std::clamp(static_cast<float>(i) / static_cast<float>(steps), kInset / length,
                                       1.0f - kInset / length);
            const float t2 = t * t, t3 = t2 * t;
            const Vector3 p =
                s * (2 * t3 - 3 * t2 + 1) + ts * (t3 - 2 * t2 + t) + e * (-2 * t3 + 3 * t2) + te * (t3 - t2);
            const bool held = LevelProbe::Supported(info.origin + p, Vector3::down);
            if (!held && gapFrom < 0) {
                gapFrom = i;
                gapStartZ = p.z;
            }
            if (held && gapFrom >= 0) {
                info.hasGap = true;
                AddGap(path, gapStartZ, lastZ);
                gapFrom = -1;
            }
            lastZ = p.z;
        }
        if (gapFrom >= 0) {
            info.hasGap = true;
            AddGap(path, gapStartZ, lastZ);
        }
    }

    void AddGap(const std::string& path, float fromZ, float toZ) {
        Add(path, Fmt("path z {} to {}", LevelProbe::Fixed(fromZ, 1), LevelProbe::Fixed(toZ, 1)),
            "neither floor nor deadly water below: a strip here would fall for ever");
    }

    // --- Pass 4: levels ---

    void CheckLevel(const std::string& path) {
        ++result_.levels;
        if (engine::Assets::LeavesRoot(path) ||
            !std::filesystem::is_regular_file(engine::Assets::FullPath(path))) {
            Add(path, "-", "no such level file");
            return;
        }
        engine::Asset<Level> asset = engine::Assets::Load<Level>(path);
        if (!asset) return;  // the loader said why
        const Level& level = *asset;
        const bool played = playedLevels_.contains(path);
        std::vector<ChainEntry> order;
        auto take = [&](const std::string& field, const SectionObject& section) {
            const std::string& file = section.prefab().path();
            if (!section && file.empty()) return false;
            order.push_back({field, file});
            return true;
        };
        if (!take("Level.startSection", level.startSection))
            Add(path, "Level.startSection", "none: the level has no start section");
        if (level.levelType == LevelType::PROCEDURAL && level.sections.empty())
            Add(path, "Level.sections", "empty: a procedural level has no section to pick");
        for (size_t i = 0; i < level.sections.size(); ++i) {
            const std::string field = Fmt("Level.sections[{}]", i);
            if (level.levelType == LevelType::PROCEDURAL) {
                if (!level.sections[i] && level.sections[i].prefab().path().empty())
                    Add(path, field, "none: a pick of it would stop the level");
                else if (!level.sections[i].prefab().path().empty())
                    SectionOf(level.sections[i].prefab().path());
            } else if (!take(field, level.sections[i])) {
                Add(path, field, "none: the level stops streaming here and never reaches its end");
            }
        }
        const bool hasEnd = take("Level.endSection", level.endSection);
        if (!hasEnd) Add(path, "Level.endSection", "none: the level has no end section");

        // The launcher: a start section played by a scene without a launcher of its own.
        if (!order.empty() && order.front().field == "Level.startSection" && launchedLevels_.contains(path)) {
            const SectionInfo& start = SectionOf(order.front().file);
            if (start.loaded && !start.hasLauncher)
                Add(path, "Level.startSection",
                    Fmt("{} holds no Printer or KatanaStand: the level has no strip to launch",
                        order.front().file));
        }

        // The ending: in the end section, and only there.
        const EndingInfo* ending = nullptr;
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i].file.empty()) continue;
            const SectionInfo& info = SectionOf(order[i].file);
            if (info.endings.empty()) continue;
            if (!ending) ending = &info.endings.front();
            if (order[i].field != "Level.endSection")
                Add(path, order[i].field,
                    Fmt("{} holds an Ending: the tower starts here and the sections after it are never "
                        "played",
                        order[i].file));
        }
        if (!ending && hasEnd) {
            Add(path, "Level.endSection",
                Fmt("{} holds no Ending: the level has no tower and cannot be won", order.back().file));
        }
        std::vector<ChainEntry> tower;
        if (ending) {
            for (int i = 0; i < ending->boxCount && !ending->boxSection.empty(); ++i)
                tower.push_back({Fmt("tower box {}", i + 1), ending->boxSection});
            if (!ending->rewardSection.empty()) tower.push_back({"tower reward", ending->rewardSection});
        }
        if (level.levelType == LevelType::GAME) {
            order.insert(order.end(), tower.begin(), tower.end());
            for (const ChainBreak& broken : CheckChain(order, played))
                Add(path, broken.field, broken.problem);
            return;
        }
        CheckProceduralChains(path, level, order, tower, played);
    }

    /// The sections a procedural level picks depend on the level number: the chains of the level
    /// numbers it can be played at are laid out one by one, and the first that breaks is reported.
    void CheckProceduralChains(const std::string& path, const Level& level,
                               const std::vector<ChainEntry>& ends, const std::vector<ChainEntry>& tower,
                               bool played) {
        if (level.sections.empty() || ends.size() != 2) return;
        const int first = proceduralFrom_.contains(path) ? proceduralFrom_.at(path) : 0;
        const int pool = static_cast<int>(level.sections.size());
        // The picks draw through the scene's level seed, as the level manager's do.
        const engine::Ref<MyRandom> sceneRandom = MyRandom::instance;
        GameObject* holder = GameObject::Create("LevelCheckRandom");
        MyRandom* random = holder->AddComponent<MyRandom>();
        random->seed = proceduralSeed_.contains(path) ? proceduralSeed_.at(path) : 0;
        MyRandom::instance = random;
        struct Restore {
            engine::Ref<MyRandom> instance;
            GameObject* holder;
            ~Restore() {
                MyRandom::instance = instance;
                engine::Object::DestroyImmediate(holder);
            }
        } restore{sceneRandom, holder};
        // When every section of the pool leaves on the line it was entered on, all level numbers
        // lay the same line, over floors the sections' own checks have already looked at.
        bool allKeepLine = true;
        for (const SectionObject& section : level.sections)
            allKeepLine = allKeepLine && SectionOf(section.prefab().path()).keepsLine;
        const int last = allKeepLine || !played ? first + 1 : first + kProceduralLevelNumbers;
        for (int ln = first; ln < last; ++ln) {
            auto numbered = [ln](ChainEntry entry) {
                entry.field += Fmt(" (level number {})", ln);
                return entry;
            };
            std::vector<ChainEntry> order{numbered(ends.front())};
            for (int n = 0; n < level.count(); ++n) {
                const int pick = MyRandom::Range(0, pool, n + ln * 100 + level.seed);
                order.push_back({Fmt("Level.sections[{}] (level number {}, section {})", pick, ln, n),
                                 level.sections[static_cast<size_t>(pick)].prefab().path()});
            }
            order.push_back(numbered(ends.back()));
            for (const ChainEntry& entry : tower)
                order.push_back(numbered(entry));
            const std::vector<ChainBreak> broken = CheckChain(order, played);
            for (const ChainBreak& b : broken)
                Add(path, b.field, b.problem);
            if (!broken.empty()) return;
        }
    }

    /// A section of a chain, placed in the level's frame.
    struct Placed {
        const ChainEntry* entry;
        const SectionInfo* info;
        Pose pose;
        Vector3 from, to;  // its start and end joints
    };

    /// Lays the sections joint to joint as the main path does and checks that each one moves the
    /// level on along +z (streaming and the level's sections compare z only); then follows the
    /// strip's line, the straight line along +z from the start joint that a strip flies (it only
    /// pitches), and looks down from it for floor or deadly water in whichever section lies there.
    std::vector<ChainBreak> CheckChain(const std::vector<ChainEntry>& order, bool played) {
        std::vector<Placed> placed;
        Pose pose;
        for (const ChainEntry& entry : order) {
            if (entry.file.empty()) return {};
            const SectionInfo& info = SectionOf(entry.file);
            if (!info.hasJoints) {
                if (!info.loaded) return {};  // reported where the file is named
                return {
                    {entry.field, Fmt("{} has no joints: the chain of sections breaks here", entry.file)}};
            }
            if (placed.empty()) {
                pose.rotation = Quaternion::Inverse(info.start.rotation);
                pose.position = Vector3::zero - pose.rotation * info.start.position;
            } else {
                const Placed& previous = placed.back();
                const Quaternion rotation =
                    pose.rotation * previous.info->end.rotation * Quaternion::Inverse(info.start.rotation);
                pose.position = pose.position + pose.rotation * previous.info->end.position -
                                rotation * info.start.position;
                pose.rotation = rotation;
            }
            const Vector3 from = pose.position + pose.rotation * info.start.position;
            const Vector3 to = pose.position + pose.rotation * info.end.position;
            if (to.z - from.z <= 0.01f)
                return {
                    {entry.field, Fmt("{} runs from z {} to z {} here: the chain turns away from +z",
                                      entry.file, LevelProbe::Fixed(from.z, 1), LevelProbe::Fixed(to.z, 1))}};
            placed.push_back({&entry, &info, pose, from, to});
        }
        if (!played) return {};
        return FlightLineGaps(placed);
    }

    std::vector<ChainBreak> FlightLineGaps(const std::vector<Placed>& placed) {
        std::vector<ChainBreak> gaps;
        if (placed.empty()) return gaps;
        const float z0 = placed.front().from.z + 0.05f, z1 = placed.back().to.z - 0.05f;
        const int steps = std::max(1, static_cast<int>(std::ceil((z1 - z0) / kFlightLineSpacing)));
        const Placed* gapAt = nullptr;
        float gapFrom = 0.0f, last = 0.0f;
        auto close = [&] {
            // A gap of the section's own path is reported with the section.
            if (gapAt->info->hasGap) {
                gapAt = nullptr;
                return;
            }
            gaps.push_back(
                {gapAt->entry->field,
                 Fmt("{}: neither floor nor deadly water below the strip's line (x 0) from z {} to z {}: "
                     "a strip flying on would fall for ever",
                     gapAt->entry->file, LevelProbe::Fixed(gapFrom, 1), LevelProbe::Fixed(last, 1))});
            gapAt = nullptr;
        };
        size_t first = 0;
        for (int i = 0; i <= steps; ++i) {
            const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(steps);
            while (first + 1 < placed.size() && placed[first].to.z < z - 0.01f)
                ++first;
            bool held = false;
            const Placed* here = nullptr;
            for (size_t k = first; k < placed.size() && placed[k].from.z <= z + 0.01f && !held; ++k) {
                const Placed& p = placed[k];
                if (z > p.to.z + 0.01f) continue;
                if (!here) here = &p;
                const float t = engine::Mathf::Clamp01((z - p.from.z) / (p.to.z - p.from.z));
                const Vector3 world(0.0f, p.from.y + (p.to.y - p.from.y) * t, z);
                const Quaternion back = Quaternion::Inverse(p.pose.rotation);
                const Vector3 local = back * (world - p.pose.position);
                held = LevelProbe::Supported(p.info->origin + local, back * Vector3::down);
            }
            if (!held && !gapAt && here) {
                gapAt = here;
                gapFrom = z;
            }
            if (held && gapAt) close();
            last = z;
        }
        if (gapAt) close();
        return gaps;
    }

    /// Spacing of the points sampled along the strip's line through a level, world units.
    static constexpr float kFlightLineSpacing = 1.0f;
    /// Distance between the copies of the sections along x, world units.
    static constexpr float kInstanceSpacing = 1000.0f;

    /// Level numbers whose procedural picks are laid out, from the first one a level can be played at.
    static constexpr int kProceduralLevelNumbers = 200;

    engine::Engine* engine_ = nullptr;
    LevelCheckResult result_;
    std::map<std::string, SectionInfo> sections_;
    std::vector<std::string> sceneLevels_;
    /// Levels a scene plays (or the caller names): their whole run is laid out, the strip's line
    /// followed through it and, for a procedural level, every level number it can be played at.
    std::set<std::string> playedLevels_;
    std::set<std::string> launchedLevels_;
    std::vector<engine::Ref<GameObject>> instances_;
    /// Procedural levels of a scene's level manager: the first level number that can play them
    /// (the number of hand-made levels before them).
    std::map<std::string, int> proceduralFrom_;
    /// The level seed of the scene that plays a procedural level.
    std::map<std::string, int32_t> proceduralSeed_;
};

}  // namespace

bool LevelProblem::operator<(const LevelProblem& other) const {
    return std::tie(file, field, problem) < std::tie(other.file, other.field, other.problem);
}

LevelCheckResult LevelCheck::Run(const std::vector<std::string>& alsoPlayed) {
    return Checker(alsoPlayed).Run();
}

std::string LevelCheck::Table(const LevelCheckResult& result) {
    const std::string headers[3] = {"file", "field", "problem"};
    size_t width[2] = {headers[0].size(), headers[1].size()};
    for (const LevelProblem& p : result.problems) {
        width[0] = std::max(width[0], p.file.size());
        width[1] = std::max(width[1], p.field.size());
    }
    auto row = [&](const std::string& a, const std::string& b, const std::string& c) {
        std::string line = a;
        line.append(width[0] - a.size() + 2, ' ');
        line += b;
        line.append(width[1] - b.size() + 2, ' ');
        line += c;
        line += '\n';
        return line;
    };
    std::string text = row(headers[0], headers[1], headers[2]);
    text += row(std::string(width[0], '-'), std::string(width[1], '-'), std::string(7, '-'));
    for (const LevelProblem& p : result.problems)
        text += row(p.file, p.field, p.problem);
    if (result.problems.empty()) text += "nothing is broken\n";
    text += Fmt(
        "{} problem{} in {} level{}, {} section{}, {} prefab{} and {} scene{} with a level manager ({} ms)\n",
        result.problems.size(), result.problems.size() == 1 ? "" : "s", result.levels,
        result.levels == 1 ? "" : "s", result.sections, result.sections == 1 ? "" : "s", result.prefabs,
        result.prefabs == 1 ? "" : "s", result.scenes, result.scenes == 1 ? "" : "s",
        LevelProbe::Fixed(static_cast<float>(result.wallMilliseconds), 0));
    return text;
}

void LevelCheck::Record(const LevelCheckResult& result) {
    engine::RunReport::SetCounter("levelCheck.problems", static_cast<double>(result.problems.size()));
    engine::RunReport::SetCounter("levelCheck.levels", result.levels);
    engine::RunReport::SetCounter("levelCheck.sections", result.sections);
    engine::RunReport::SetCounter("levelCheck.prefabs", result.prefabs);
    engine::RunReport::SetCounter("levelCheck.scenes", result.scenes);
    engine::RunReport::SetCounter("levelCheck.wallMs", result.wallMilliseconds);
    for (size_t i = 0; i < result.problems.size(); ++i) {
        const LevelProblem& p = result.problems[i];
        engine::RunReport::SetString(Fmt("levelCheck.problem.{}", LevelProbe::Padded(i + 1)),
                                     Fmt("{} | {} | {}", p.file, p.field, p.problem));
    }
}
