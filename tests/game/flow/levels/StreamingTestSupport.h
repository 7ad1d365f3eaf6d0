#pragma once

#include "support/game/GameSceneTest.h"
#include "support/game/SectionTemplates.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraController.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/AdvancedPath.h"
#include "game/paths/AdvancedSection.h"
#include "game/paths/BackgroundPath.h"
#include "game/paths/EndTag.h"
#include "game/paths/GamePath.h"
#include "game/paths/StartTag.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <climits>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace streamingtest {

using engine::Quaternion;
using engine::Vector3;

/// A streaming path whose sections come from a numbered source: the section numbered n is built
/// by `source(n)`, and numbers outside minNumber..maxNumber give none.
class NumberedPath : public AdvancedPath {
public:
    std::function<SectionObject(int)> source;
    int minNumber = INT_MIN;
    int maxNumber = INT_MAX;

    SectionObject GetNextSection() override { return Pick(sectionNumber()); }
    SectionObject GetPrevSection() override {
        return Pick(sectionNumber() - static_cast<int>(path.size()) - 1);
    }

private:
    SectionObject Pick(int n) const {
        if (n < minNumber || n > maxNumber || !source) return {};
        return source(n);
    }
};

/// A running engine (with its tween manager and publisher SDK) and a strip whose head is the strip
/// object itself (it has no sections); Tick() runs frames of a quarter second (exact in binary, so
/// sums stay exact).
class StreamingTest : public testsupport::GameSceneTest {
protected:
    StreamingTest() : GameSceneTest({}, 0.25f) {}

    void SetUp() override { paper = engine::GameObject::Create("Paper")->AddComponent<Paper>(); }

    /// Long enough for every add and remove animation to end and removed sections to be freed.
    void Settle() { Tick(8); }

    /// Puts the strip's head at this z (x and y 0).
    void HeadAt(float z) { paper->transform()->position(Vector3(0, 0, z)); }

    /// An inactive section template: an AdvancedSection root entered at its origin, leaving
    /// `length` further along its own z, turned by `endEuler` (degrees) at its end.
    static engine::GameObject* MakeTemplate(const std::string& name, float length,
                                            const Vector3& endEuler = Vector3::zero) {
        return testsupport::MakeStraightTemplate<AdvancedSection>(name, length, endEuler);
    }

    /// A path component of type T on a new object at the origin, configured before it wakes.
    template <typename T, typename F>
    requires std::invocable<F&, T&> T* MakePath(F&& setup, const std::string& name = "Path") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* path = go->template AddComponent<T>();
        setup(*path);
        go->SetActive(true);
        return path;
    }
    template <typename T>
    T* MakePath(const std::string& name = "Path") {
        return MakePath<T>([](T&) {}, name);
    }

    /// A menu manager (no delay records), awake; it starts with the next frame.
    static MenuManager* MakeMenuManager() {
        return engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    }

    /// Appends straight sections of these lengths with the path's defaults and returns them.
    static std::vector<Section*> Lay(AdvancedPath* path, const std::vector<float>& lengths) {
        std::vector<Section*> out;
        for (size_t i = 0; i < lengths.size(); ++i)
            out.push_back(path->Add(MakeTemplate(engine::Fmt("S{}", i), lengths[i])));
        return out;
    }

    /// The number at the end of a built section's name ("SECTION_S-3" → -3).
    static int NumberOf(const Section* section) {
        const std::string& n = section->name();
        return std::stoi(n.substr(n.find('S', 8) + 1));
    }

    Paper* paper = nullptr;
};

}  // namespace streamingtest
