#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <string>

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

    /// Physics steps of one fixed step each.
    void Steps(int steps) {
        for (int i = 0; i < steps; ++i)
            engine.Tick(engine::Time::fixedDeltaTime);
    }
};

}  // namespace contenttest
