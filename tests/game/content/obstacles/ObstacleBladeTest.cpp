// The obstacle blade: which contacts cut, where the strip is cut, the feedback of a cut, and the
// blade's single cut, by hand-made contacts and by a blade really moved into a strip.

#include "ObstacleTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/obstacles/ObstacleBlade.h"

#include <cmath>

namespace obstacletest {
namespace {

/// Counts the collisions its object receives.
class CollisionProbe : public engine::GameBehaviour {
    PC_COMPONENT(CollisionProbe)
public:
    int hits = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++hits; }
};

class ObstacleBladeTest : public ObstacleTest {
protected:
    /// A blade at `position` whose edge collider is a box on the same object; its up axis is
    /// world +y unless `flipped`.
    ObstacleBlade* MakeBlade(const Vector3& position, bool flipped = false) {
        GameObject* go = GameObject::Create("Blade");
        go->transform()->position(position);
        if (flipped) go->transform()->eulerAngles({0, 0, 180});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size({1.0f, 0.05f, 0.04f});
        auto* blade = go->AddComponent<ObstacleBlade>();
        blade->bladeColliders.emplace_back(box);
        return blade;
    }

    /// A contact of `blade`'s edge with `section` at the section's local z, the normal pointing
    /// from the section into the blade along `normal`.
    static engine::ContactPoint Contact(ObstacleBlade& blade, PaperSection& section, float localZ,
                                        const Vector3& normal) {
        engine::ContactPoint c;
        c.thisCollider = blade.bladeColliders.front().get();
        c.otherCollider = section.boxCollider.get();
        c.point = section.transform()->TransformPoint({0, 0, localZ});
        c.normal = normal;
        return c;
    }
};

TEST_F(ObstacleBladeTest, CutsTheSectionItTouchesWhereItTouchesItKeepingTheFront) {
    struct Case {
        int index;
        float localZ;
    };
    for (const Case c : {Case{3, 0.02f}, Case{3, -0.03f}, Case{6, 0.0f}, Case{1, 0.049f}}) {
        SCOPED_TRACE(engine::Fmt("section {} at local z {}", c.index, c.localZ));
        Paper* paper = MakePaper(10);
        Step();
        PaperSection* head = paper->head.get();
        engine::Ref<PaperSection> tail = paper->paperSections.back();
        ObstacleBlade* blade = MakeBlade({0, 1, 0});
        PaperSection& section = *paper->paperSections[static_cast<size_t>(c.index)];

        ASSERT_TRUE(blade->Hit(Contact(*blade, section, c.localZ, Vector3::down)));

        const float cut = 0.05f - c.localZ;
        ASSERT_EQ(paper->paperSections.size(), static_cast<size_t>(c.index + 1));
        EXPECT_EQ(paper->paperSections.front().get(), head) << "the head's piece is kept";
        EXPECT_NEAR(paper->paperSections.back()->lenght(), cut, 1e-5f);
        EXPECT_NEAR(paper->GetRealLenght(), 0.1f * static_cast<float>(c.index) + cut, 1e-4f);
        EXPECT_TRUE(blade->isStopped);
        ASSERT_TRUE(tail) << "the dropped piece falls for a while";

        engine::Object::Destroy(paper->gameObject());
        engine::Object::Destroy(blade->gameObject());
        Step();
    }
}

TEST_F(ObstacleBladeTest, TheCutOffPieceIsDestroyedFiveSecondsLater) {
    Paper* paper = MakePaper(10);
    Step();
    engine::Ref<PaperSection> tail = paper->paperSections.back();
    ObstacleBlade* blade = MakeBlade({0, 1, 0});
    ASSERT_TRUE(blade->Hit(Contact(*blade, *paper->paperSections[4], 0.0f, Vector3::down)));
    Step(245);  // 4.9 s
    EXPECT_TRUE(tail);
    Step(10);
    EXPECT_FALSE(tail);
    EXPECT_EQ(paper->paperSections.size(), 5u);
}

TEST_F(ObstacleBladeTest, AHitOnTheBackIsHarmlessAndTheNextOneOnTheEdgeCutsOnceWithItsFeedback) {
    const Managers managers = MakeManagers();
    Paper* paper = MakePaper(10);
    Step();
    ObstacleBlade* blade = MakeBlade({0.2f, 1, -0.4f});
    PaperSection& section = *paper->paperSections[4];
    const size_t mediumBefore = Vibrations(haptics::HapticKind::MediumImpact);

    // The normal from the strip into the blade runs along the blade's up: the strip is behind it.
    EXPECT_FALSE(blade->Hit(Contact(*blade, section, 0.0f, Vector3::up)));
    EXPECT_FALSE(blade->isStopped);
    EXPECT_EQ(paper->paperSections.size(), 10u);
    EXPECT_EQ(managers.score->score(), 100);
    EXPECT_TRUE(FloatingTexts().empty());
    EXPECT_EQ(Vibrations(haptics::HapticKind::MediumImpact), mediumBefore);
    EXPECT_EQ(managers.camera->timerVibrations, 0.0f);

    // Slanted, but still from the edge side.
    ASSERT_TRUE(blade->Hit(Contact(*blade, section, 0.0f, Vector3(0, -0.5f, 0.8f).normalized())));
    EXPECT_TRUE(blade->isStopped);
    EXPECT_EQ(paper->paperSections.size(), 5u);
    EXPECT_EQ(managers.score->score(), 90);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"-10"});
    const std::vector<TextLabel*> labels = engine::FindObjectsOfType<TextLabel>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0]->transform()->position().x, 0.2f, 1e-4f) << "at the blade";
    EXPECT_NEAR(labels[0]->transform()->position().z, -0.4f, 1e-4f);
    EXPECT_NEAR(labels[0]->transform()->localScale().x, 0.4f, 1e-5f);
    const engine::Color color = labels[0]->color();
    EXPECT_EQ((std::vector<float>{color.r, color.g, color.b}), (std::vector<float>{1, 0, 0})) << "red";
    EXPECT_EQ(Vibrations(haptics::HapticKind::MediumImpact), mediumBefore + 1);
    EXPECT_FLOAT_EQ(managers.camera->amplitudeVibrations, 0.2f);
    EXPECT_FLOAT_EQ(managers.camera->frequenceVibrations, 60.0f);

    // A stopped blade cuts nothing more.
    EXPECT_FALSE(blade->Hit(Contact(*blade, *paper->paperSections[2], 0.0f, Vector3::down)));
    EXPECT_EQ(paper->paperSections.size(), 5u);
    EXPECT_EQ(managers.score->score(), 90);
}

TEST_F(ObstacleBladeTest, OnlyItsEdgeCollidersCutAndOnlyStripSections) {
    Paper* paper = MakePaper(10);
    Step();
    ObstacleBlade* blade = MakeBlade({0, 1, 0});
    PaperSection& section = *paper->paperSections[5];

    auto* frame = blade->gameObject()->AddComponent<engine::BoxCollider>();
    engine::ContactPoint onFrame = Contact(*blade, section, 0.0f, Vector3::down);
    onFrame.thisCollider = frame;
    EXPECT_FALSE(blade->Hit(onFrame));

    GameObject* rock = GameObject::Create("Rock");
    engine::ContactPoint onRock = Contact(*blade, section, 0.0f, Vector3::down);
    onRock.otherCollider = rock->AddComponent<engine::BoxCollider>();
    EXPECT_FALSE(blade->Hit(onRock));

    // The front end of the head: the cut would leave nothing in front, the strip refuses it and the
    // blade stays armed.
    EXPECT_FALSE(blade->Hit(Contact(*blade, *paper->head, 0.05f, Vector3::down)));

    EXPECT_FALSE(blade->isStopped);
    EXPECT_EQ(paper->paperSections.size(), 10u);
}

TEST_F(ObstacleBladeTest, ABladeMovedIntoTheStripFromBehindThenEdgeFirstCutsOnlyTheSecondTime) {
    Paper* paper = MakePaper(10);
    Step();
    const Vector3 above = paper->paperSections[5]->transform()->position() + Vector3(0, 0.4f, 0);
    ObstacleBlade* blade = MakeBlade(above);
    auto* body = blade->gameObject()->AddComponent<engine::Rigidbody>();
    body->isKinematic(true);
    auto* probe = blade->gameObject()->AddComponent<CollisionProbe>();
    Step();

    // Down onto the strip with the edge pointing up: the strip meets the blade's back.
    auto lower = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            body->MovePosition(body->position() + Vector3(0, -0.025f, 0));
            Step();
        }
    };
    lower(24);
    ASSERT_GE(probe->hits, 1) << "the blade reached the strip";
    EXPECT_FALSE(blade->isStopped);
    EXPECT_EQ(paper->paperSections.size(), 10u);

    // Away again, the strip held still, and down once more with the edge first.
    body->position(above);
    blade->transform()->position(above);
    blade->transform()->eulerAngles({0, 0, 180});
    for (const auto& s : paper->paperSections) {
        s->rb->velocity(Vector3::zero);
        s->rb->angularVelocity(Vector3::zero);
    }
    Step(5);
    const int hitsBefore = probe->hits;
    lower(24);
    ASSERT_GT(probe->hits, hitsBefore);
    EXPECT_TRUE(blade->isStopped);
    ASSERT_LT(paper->paperSections.size(), 10u);
    const PaperSection& last = *paper->paperSections.back();
    EXPECT_LT(std::fabs(last.transform()->position().z - above.z), 0.1f) << "cut under the blade";
}

}  // namespace
}  // namespace obstacletest
