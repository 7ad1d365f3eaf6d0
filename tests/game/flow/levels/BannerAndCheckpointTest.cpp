/*
 * Checks what a level banner shows and how often a checkpoint calls its hook. The banner test
 * walks a table, building a manager and a banner for each row, ticking once and reading text and
 * material. The checkpoint tests share a fixture that wires a trigger zone to a counter, then
 * place bodies by hand and step the physics. The hook names the counter's method by text, so that
 * text must match the registered one.
 */
#include "LevelsTestSupport.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/levels/Checkpoint.h"
#include "game/flow/levels/LevelBanner.h"
#include "game/paper/strip/PaperSection.h"

namespace levelstest {

/// Counts the calls of a checkpoint's hook.
class CheckpointCounter : public engine::GameBehaviour {
public:
    int count = 0;
    void Passed() { ++count; }
};

PC_REGISTER_METHOD(CheckpointCounter, "Passed", &CheckpointCounter::Passed)

namespace {

class LevelBannerTest : public LevelsTest {};

TEST_F(LevelBannerTest, TheBannerNamesTheLevel) {
    struct Row {
        engine::DeviceProfile platform;
        int levelNumber;
        bool withManager;
        const char* bonusText;  // none keeps the default
        const char* text;
        bool bonusLook;
    };
    // With interval 5, levels 5 and 10 are bonus levels on iOS. The same level 5 reads as plain
    // "Level 5" on the desktop or when there is no manager to ask.
    const Row rows[] = {
        {engine::DeviceProfile::iOS, 0, true, nullptr, "Tutorial", false},
        {engine::DeviceProfile::iOS, 3, true, nullptr, "Level 3", false},
        {engine::DeviceProfile::iOS, 5, true, nullptr, "BONUS", true},
        {engine::DeviceProfile::iOS, 10, true, "Bonus!", "Bonus!", true},
        {engine::DeviceProfile::Desktop, 5, true, nullptr, "Level 5", false},
        {engine::DeviceProfile::iOS, 5, false, nullptr, "Level 5", false},
        {engine::DeviceProfile::iOS, 123, true, nullptr, "Level 123", false},
    };
    auto plain =
        engine::Asset<engine::Material>("materials/banner.json", std::make_shared<engine::Material>());
    auto gold = engine::Asset<engine::Material>("materials/bonus.json", std::make_shared<engine::Material>());
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("level {} {}", row.levelNumber, row.withManager ? "" : "without manager"));
        UsePlatform(row.platform);
        StoreLevelNumber(row.levelNumber);
        LevelManager* manager =
            row.withManager ? MakeManager([](LevelManager& m) { m.interval = 5; }) : nullptr;

        engine::GameObject* go = engine::GameObject::Create("Banner");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterial(plain);
        // The fields are filled in after AddComponent, so the test relies on the banner choosing
        // its text and material no earlier than the Tick below.
        auto* banner = go->AddComponent<LevelBanner>();
        banner->meshRenderer = renderer;
        if (row.bonusText) banner->bonusText = row.bonusText;
        banner->bonusMaterial = gold;
        Tick();
        EXPECT_EQ(banner->bannerText, row.text);
        EXPECT_EQ(renderer->sharedMaterial(), row.bonusLook ? gold : plain);

        // The tick lets the destruction take effect before the next row; a manager left over would
        // spoil the row that wants none.
        engine::Object::Destroy(go);
        if (manager) engine::Object::Destroy(manager->gameObject());
        Tick();
    }
}

/// A physics scene with a checkpoint zone at the origin whose hook counts passes.
class CheckpointTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        // Step passes this same value to engine.Tick, so one frame lasts one fixed step.
        engine::Time::fixedDeltaTime = 0.02f;
        engine::GameObject* counterObject = engine::GameObject::Create("Counter");
        counter = counterObject->AddComponent<CheckpointCounter>();

        engine::GameObject* zone = engine::GameObject::Create("Checkpoint");
        zone->SetActive(false);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        // The zone reaches only 0.5 to either side along z, so bodies at z -5 or z 10 are clear of
        // it.
        box->size(Vector3(4, 4, 1));
        box->isTrigger(true);
        checkpoint = zone->AddComponent<Checkpoint>();
        checkpoint->onEnter.Add(counterObject, "", "Passed");
        zone->SetActive(true);
    }
    /// A body without gravity at `position`, its box on a child, with a PaperSection on the body
    /// when `paperSection`.
    static engine::Rigidbody* MakeBody(const std::string& name, const Vector3& position, bool paperSection) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->position(position);
        // The collider's own object carries neither the Rigidbody nor the PaperSection, so the
        // checkpoint has to get from the touching box to its body to recognise a section.
        engine::GameObject* child = engine::GameObject::Create(name + "Box");
        child->transform()->SetParent(go->transform(), false);
        child->AddComponent<engine::BoxCollider>()->size(Vector3(0.5f, 0.1f, 0.5f));
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->useGravity(false);
        if (paperSection) go->AddComponent<PaperSection>();
        return rb;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            engine.Tick(engine::Time::fixedDeltaTime);
    }

    CheckpointCounter* counter = nullptr;
    // Not to be used once the checkpoint has fired, because it removes itself then; the test
    // watches that through an engine::Ref.
    Checkpoint* checkpoint = nullptr;
};

TEST_F(CheckpointTest, OnlyAPaperSectionFiresTheHookAndOnlyOnce) {
    engine::Rigidbody* other = MakeBody("Other", Vector3(0, 0, 0), false);
    Step(3);
    EXPECT_EQ(counter->count, 0) << "a body that is no paper section passes unnoticed";
    EXPECT_FALSE(checkpoint->triggered);
    engine::Object::Destroy(other->gameObject());

    engine::Rigidbody* first = MakeBody("Section1", Vector3(0, 0, -5), true);
    engine::Rigidbody* second = MakeBody("Section2", Vector3(0, 0, -5), true);
    Step(2);
    EXPECT_EQ(counter->count, 0);
    const engine::Ref<Checkpoint> ref(checkpoint);
    first->position(Vector3(0, 0, 0));
    // Both sections enter before the same step, so the second entry must not count even though it
    // arrives together with the first.
    second->position(Vector3(0.5f, 0, 0));
    Step(2);
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(ref) << "the checkpoint removed itself";

    // Leaving and coming back would be a new entry, which must find no checkpoint any more.
    first->position(Vector3(0, 0, 10));
    Step(2);
    first->position(Vector3(0, 0, 0));
    Step(2);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(CheckpointTest, AnAlreadyTriggeredCheckpointNeverFires) {
    checkpoint->triggered = true;
    MakeBody("Section", Vector3(0, 0, 0), true);
    Step(3);
    EXPECT_EQ(counter->count, 0);
}

}  // namespace
}  // namespace levelstest
