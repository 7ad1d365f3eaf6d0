// The components test level (--scene sandbox --level components) flown headless from the start to
// the tower, steered as a player steers: the mouse button is pressed and released through the
// input, and nothing of the game is written. The finger keeps the head at a height chosen from
// what lies ahead: the better of the two gates, low over the floor saw (so that it cuts the strip
// behind the head) and the spikes, high in the tower; elsewhere at the height of the pickups.

#include "support/game/SandboxScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/content/ending/EndingBox.h"
#include "game/content/ending/EndingKeysManager.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/content/gates/Gate.h"
#include "game/content/obstacles/ObstacleBlade.h"
#include "game/content/pickups/Collectable.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/sandbox/SandboxLauncher.h"
#include "game/slicing/Sliceable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kCruise = 3.5f;      // the pickups' height
constexpr float kOverSaw = 2.2f;     // the floor saw's teeth reach the strip behind the head
constexpr float kOverSpikes = 1.3f;  // among the spikes' tips
constexpr float kInTower = 6.0f;     // the upper part of the boxes
constexpr float kLookAhead = 4.0f;   // world units ahead of the head the finger plans for

engine::Rigidbody* Head() {
    Paper* paper = Paper::main.get();
    return paper && paper->flightController ? paper->flightController->rb() : nullptr;
}

int Sections() {
    return Paper::main ? static_cast<int>(Paper::main->paperSections.size()) : 0;
}

/// The main path's section that holds world z, with z's distance from the section's start.
const Section* SectionAt(float z, float& local) {
    const GamePath* path = GamePath::main.get();
    const Section* found = nullptr;
    float start = -1e9f;
    if (!path) return nullptr;
    for (const auto& element : path->path) {
        if (!element || !element->section || !element->transform) continue;
        const float s = element->transform->position().z;
        if (s <= z && s > start) start = s, found = element->section.get();
    }
    local = z - start;
    return found;
}

/// The player's finger: holds while the head, a third of a second ahead, would be below the
/// height wanted for what lies ahead, and lets go above it.
class Finger {
public:
    void Update() {
        engine::Rigidbody* head = Head();
        if (!head) return;
        const float wanted = WantedHeight(head->position().z + kLookAhead);
        const bool hold = head->position().y + 0.35f * head->velocity().y < wanted;
        if (hold != holding_) engine::InputState::FeedMouseButton(0, hold);
        holding_ = hold;
    }

private:
    static float WantedHeight(float z) {
        float local = 0.0f;
        const Section* ahead = SectionAt(z, local);
        if (!ahead) return kCruise;
        const std::string& name = ahead->gameObject()->name();
        if (name == "SECTION_ObstacleBlades" && local < 5.0f) return kOverSaw;
        if (name == "SECTION_Spikes") return kOverSpikes;
        if (name == "SECTION_EndingBox" || name == "SECTION_End") return kInTower;
        if (name == "SECTION_ComponentsGates") {
            // The gate that leaves the longer strip; its values can be read off its label.
            const Gate* best = nullptr;
            for (const Gate* g : ahead->gameObject()->GetComponentsInChildren<Gate>())
                if (!best || g->SectionChange(Sections()) > best->SectionChange(Sections())) best = g;
            if (best) return best->transform()->position().y;
        }
        return kCruise;
    }
    bool holding_ = false;
};

class ComponentsLevelTest : public testsupport::SandboxScene {
protected:
    void SetUp() override {
        engine::LaunchOptions options;
        options.headless = true;
        options.scene = "sandbox";
        options.level = "components";
        engine::Application::Configure(options);
        std::string error;
        ASSERT_EQ(StartSceneIndex(error), engine::SceneManager::GetBuildIndexByName("sandbox")) << error;
        ASSERT_TRUE(CheckStartLevel(error)) << error;
        // The gates' draws and the pieces' scatter come from the global generator: one seed, one flight.
        engine::Random::InitState(17);
        engine::LogCapture log;
        SetupFirstScene(engine);
        EXPECT_EQ(log.Count("ASSETS:"), 0) << log.Text();
    }
};

TEST_F(ComponentsLevelTest, AScriptedFlightPassesEveryPieceAndWinsAtTheTower) {
    engine::LogCapture log;
    SandboxLauncher* launcher = engine::FindObjectOfType<SandboxLauncher>();
    ASSERT_NE(launcher, nullptr);
    launcher->autopilotHigh = 0.0f;  // the test's finger flies from the start
    MenuManager* menu = MenuManager::instance.get();
    ASSERT_NE(menu, nullptr);
    std::vector<Menu> menus;
    menu->onMenuChange.Add(menu, [&menus](Menu current, Menu) { menus.push_back(current); });

    struct GateSeen {
        GateType type;
        int value;
        int change;
    };
    std::vector<GateSeen> gatesTaken;
    std::set<Gate*> gatesWatched;
    std::vector<int> bladeCuts;  // sections lost in the frame a blade stopped
    std::set<ObstacleBlade*> bladesStopped;
    std::vector<int> pickupGains;
    std::vector<std::pair<engine::Ref<Collectable>, float>> pickupsAhead;  // with their z
    std::set<EndingBox*> boxesWatched;
    std::vector<float> boxesCut;  // the values of the tower's boxes cut, in order (0: no value)
    std::vector<float> multipliers;

    Finger finger;
    int wonFrames = 0;
    int before = Sections();
    for (int frame = 0; frame < 60 * 240 && wonFrames < 60; ++frame) {
        finger.Update();
        // A pickup is gone at the end of the frame that collected it: look at them before the frame.
        pickupsAhead.clear();
        for (Collectable* c : engine::FindObjectsOfType<Collectable>())
            if (!c->collected) pickupsAhead.emplace_back(c, c->transform()->position().z);
        Tick(1);
        const int now = Sections();
        for (Gate* g : engine::FindObjectsOfType<Gate>()) {
            if (g->collected && gatesWatched.insert(g).second)
                gatesTaken.push_back({g->gateType, g->value, now - before});
        }
        for (ObstacleBlade* b : engine::FindObjectsOfType<ObstacleBlade>())
            if (b->isStopped && bladesStopped.insert(b).second) bladeCuts.push_back(before - now);
        // (Sections far behind the head are taken away with their pickups: not a pickup taken.)
        const float headZ = Head() ? Head()->position().z : 0.0f;
        for (const auto& [c, z] : pickupsAhead)
            if ((!c || c->collected) && std::abs(z - headZ) < 5.0f) pickupGains.push_back(now - before);
        for (EndingBox* box : engine::FindObjectsOfType<EndingBox>()) {
            Sliceable* s = box->sliceable.get();
            if (!s || !boxesWatched.insert(box).second) continue;
            // Pieces of a cut box carry a copy of it that belongs to no tower.
            if (!box->ending()) continue;
            s->onSliced.Add(s, [&boxesCut, ref = engine::Ref<EndingBox>(box)](const SliceResult& r) {
                if (r.sliced && ref) boxesCut.push_back(ref->value());
            });
        }
        if (const EndingMultiplicatorManager* m = EndingMultiplicatorManager::instance.get();
            m && menu->currentMenu() != Menu::GameWon)
            if (multipliers.empty() || multipliers.back() != m->multiplicator())
                multipliers.push_back(m->multiplicator());
        if (menu->currentMenu() == Menu::GameWon) ++wonFrames;
        before = now;
    }

    if (engine::Rigidbody* head = Head())
        std::printf("head at z %.2f y %.2f with %d sections\n", head->position().z, head->position().y,
                    Sections());
    // The menus a won level goes through, and no loss on the way.
    auto at = [&menus](Menu m) { return std::find(menus.begin(), menus.end(), m) - menus.begin(); };
    EXPECT_LT(at(Menu::Game), at(Menu::Ending));
    EXPECT_LT(at(Menu::Ending), at(Menu::GameWon));
    EXPECT_LT(at(Menu::GameWon), static_cast<long>(menus.size())) << "the level was not won";
    EXPECT_EQ(at(Menu::GameOver), static_cast<long>(menus.size())) << "the level was lost on the way";

    // One gate of the pair, the better one: x2 on the launcher's 30 sections.
    ASSERT_EQ(gatesTaken.size(), 1u);
    EXPECT_EQ(gatesTaken[0].type, GateType::MULTIPLICATION);
    EXPECT_EQ(gatesTaken[0].value, 2);
    EXPECT_EQ(gatesTaken[0].change, 30);

    // Both pickups lengthen the strip.
    EXPECT_EQ(pickupGains.size(), 2u);
    for (int gain : pickupGains)
        EXPECT_GT(gain, 0);
    ASSERT_NE(EndingKeysManager::instance.get(), nullptr);
    EXPECT_EQ(EndingKeysManager::instance->keyCount(), 1);

    // The floor saw cut the strip where it touched it: a good part fell away, not all of it.
    ASSERT_FALSE(bladeCuts.empty());
    EXPECT_GE(bladeCuts[0], 5);

    // Into the tower: boxes cut one after another, and the furthest valued box cut sets the
    // multiplier the score pays with.
    EXPECT_GE(boxesCut.size(), 5u);
    ASSERT_FALSE(multipliers.empty());
    EXPECT_GT(multipliers.back(), 1.0f) << "no valued box was cut";
    for (float m : multipliers)
        EXPECT_TRUE(m == 1.0f || m == 1.5f || m == 2.0f || m == 3.0f || m == 5.0f) << m;
    EXPECT_TRUE(std::is_sorted(multipliers.begin(), multipliers.end()))
        << "a nearer box overrode a further one:" << ::testing::PrintToString(multipliers);
    ASSERT_TRUE(ScoreManager::endingMultiplicatorHook) << "the score does not read the tower";
    EXPECT_FLOAT_EQ(ScoreManager::endingMultiplicatorHook(), multipliers.back());
    EXPECT_FALSE(log.Contains("[error]")) << log.Text();

    std::printf("gate %+d; pickups", gatesTaken[0].change);
    for (int g : pickupGains)
        std::printf(" %+d", g);
    std::printf("; saw -%d; %zu boxes cut; multiplier x%g; menus", bladeCuts[0], boxesCut.size(),
                multipliers.back());
    for (Menu m : menus)
        std::printf(" %d", static_cast<int>(m));
    std::printf("\n");
}

}  // namespace
