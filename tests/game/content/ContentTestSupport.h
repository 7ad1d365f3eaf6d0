#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace contenttest {

using engine::GameObject;
using engine::Vector3;

/// A running engine without gravity and with physics steps of 0.02 s, with the shipped strip at
/// hand.
class ContentTest : public testsupport::GameSceneTest {
protected:
    void SetUp() override {
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = 0.02f;
    }

    /// The shipped strip with `sections` sections of its resolution, made the main strip.
    static Paper* MakePaper(int sections, float resolution = 0.1f) {
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        GameObject* go = engine::Instantiate(prefab);
        if (!go) return nullptr;
        auto* paper = go->GetComponent<Paper>();
        paper->resolution = resolution;
        paper->AddSections(sections);
        Paper::main = paper;
        return paper;
    }

    /// The strip's whole sections as the gates count them.
    static int Sections(const Paper& paper) {
        return engine::Mathf::RoundToInt(paper.GetLenght() / paper.resolution);
    }

    /// A shipped prefab placed at `position`.
    static GameObject* Place(const std::string& path, const Vector3& position = Vector3::zero) {
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>(path);
        GameObject* go = engine::Instantiate(prefab);
        if (go) go->transform()->position(position);
        return go;
    }

    /// A kinematic body carrying a small box and the strip's first section's role: what a strip's
    /// section looks like to a trigger. It belongs to `paper` when one is given.
    static engine::Rigidbody* MakeProbe(const Vector3& position, Paper* paper) {
        GameObject* go = GameObject::Create("Probe");
        go->transform()->position(position);
        go->AddComponent<engine::BoxCollider>()->size(Vector3(0.4f, 0.05f, 0.1f));
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic(true);
        auto* section = go->AddComponent<PaperSection>();
        section->paper = paper;
        return rb;
    }

    /// A running sound manager whose template carries one audio source.
    static SoundManager* MakeSoundManager() {
        GameObject* managerObject = GameObject::Create("SoundManager");
        managerObject->SetActive(false);
        GameObject* player = GameObject::Create("SoundPlayer");
        player->AddComponent<engine::AudioSource>()->playOnAwake(false);
        player->transform()->SetParent(managerObject->transform());
        auto* manager = managerObject->AddComponent<SoundManager>();
        manager->audioSourceObject = player;
        managerObject->SetActive(true);
        return manager;
    }

    /// A one-clip effect of half a second of silence.
    static engine::Asset<SoundEffect> Effect(const std::string& name = "pickup") {
        auto clip = std::make_shared<engine::AudioClip>(name, std::vector<float>(500, 0.0f), 1, 1000);
        auto effect = std::make_shared<SoundEffect>();
        effect->Sounds.push_back({engine::Asset<engine::AudioClip>("test:" + name, clip), 1.0f, 1.0f, 0.0f});
        return engine::Asset<SoundEffect>("test:" + name + ".effect", effect);
    }

    /// The sources the manager is playing, oldest first.
    static std::vector<engine::AudioSource*> Playing(SoundManager* manager) {
        std::vector<engine::AudioSource*> out;
        engine::Transform* root = manager->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* child = root->GetChild(i)->gameObject();
            if (child == manager->audioSourceObject.get()) continue;
            if (auto* source = child->GetComponent<engine::AudioSource>()) out.push_back(source);
        }
        return out;
    }

    /// The pitches of the sources the manager is playing, oldest first.
    static std::vector<float> PlayedPitches(SoundManager* manager) {
        std::vector<float> out;
        for (engine::AudioSource* source : Playing(manager))
            out.push_back(source->pitch());
        return out;
    }

    /// Physics steps of one fixed step each.
    void Steps(int steps) {
        for (int i = 0; i < steps; ++i)
            engine.Tick(engine::Time::fixedDeltaTime);
    }
};

}  // namespace contenttest
