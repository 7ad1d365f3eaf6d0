#pragma once

#include "support/VectorAsserts.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paper/visuals/PaperParticles.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace papertest {

using engine::Quaternion;
using engine::Vector3;

/// Stands in for a particle system of a strip's particle group: counts the plays and stops the
/// group hands it.
class ParticlesStandIn : public engine::GameBehaviour {
    PC_COMPONENT(ParticlesStandIn)
public:
    bool isPlaying = false;
    int plays = 0;
    int stops = 0;
};

/// A running engine with input, tweens and the publisher SDK, no gravity and physics steps of
/// 0.02 s, and a stand-in plugged in for the particle systems.
class PaperTest : public testsupport::GameSceneTest {
protected:
    static constexpr float kStep = 0.02f;

    PaperTest() : GameSceneTest({.input = true}) {}

    void SetUp() override {
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = kStep;
        PaperParticles::playSystem = [](engine::Component* system, bool play) {
            auto* p = dynamic_cast<ParticlesStandIn*>(system);
            if (!p) return;
            p->isPlaying = play;
            ++(play ? p->plays : p->stops);
        };
    }

    /// The shipped strip prefab: templates, holder, cross-section 0.5 × 0.02 and no sections.
    static Paper* MakePaper() {
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        engine::GameObject* go = engine::Instantiate(prefab);
        return go ? go->GetComponent<Paper>() : nullptr;
    }

    /// A strip with `count` sections of 0.1 at the tail.
    static Paper* MakePaper(int count) {
        Paper* paper = MakePaper();
        paper->AddSections(count);
        return paper;
    }

    /// A started particle group on `system`'s object with `system` as its one system (the stop of
    /// its start is not counted).
    PaperParticles* GroupOf(ParticlesStandIn* system) {
        auto* group = system->gameObject()->AddComponent<PaperParticles>();
        group->particles.emplace_back(system);
        Tick(1, 0.0f);  // a frame that takes no time, for the group's start
        system->plays = system->stops = 0;
        return group;
    }

    /// A started menu manager already in `menu` (its change completed).
    MenuManager* MakeMenu(Menu menu) {
        engine::GameObject* go = engine::GameObject::Create("Menus");
        auto* manager = go->AddComponent<MenuManager>();
        Step();
        manager->SetMenu(menu, 0.0f, 0.0f);
        Sdk().CompleteAllPending();
        return manager;
    }

    static std::vector<float> Lenghts(const Paper& paper) {
        std::vector<float> out;
        for (const auto& s : paper.paperSections)
            out.push_back(s ? s->lenght() : -1.0f);
        return out;
    }

    static Vector3 FrontEnd(const PaperSection& s) {
        return s.transform()->TransformPoint({0, 0, s.lenght() / 2.0f});
    }
    static Vector3 BackEnd(const PaperSection& s) {
        return s.transform()->TransformPoint({0, 0, -s.lenght() / 2.0f});
    }

    /// The strip's invariants: head in front, links matching the list, each section's front end
    /// on the back end of the one before, and (unless sections were moved in or out directly)
    /// P = min(L, cap).
    static void ExpectConsistent(const Paper& paper, bool lengthModel = true) {
        const auto& list = paper.paperSections;
        if (list.empty()) return;
        EXPECT_EQ(list.front().get(), paper.head.get());
        EXPECT_FALSE(list.front()->prevSection);
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(engine::Fmt("section {}", i));
            PaperSection* s = list[i].get();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->paper.get(), &paper);
            EXPECT_EQ(s->prevSection.get(), i > 0 ? list[i - 1].get() : nullptr);
            EXPECT_EQ(s->nextSection.get(), i + 1 < list.size() ? list[i + 1].get() : nullptr);
            if (i > 0) EXPECT_VEC_NEAR(FrontEnd(*s), BackEnd(*list[i - 1]), 1e-4f);
        }
        if (lengthModel) {
            EXPECT_NEAR(paper.GetRealLenght(), std::min(paper.GetLenght(), paper.maxPaperSize.z), 1e-3f);
        }
    }
};

}  // namespace papertest
