#pragma once

#include "support/game/GameSceneTest.h"
#include "support/game/SectionTemplates.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/levels/Level.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/AdvancedSection.h"
#include "game/paths/EndTag.h"
#include "game/paths/GamePath.h"
#include "game/paths/StartTag.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace levelstest {

using engine::Vector3;
using Keys = MyConstants::PlayerPrefNames;

/// The device the engine reports (phones have the bonus-level feature on, the desktop has not).
inline void UsePlatform(engine::DeviceProfile profile) {
    engine::LaunchOptions options;
    options.platform = profile;
    engine::Application::Configure(options);
}

/// A running engine (with its tween manager and publisher SDK), an empty preference store and the
/// phone platform; Tick() runs frames of a quarter second (exact in binary, so sums stay exact).
class LevelsTest : public testsupport::GameSceneTest {
protected:
    LevelsTest() : GameSceneTest({}, 0.25f) {}

    void SetUp() override { UsePlatform(engine::DeviceProfile::iOS); }

    /// A straight inactive section template `length` long along its z.
    static engine::GameObject* Template(const std::string& name, float length = 10.0f) {
        return testsupport::MakeStraightTemplate<AdvancedSection>(name, length);
    }

    /// A level record made in code: "<name>Start", the given sections and "<name>End".
    static engine::Asset<Level> MakeLevel(const std::string& name, LevelType type,
                                          const std::vector<SectionObject>& sections, int proceduralCount = 5,
                                          int seed = 0) {
        auto level = std::make_shared<Level>();
        level->levelType = type;
        level->seed = seed;
        level->startSection = Template(name + "Start");
        level->endSection = Template(name + "End");
        level->proceduralSectionsCount = proceduralCount;
        level->sections = sections;
        return engine::Asset<Level>("levels/" + name + ".json", level);
    }

    /// `count` hand-made levels L0, L1, ..., each of one section "<level>S0".
    static std::vector<engine::Asset<Level>> HandMadeLevels(int count) {
        std::vector<engine::Asset<Level>> out;
        for (int i = 0; i < count; ++i) {
            const std::string name = engine::Fmt("L{}", i);
            out.push_back(MakeLevel(name, LevelType::GAME, {Template(name + "S0")}));
        }
        return out;
    }

    /// The main path template as a prefab file would give it.
    static engine::Asset<engine::Prefab> PathPrefab() {
        auto prefab =
            engine::Prefab::Parse(R"({ "name": "PathTemplate", "components": [ { "type": "GamePath" } ] })",
                                  "prefabs/main_path.json");
        return engine::Asset<engine::Prefab>("prefabs/main_path.json", prefab);
    }

    /// A level manager configured by `setup` before it wakes (with the prefab path template unless
    /// setup clears it).
    template <typename F>
    LevelManager* MakeManager(F&& setup) {
        engine::GameObject* go = engine::GameObject::Create("LevelManager");
        go->SetActive(false);
        LevelManager* manager = go->AddComponent<LevelManager>();
        manager->pathRef = PathPrefab();
        setup(*manager);
        go->SetActive(true);
        return manager;
    }

    /// A menu manager without delay records, awake; it starts with the next frame.
    static MenuManager* MakeMenuManager() {
        return engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    }

    /// A strip whose head is the strip object itself, at this z.
    static Paper* MakePaper(float z) {
        engine::GameObject* go = engine::GameObject::Create("Paper");
        go->transform()->position(Vector3(0, 0, z));
        return go->AddComponent<Paper>();
    }

    static void StoreLevelNumber(int value) { engine::PlayerPrefs::SetInt(Keys::levelNumber, value); }

    /// Names of the path's sections without the "SECTION_" prefix, in order.
    static std::vector<std::string> Names(const GamePath& path) {
        std::vector<std::string> out;
        for (const auto& e : path.path)
            out.push_back(e->section ? e->section->name().substr(8) : "(gone)");
        return out;
    }

    /// The template's name ("" for none).
    static std::string NameOf(const SectionObject& s) { return s ? s.name() : ""; }
};

}  // namespace levelstest
