// The components test level (--scene sandbox --level components) flown headless from the start to
// the tower, steered as a player steers: the mouse button is pressed and released through the
// input, and nothing of the game is written. The finger keeps the head at a height chosen from
// what lies ahead: the better of the two gates, low over the floor saw (so that it cuts the strip
// behind the head) and the spikes, high in the tower; elsewhere at the height of the pickups.
// The flight is flown for a few seeds of the global generator (the gates' draws, the pieces'
// scatter) and two heights over the saw, and twice with one seed to show that a seeded run repeats.

#include "support/engine/TestScene.h"
#include "support/game/SandboxScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/content/ending/Ending.h"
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
#include "game/paper/strip/PaperSection.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/sandbox/SandboxLauncher.h"
#include "game/slicing/Sliceable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kCruise = 3.5f;      // the pickups' height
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
    /// `overSaw`: the head's height over the floor saw, whose teeth reach the strip behind it.
    explicit Finger(float overSaw) : overSaw_(overSaw) {}

    void Update() {
        engine::Rigidbody* head = Head();
        if (!head) return;
        const float wanted = WantedHeight(head->position().z + kLookAhead);
        const bool hold = head->position().y + 0.35f * head->velocity().y < wanted;
        if (hold != holding_) engine::InputState::FeedMouseButton(0, hold);
        holding_ = hold;
    }

private:
    float WantedHeight(float z) const {
        float local = 0.0f;
        const Section* ahead = SectionAt(z, local);
        if (!ahead) return kCruise;
        const std::string& name = ahead->gameObject()->name();
        if (name == "SECTION_ObstacleBlades" && local < 5.0f) return overSaw_;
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
    float overSaw_;
    bool holding_ = false;
};

/// One flight's seed of the global generator and height over the saw.
struct FlightCase {
    int seed;
    float overSaw;
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << "seed " << c.seed << " over the saw at " << c.overSaw;
}

/// The components level built headless as the program builds it, with `seed` for the global
/// generator.
class LevelRun {
public:
    explicit LevelRun(int seed) {
        engine::LaunchOptions options;
        options.headless = true;
        options.scene = "sandbox";
        options.level = "components";
        engine::Application::Configure(options);
        std::string error;
        EXPECT_EQ(StartSceneIndex(error), engine::SceneManager::GetBuildIndexByName("sandbox")) << error;
        EXPECT_TRUE(CheckStartLevel(error)) << error;
        engine::Random::InitState(seed);
        engine::LogCapture log;
        SetupFirstScene(scene.engine());
        EXPECT_EQ(log.Count("ASSETS:"), 0) << log.Text();
    }
    void Tick() { scene.Tick(1, testsupport::SandboxScene::kFrame); }

    testsupport::TestScene scene{{.input = true}};
};

/// The bits of a float, for a hash that tells two runs apart at the last bit.
uint32_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// The events of one flight from the start to a second after the win (or the time limit), in the
/// order they happened, each with its frame; and a hash of the strip's final pose.
std::vector<std::string> FlightEvents(const FlightCase& c, uint64_t& stripHash) {
    LevelRun run(c.seed);
    std::vector<std::string> events;
    SandboxLauncher* launcher = engine::FindObjectOfType<SandboxLauncher>();
    MenuManager* menu = MenuManager::instance.get();
    if (!launcher || !menu) return events;
    launcher->autopilotHigh = 0.0f;
    int frame = 0;
    menu->onMenuChange.Add(menu, [&](Menu current, Menu) {
        events.push_back(engine::Fmt("{} menu {}", frame, static_cast<int>(current)));
    });
    std::set<int64_t> boxesWatched;
    Finger finger(c.overSaw);
    int wonFrames = 0;
    for (; frame < 60 * 240 && wonFrames < 60; ++frame) {
        finger.Update();
        run.Tick();
        for (EndingBox* box : engine::FindObjectsOfType<EndingBox>()) {
            Sliceable* s = box->sliceable.get();
            if (!s || !box->ending() || !boxesWatched.insert(box->GetInstanceID()).second) continue;
            s->onSliced.Add(s, [&events, &frame, value = box->value()](const SliceResult& r) {
                if (r.sliced)
                    events.push_back(engine::Fmt("{} box {} sections {}", frame, value, Sections()));
            });
        }
        if (menu->currentMenu() == Menu::GameWon) ++wonFrames;
    }
    stripHash = 1469598103934665603ull;
    if (Paper::main)
        for (const auto& section : Paper::main->paperSections)
            if (section)
                for (float f : {section->transform()->position().x, section->transform()->position().y,
                                section->transform()->position().z})
                    stripHash = (stripHash ^ Bits(f)) * 1099511628211ull;
    return events;
}

class ComponentsLevelTest : public ::testing::TestWithParam<FlightCase> {};

TEST_P(ComponentsLevelTest, AScriptedFlightPassesEveryPieceAndWinsAtTheTower) {
    LevelRun run(GetParam().seed);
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
    std::set<int64_t> gatesWatched;
    std::vector<int> bladeCuts;  // sections lost in the frame a blade stopped
    std::set<int64_t> bladesStopped;
    std::vector<int> pickupGains;
    std::vector<std::pair<engine::Ref<Collectable>, float>> pickupsAhead;  // with their z
    std::set<int64_t> boxesWatched;
    std::set<int64_t> towers;
    std::vector<float> cutTimes;  // game time of each box cut
    std::vector<std::pair<float, float>>
        towerSpeeds;              // (game time, the head's forward speed) once a box is cut
    std::vector<float> boxesCut;  // the values of the tower's boxes cut, in order (0: no value)
    std::vector<float> multipliers;

    Finger finger(GetParam().overSaw);
    int wonFrames = 0;
    int before = Sections();
    for (int frame = 0; frame < 60 * 240 && wonFrames < 60; ++frame) {
        finger.Update();
        // A pickup is gone at the end of the frame that collected it: look at them before the frame.
        pickupsAhead.clear();
        for (Collectable* c : engine::FindObjectsOfType<Collectable>())
            if (!c->collected) pickupsAhead.emplace_back(c, c->transform()->position().z);
        run.Tick();
        const int now = Sections();
        for (Gate* g : engine::FindObjectsOfType<Gate>()) {
            if (g->collected && gatesWatched.insert(g->GetInstanceID()).second)
                gatesTaken.push_back({g->gateType, g->value, now - before});
        }
        for (ObstacleBlade* b : engine::FindObjectsOfType<ObstacleBlade>())
            if (b->isStopped && bladesStopped.insert(b->GetInstanceID()).second)
                bladeCuts.push_back(before - now);
        // (Sections far behind the head are taken away with their pickups: not a pickup taken.)
        const float headZ = Head() ? Head()->position().z : 0.0f;
        for (const auto& [c, z] : pickupsAhead)
            if ((!c || c->collected) && std::abs(z - headZ) < 5.0f) pickupGains.push_back(now - before);
        for (EndingBox* box : engine::FindObjectsOfType<EndingBox>()) {
            Sliceable* s = box->sliceable.get();
            if (!s || !boxesWatched.insert(box->GetInstanceID()).second) continue;
            // Pieces of a cut box carry a copy of it that belongs to no tower.
            if (!box->ending()) continue;
            s->onSliced.Add(s,
                            [&boxesCut, &cutTimes, ref = engine::Ref<EndingBox>(box)](const SliceResult& r) {
                                if (!r.sliced || !ref) return;
                                boxesCut.push_back(ref->value());
                                cutTimes.push_back(engine::Time::time);
                            });
        }
        for (Ending* e : engine::FindObjectsOfType<Ending>())
            towers.insert(e->GetInstanceID());
        if (!cutTimes.empty() && menu->currentMenu() == Menu::Ending)
            if (engine::Rigidbody* head = Head())
                towerSpeeds.emplace_back(engine::Time::time, head->velocity().z);
        // (The box the strip sticks in with its last section is cut after the win: its value counts.)
        if (const EndingMultiplicatorManager* m = EndingMultiplicatorManager::instance.get())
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
    EXPECT_EQ(towers.size(), 1u) << "the end section was laid again: a second tower";
    // The blade goes through box after box at flying speed: no box, and no half of one, holds the
    // head back (a box every 4.5 units).
    float slowestInTower = 1e9f;
    for (const auto& [time, speed] : towerSpeeds)
        if (time <= cutTimes.back()) slowestInTower = std::min(slowestInTower, speed);
    EXPECT_GT(slowestInTower, 4.0f);
    for (size_t i = 1; i < cutTimes.size(); ++i)
        EXPECT_LT(cutTimes[i] - cutTimes[i - 1], 1.0f) << "box " << i + 1;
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
    std::printf("; tower: %zu boxes in %.2f s, slowest %.2f\n", cutTimes.size(),
                cutTimes.empty() ? 0.0f : cutTimes.back() - cutTimes.front(), slowestInTower);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ComponentsLevelTest,
                         ::testing::Values(FlightCase{17, 2.2f}, FlightCase{11, 2.2f}, FlightCase{1, 2.0f},
                                           FlightCase{13, 2.0f}));

TEST(ComponentsLevelRepeatTest, OneSeedFliesTheSameFlightTwice) {
    uint64_t firstHash = 0, secondHash = 0;
    const std::vector<std::string> first = FlightEvents({9, 2.0f}, firstHash);
    const std::vector<std::string> second = FlightEvents({9, 2.0f}, secondHash);
    ASSERT_GT(first.size(), 5u) << "the flight went nowhere";
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstHash, secondHash) << "the strip ended elsewhere";
}

}  // namespace
