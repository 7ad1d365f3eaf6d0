#pragma once

#include "support/VectorAsserts.h"
#include "support/game/GameSceneTest.h"
#include "support/game/SectionTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/content/ending/Ending.h"
#include "game/content/ending/EndingBox.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/AdvancedSection.h"
#include "game/paths/GamePath.h"
#include "game/slicing/Sliceable.h"
#include "game/slicing/SliceableBodyReactions.h"
#include "game/slicing/SliceableColor.h"
#include "game/slicing/SliceableDestroy.h"
#include "game/slicing/SliceableGameReactions.h"
#include "game/slicing/SliceableParticles.h"
#include "game/slicing/SliceableSound.h"
#include "game/slicing/SliceableStuck.h"
#include "game/slicing/SlicingKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace endingtest {

using engine::Color;
using engine::GameObject;
using engine::Plane;
using engine::Vector3;

/// A scene with a strip of bare sections (the head carries a free-floating body) and helpers to
/// build the tower's pieces the way level data does.
class EndingTest : public testsupport::GameSceneTest {
protected:
    /// A strip of `sections` sections made the main strip; its object stands at the head's place.
    Paper* MakeStrip(int sections, const Vector3& at = Vector3::zero) {
        paper = GameObject::Create("Paper")->AddComponent<Paper>();
        paper->transform()->position(at);
        for (int i = 0; i < sections; ++i) {
            GameObject* go = GameObject::Create("Section" + std::to_string(i));
            auto* section = go->AddComponent<PaperSection>();
            if (i == 0) {
                auto* rb = go->AddComponent<engine::Rigidbody>();
                rb->useGravity(false);
                section->rb = rb;
                paper->head = section;
            }
            paper->paperSections.emplace_back(section);
        }
        Paper::main = paper;
        return paper;
    }

    /// Puts the strip's head at this z (x and y 0): streaming measures from it.
    void HeadAt(float z) {
        paper->head->transform()->position({0, 0, z});
        if (engine::Rigidbody* rb = paper->head->rb.get()) rb->position({0, 0, z});
    }

    /// A box block as the tower's section carries it: a sliceable cube with its reactions (no
    /// stick by default, pieces gone after a second), an EndingBox and a face label in front.
    static EndingBox* MakeBlock(GameObject* parent, const std::string& name = "Block") {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->localPosition({0, 0, 2});
        go->AddComponent<engine::MeshFilter>()->sharedMesh(
            std::make_shared<engine::Mesh>(engine::MeshPrimitives::Cube()));
        go->AddComponent<engine::MeshRenderer>()->sharedMaterial(std::make_shared<engine::Material>());
        go->AddComponent<engine::BoxCollider>();
        auto* sliceable = go->AddComponent<Sliceable>();
        sliceable->defaultSliceMaterial =
            engine::Asset<engine::Material>(std::string(), std::make_shared<engine::Material>());
        go->AddComponent<SliceableColor>();
        auto* particles = go->AddComponent<SliceableParticles>();
        particles->colorsToUse = ColorsToUse::THIS_GRADIENT;
        go->AddComponent<SliceableSound>();
        go->AddComponent<SliceableAddSection>()->count = 1;
        go->AddComponent<SliceableStuck>()->stuckDuration = 0.0f;
        go->AddComponent<SliceableKinematic>();
        go->AddComponent<SliceableDestroy>();
        auto* box = go->AddComponent<EndingBox>();
        GameObject* face = GameObject::Create("Face");
        face->transform()->SetParent(go->transform(), false);
        face->transform()->localPosition({0, 0, -0.51f});
        box->blockText = face->AddComponent<engine::TextLabel>();
        return box;
    }

    /// An inactive box section template, `length` long, holding one block.
    static GameObject* MakeBoxTemplate(float length = 4.0f) {
        GameObject* root = testsupport::MakeStraightTemplate<AdvancedSection>("Box", length);
        MakeBlock(root);
        return root;
    }

    /// The main path on a new object at the origin, awake and started with the next frame.
    static GamePath* MakePath() { return GameObject::Create("Path")->AddComponent<GamePath>(); }

    /// An inactive end section template of length 10 with a tower on a child object; the tower
    /// is configured on the built copy (object templates do not survive the copy).
    static GameObject* MakeEndTemplate(Ending*& ending) {
        GameObject* root = testsupport::MakeStraightTemplate<AdvancedSection>("End", 10.0f);
        GameObject* holder = GameObject::Create("Ending");
        holder->transform()->SetParent(root->transform(), false);
        ending = holder->AddComponent<Ending>();
        return root;
    }

    /// White at 0 to blue at 1.
    static engine::Gradient WhiteToBlue() {
        return engine::Gradient({{Color(1, 1, 1, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}}, {{1.0f, 0.0f}});
    }

    /// Cuts `s` through its centre with a plane across z; the result is read in the callback,
    /// while the cut object is still alive.
    SliceResult CutThrough(Sliceable* s) {
        SliceResult got;
        s->Slice(Plane(Vector3::up, s->transform()->position()), 0, [&](const SliceResult& r) { got = r; });
        Step(1);
        return got;
    }

    Paper* paper = nullptr;
};

}  // namespace endingtest
