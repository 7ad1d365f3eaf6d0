// Deadly water: who sets it off and in which menus, and what it ends the run with.

#include "ObstacleTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "game/content/obstacles/DeadlyWater.h"

namespace obstacletest {
namespace {

class DeadlyWaterTest : public ObstacleTest {
protected:
    // The box is a trigger, so a strip passes into the water and is reported instead of being
    // stopped on its surface.
    static DeadlyWater* MakeWater(const Vector3& position, const Vector3& size) {
        GameObject* go = GameObject::Create("Water");
        go->transform()->position(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger(true);
        box->size(size);
        return go->AddComponent<DeadlyWater>();
    }
};

TEST_F(DeadlyWaterTest, TheHeadEndsTheRunByTheMenuItFallsInAndNothingElseSetsItOff) {
    struct Case {
        MenuType menu;
        bool head;
        Menu expected;
    };
    // Falling in loses during the game but wins once the bonus or ending stage is reached. In the
    // start, shop and won menus even the head changes nothing.
    const Case cases[] = {
        {MenuType::START, true, Menu::Start},    {MenuType::GAME, false, Menu::Game},
        {MenuType::GAME, true, Menu::GameOver},  {MenuType::GAME_BONUS, true, Menu::GameWon},
        {MenuType::ENDING, true, Menu::GameWon}, {MenuType::ENDING, false, Menu::Ending},
        {MenuType::SHOP, true, Menu::Shop},      {MenuType::GAME_WON, true, Menu::GameWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("menu {} head {}", static_cast<int>(c.menu), c.head));
        const Managers managers = MakeManagers();
        MenuManager* menus = MakeMenu(c.menu);
        Paper* paper = MakePaper(10);
        Step();
        // Gives the camera something to follow, so that losing it can be told apart from having
        // had no target.
        managers.camera->Track(paper->head->transform());
        DeadlyWater* water = MakeWater({0, -5, 0}, {10, 1, 10});
        const size_t heavyBefore = Vibrations(haptics::HapticKind::HeavyImpact);
        const Menu before = menus->currentMenu();

        PaperSection& section = c.head ? *paper->head : *paper->paperSections[6];
        // Called directly, so the case depends on the section passed in and not on the strip
        // really falling into the water.
        water->OnTriggerEnter(section.boxCollider.get());

        EXPECT_EQ(menus->currentMenu(), c.expected);
        // Feedback goes with a change of menu. GAME_WON is expected to stay GameWon, so it counts
        // as not ended and must not vibrate again.
        const bool ended = c.expected != before;
        EXPECT_EQ(Vibrations(haptics::HapticKind::HeavyImpact), heavyBefore + (ended ? 1u : 0u));
        ASSERT_EQ(managers.camera->targets.size(), 1u);
        EXPECT_EQ(managers.camera->targets[0].get() == nullptr, ended) << "the camera stops following";
        if (ended) {
            EXPECT_FLOAT_EQ(managers.camera->amplitudeVibrations, 0.3f);
        }

        // Copied first, because destroying objects can change the engine's list while it is
        // walked. The step after the loop lets the destruction take effect before the next case.
        const std::vector<GameObject*> roots(engine.roots().begin(), engine.roots().end());
        for (GameObject* go : roots)
            engine::Object::Destroy(go);
        Step();
        Sdk().CompleteAllPending();
    }
}

TEST_F(DeadlyWaterTest, AStripFallingInLosesTheLevelWithoutTheManagersOfFeedback) {
    engine::Physics::gravity = {0, -9.81f, 0};
    MenuManager* menus = MakeMenu(MenuType::GAME);
    Paper* paper = MakePaper(10);
    MakeWater(paper->head->transform()->position() + Vector3(0, -3, 0), {20, 1, 20});
    // A fall of about 3 units takes some 0.8 s, or 40 steps of 0.02 s, so 100 steps leave ample
    // room and still end the loop if nothing happens.
    for (int i = 0; i < 100 && menus->currentMenu() == Menu::Game; ++i)
        Step();
    EXPECT_EQ(menus->currentMenu(), Menu::GameOver);
}

}  // namespace
}  // namespace obstacletest
