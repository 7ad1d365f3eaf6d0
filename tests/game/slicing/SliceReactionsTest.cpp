/*
 * Cuts cubes in a running scene and checks what the components attached to them do in response:
 * score text, vibration, colour, sound, particles, forces, colliders, destruction, sticking and
 * menu changes. Most tests follow one pattern: build a cube, add the reaction, step a frame so it
 * can start, cut, then advance frames and look at the pieces or managers. Missed cuts are tried as
 * well, because some reactions answer the attempt and others only a successful cut. The cut object
 * is gone after its frame, so the tests read it inside the cut's callback or hold on to what they
 * need beforehand.
 */
#include "KitTestSupport.h"
#include "SoundTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/render/TextLabel.h"
#include "game/common/Menu.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/slicing/Reveal.h"
#include "game/slicing/SliceableBodyReactions.h"
#include "game/slicing/SliceableColor.h"
#include "game/slicing/SliceableDestroy.h"
#include "game/slicing/SliceableDisableCollider.h"
#include "game/slicing/SliceableGameReactions.h"
#include "game/slicing/SliceableHaptics.h"
#include "game/slicing/SliceableParticles.h"
#include "game/slicing/SliceableScore.h"
#include "game/slicing/SliceableSound.h"
#include "game/slicing/SliceableStuck.h"
#include "services/haptics/Vibration.h"

#include <cmath>
#include <functional>
#include <limits>

namespace kittest {
namespace {

class ReactionsTest : public KitTest {
protected:
    /// Cuts `s` through its centre with a horizontal plane and returns the result (after a frame).
    /// Cuts `s` through its centre and returns the result. The cut object is destroyed at the end
    /// of that frame, so whatever a test reads from it afterwards goes in `whileAlive`, which runs
    /// after its reactions and before the destruction.
    SliceResult CutThrough(Sliceable* s, const Vector3& normal = Vector3::up,
                           const std::function<void()>& whileAlive = {}) {
        // The callback writes to this local through a reference, so the frame has to be stepped
        // before the function returns.
        SliceResult got;
        s->Slice(Plane(normal, s->transform()->position()), 0, [&](const SliceResult& r) {
            got = r;
            if (whileAlive) whileAlive();
        });
        Step(1);
        return got;
    }
};

TEST_F(ReactionsTest, TheScoreTextSitsAtTheObjectsXAndZAndTheCutsHeight) {
    Sliceable* cube = MakeCube("Box", {2, 1, 5});
    auto* score = cube->gameObject()->AddComponent<SliceableScore>();
    SliceResult r;
    r.sliced = true;
    r.cutPosition = {2.3f, 1.2f, 4.9f};
    // With no offset set, the text sits 0.5 above the cut: x and z come from the object (2 and 5),
    // y is 1.2 + 0.5 = 1.7. The cut's own x and z, 2.3 and 4.9, are ignored.
    EXPECT_VEC_NEAR(score->TextPosition(r), Vector3(2.0f, 1.7f, 5.0f), 1e-6f);
    // The offset replaces the default lift instead of adding to it: y becomes 1.2 - 1.0 = 0.2.
    score->offset = {0.5f, -1.0f, 2.0f};
    EXPECT_VEC_NEAR(score->TextPosition(r), Vector3(2.5f, 0.2f, 7.0f), 1e-6f);
}

TEST_F(ReactionsTest, ACutShowsItsScoreAsAFloatingTextAndVibrates) {
    auto* texts = GameObject::Create("Texts")->AddComponent<TextManager>();
    texts->TextGameobjectRef = engine::Assets::Load<engine::Prefab>("prefabs/floating_text.json");
    ASSERT_TRUE(texts->TextGameobjectRef);
    auto* haptics = GameObject::Create("Haptics")->AddComponent<HapticManager>();
    haptics->hapticEnable(true);
    Sliceable* cube = MakeCube("Box", {1, 2, 3});
    auto* score = cube->gameObject()->AddComponent<SliceableScore>();
    score->score = 4;
    auto* vibrate = cube->gameObject()->AddComponent<SliceableHaptics>();
    vibrate->hapticType = haptics::HapticKind::MediumImpact;
    // Gives the new components a frame to start before the cube is cut.
    Step(1);
    // The request list keeps growing, so the test compares sizes instead of expecting it to be
    // empty.
    const size_t before = haptics::Vibration::requests().size();
    cube->Slice(MissingPlane(), 0, {});
    Step(1);
    EXPECT_TRUE(engine::FindObjectsOfType<engine::TextLabel>().empty()) << "no text for a missed cut";
    EXPECT_EQ(haptics::Vibration::requests().size(), before);
    // Leaves well over a second between the missed attempt and the real cut on the same object.
    Tick(70);
    ASSERT_TRUE(CutThrough(cube).sliced);
    const std::vector<engine::TextLabel*> labels = engine::FindObjectsOfType<engine::TextLabel>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), "+4");
    // Spawned at (x, cut height + 0.5, z); it has started to float up since.
    const Vector3 at = labels[0]->transform()->position();
    EXPECT_NEAR(at.x, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    // The cut runs through the cube's centre at y = 2, so the text starts at 2.5. The upper bound
    // allows for one frame of floating.
    EXPECT_GE(at.y, 2.5f - 1e-3f);
    EXPECT_LT(at.y, 2.8f);
    ASSERT_EQ(haptics::Vibration::requests().size(), before + 1);
    EXPECT_EQ(haptics::Vibration::requests().back().kind, haptics::HapticKind::MediumImpact);
}

TEST_F(ReactionsTest, RainbowObjectsStepThroughTheHuesInTheOrderTheyAreCut) {
    Sliceable* first = MakeCube("First");
    Sliceable* second = MakeCube("Second", {3, 0, 0});
    for (Sliceable* s : {first, second})
        s->gameObject()->AddComponent<SliceableColor>()->rainbow = true;
    // The private copies of the cap material are made when the components start, so they can't be
    // read before this frame.
    Step(1);
    auto* firstColor = first->GetComponent<SliceableColor>();
    auto* secondColor = second->GetComponent<SliceableColor>();
    ASSERT_TRUE(firstColor->slicedMaterial);
    EXPECT_NE(firstColor->slicedMaterial.get(), capMaterial.get()) << "each object colours its own copy";
    EXPECT_EQ(first->defaultSliceMaterial.get(), firstColor->slicedMaterial.get());

    // Held here because the components that own them disappear with the cut cubes, while the
    // colours are checked afterwards.
    const std::shared_ptr<engine::Material> firstMaterial = firstColor->slicedMaterial;
    const std::shared_ptr<engine::Material> secondMaterial = secondColor->slicedMaterial;
    const SliceResult a = CutThrough(first);
    const SliceResult b = CutThrough(second);
    ASSERT_TRUE(a.sliced && b.sliced);
    // The rainbow starts at red, hue 0. The hue is kept in a static shared by all objects, so this
    // relies on nothing having moved it on before the test.
    EXPECT_EQ(firstMaterial->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(a.positive->GetComponent<engine::MeshRenderer>()->sharedMaterials().back().get(),
              firstMaterial.get())
        << "the caps show the coloured copy";
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(secondMaterial->color(), h, s, v);
    // The second object cut is one step of 10 degrees further on. Order of cutting decides this,
    // not order of creation.
    EXPECT_NEAR(h * 360.0f, 10.0f, 1e-3f);
    EXPECT_NEAR(s, 1.0f, 1e-5f);
    EXPECT_NEAR(v, 1.0f, 1e-5f);
    EXPECT_EQ(capMaterial->color(), engine::Color::white) << "the shared material is left alone";

    // The pieces keep their colour: a second cut does not recolour.
    auto* piece = a.positive->GetComponent<Sliceable>();
    // Pieces are copies of the cut object, so without autoColor switched off they would take a
    // fresh colour on their next cut.
    ASSERT_FALSE(a.positive->GetComponent<SliceableColor>()->autoColor);
    Tick(70);
    const SliceResult again = CutThrough(piece, Vector3::right);
    ASSERT_TRUE(again.sliced);
    // The cut piece is gone now; its own pieces carry the material on.
    auto* pieceOfPiece = again.positive->GetComponent<Sliceable>();
    ASSERT_TRUE(pieceOfPiece);
    EXPECT_EQ(engine::Color(1, 0, 0, 1), pieceOfPiece->defaultSliceMaterial->color());
    // The static holds the next colour to hand out. Two cuts took 0 and 10 degrees; had the
    // piece's cut taken one too, this would read 30.
    engine::Color::RGBToHSV(SliceableColor::rainbowColor, h, s, v);
    EXPECT_NEAR(h * 360.0f, 20.0f, 1e-3f) << "only two rainbow colours were taken";
}

TEST_F(ReactionsTest, AColourSetBeforehandIsKeptOnTheFirstCut) {
    Sliceable* cube = MakeCube("Box");
    auto* color = cube->gameObject()->AddComponent<SliceableColor>();
    // Random colouring would normally choose a colour at the cut. SetColor must take precedence
    // over it.
    color->random = true;
    Step(1);
    color->SetColor(engine::Color(0, 0.5f, 1, 1));
    const std::shared_ptr<engine::Material> material = color->slicedMaterial;
    ASSERT_TRUE(CutThrough(cube).sliced);
    EXPECT_EQ(material->color(), engine::Color(0, 0.5f, 1, 1));
}

struct PitchCase {
    float dt;  // seconds after the previous cut
    float pitch;
};

TEST_F(ReactionsTest, RisingSoundsClimbPerQuickCutAndFallBackAfterAPause) {
    auto* sound = GameObject::Create("Sound")->AddComponent<SliceableSound>();
    sound->rise = true;
    // Follows one run of cuts. The first plays at 1.0 and each cut 0.2 s later climbs by 0.05, up
    // to 1.15. A cut only 0.005 s after the last keeps the pitch, so pieces cut together sound
    // alike. A pause of 1 s drops it back to 1.0, while 0.4 s still counts as quick and gives
    // 1.05.
    const PitchCase cases[] = {{0.0f, 1.0f},    {0.2f, 1.05f}, {0.2f, 1.1f}, {0.2f, 1.15f},
                               {0.005f, 1.15f}, {1.0f, 1.0f},  {0.4f, 1.05f}};
    // Time is passed in by hand, so the climb can be checked without running frames.
    float now = 10.0f;
    for (const PitchCase& c : cases) {
        now += c.dt;
        EXPECT_NEAR(sound->NextPitch(now), c.pitch, 1e-5f) << "at " << now;
    }
    // The climb stops at maxPitch.
    sound->maxPitch = 1.12f;
    // The table ended at 1.05, so the next quick cut gives 1.1. The one after would be 1.15 and is
    // held at the limit of 1.12.
    EXPECT_NEAR(sound->NextPitch(now + 0.2f), 1.1f, 1e-5f);
    EXPECT_NEAR(sound->NextPitch(now + 0.4f), 1.12f, 1e-5f);
    // Without rise the pitch is the component's own.
    sound->rise = false;
    sound->pitch = 0.7f;
    EXPECT_FLOAT_EQ(sound->NextPitch(now + 0.45f), 0.7f);
    float low = 0, high = 0;
    // The default spread is 5 percent of the pitch to either side: 2.0 gives 1.9 to 2.1.
    sound->PitchRange(2.0f, low, high);
    EXPECT_FLOAT_EQ(low, 1.9f);
    EXPECT_FLOAT_EQ(high, 2.1f);
}

TEST_F(ReactionsTest, ACutPlaysItsEffectAtTheCutWithTheRisingRandomisedPitch) {
    SoundManager* manager = MakeSoundManager();
    struct Cut {
        int frames;  // 1/60 s frames after the previous cut
        float randomness;
        float pitch;  // before the random spread
    };
    // Twelve frames are 0.2 s, quick enough to climb; sixty are a full second, so the last cut
    // starts over at 1.0. Each round cuts a new cube with a component of its own, so the climb has
    // to carry over from one component to the next.
    const Cut cuts[] = {{0, 0.0f, 1.0f}, {12, 0.0f, 1.05f}, {12, 0.2f, 1.1f}, {60, 0.5f, 1.0f}};
    float x = 0.0f;
    const engine::Asset<SoundEffect> effect = Effect("cut");
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.pitch);
        Tick(c.frames);
        // Each cube stands clear of the pieces left by the one before.
        x += 3.0f;
        Sliceable* cube = MakeCube("Box", {x, 2, 3});
        auto* sound = cube->gameObject()->AddComponent<SliceableSound>();
        sound->soundEffect = effect;
        sound->rise = true;
        sound->volume = 0.6f;
        sound->pitchRandomness = c.randomness;
        Step(1);
        // Sounds from earlier rounds may still be playing, so only the increase is checked.
        const size_t before = PlayingSources(manager).size();
        float lastPlayedPitch = -1.0f;
        // The component dies with the cube at the end of the frame, so its last pitch is copied
        // out while it still exists.
        const SliceResult r =
            CutThrough(cube, Vector3::up, [&] { lastPlayedPitch = sound->lastPlayedPitch; });
        ASSERT_TRUE(r.sliced);
        const std::vector<engine::AudioSource*> playing = PlayingSources(manager);
        ASSERT_EQ(playing.size(), before + 1);
        engine::AudioSource* played = playing.back();
        EXPECT_EQ(played->clip().get(), effect->Sounds[0].sound.get());
        EXPECT_VEC_NEAR(played->transform()->position(), r.cutPosition, 1e-4f);
        EXPECT_FLOAT_EQ(played->volume(), 0.6f);
        EXPECT_FLOAT_EQ(played->pitch(), lastPlayedPitch);
        // The spread is a share of the pitch: the third cut may land between 1.1 * 0.8 = 0.88 and
        // 1.1 * 1.2 = 1.32. Without randomness both bounds meet at the pitch itself.
        EXPECT_GE(played->pitch(), c.pitch * (1.0f - c.randomness) - 1e-5f);
        EXPECT_LE(played->pitch(), c.pitch * (1.0f + c.randomness) + 1e-5f);
        if (c.randomness == 0.0f) {
            EXPECT_NEAR(played->pitch(), c.pitch, 1e-5f);
        }
    }
}

TEST_F(ReactionsTest, ACutWithoutASoundManagerOrEffectPlaysNothingAndGoesOn) {
    Sliceable* cube = MakeCube("Box");
    auto* sound = cube->gameObject()->AddComponent<SliceableSound>();
    sound->soundEffect = Effect("unheard");
    sound->pitchRandomness = 0.0f;
    Step(1);
    // A value no cut would produce, so the check below can tell that the reaction ran even though
    // nothing was audible.
    float lastPlayedPitch = -1.0f;
    ASSERT_TRUE(CutThrough(cube, Vector3::up, [&] { lastPlayedPitch = sound->lastPlayedPitch; }).sliced);
    EXPECT_FLOAT_EQ(lastPlayedPitch, 1.0f) << "the cut was handled";
    // A manager but no effect on the object: no copy is made.
    SoundManager* manager = MakeSoundManager();
    Sliceable* other = MakeCube("Other", {3, 0, 0});
    other->gameObject()->AddComponent<SliceableSound>();
    Step(1);
    ASSERT_TRUE(CutThrough(other).sliced);
    EXPECT_TRUE(PlayingSources(manager).empty());
    // A missed cut plays nothing either.
    Sliceable* third = MakeCube("Third", {6, 0, 0});
    third->gameObject()->AddComponent<SliceableSound>()->soundEffect = Effect("missed");
    Step(1);
    third->Slice(MissingPlane(), 0, {});
    Step(1);
    EXPECT_TRUE(PlayingSources(manager).empty());
}

// Checks the assets themselves, not code: a prefab saved without its effect, or an effect without
// a clip, would otherwise just be silent in play.
TEST_F(ReactionsTest, ShippedSliceablesAndTheRevealWallCarryTheirSounds) {
    const char* prefabs[] = {"cube", "sphere", "cone", "cylinder", "stack", "tower"};
    for (const char* name : prefabs) {
        SCOPED_TRACE(name);
        const auto prefab =
            engine::Assets::Load<engine::Prefab>(std::string("prefabs/sliceables/") + name + ".json");
        ASSERT_TRUE(prefab);
        GameObject* go = prefab->Instantiate();
        const std::vector<SliceableSound*> sounds = go->GetComponentsInChildren<SliceableSound>(true);
        // Without this, a prefab that lost its sound components would pass, as the loop below
        // would have nothing to check.
        ASSERT_FALSE(sounds.empty());
        for (SliceableSound* sound : sounds) {
            ASSERT_TRUE(sound->soundEffect);
            ASSERT_FALSE(sound->soundEffect->Sounds.empty());
            EXPECT_TRUE(sound->soundEffect->Sounds[0].sound);
        }
    }
    const auto wall = engine::Assets::Load<engine::Prefab>("prefabs/sliceables/reveal_wall.json");
    ASSERT_TRUE(wall);
    Reveal* reveal = wall->Instantiate()->GetComponent<Reveal>();
    ASSERT_NE(reveal, nullptr);
    ASSERT_TRUE(reveal->sound);
    ASSERT_FALSE(reveal->sound->Sounds.empty());
    EXPECT_TRUE(reveal->sound->Sounds[0].sound);
}

TEST_F(ReactionsTest, TheParticleScaleIsTheCutSizeTimesScaleClamped) {
    auto* particles = GameObject::Create("Fx")->AddComponent<SliceableParticles>();
    // Size times 10, held between 5 and 20: 0.1 would give 1 and is raised to 5, 1.5 gives 15
    // unchanged, and 3.0 would give 30 and is cut to 20.
    const std::pair<float, float> cases[] = {
        {0.1f, 5.0f}, {0.0f, 5.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {3.0f, 20.0f}};
    for (const auto& [size, scale] : cases)
        EXPECT_FLOAT_EQ(particles->EffectScale(size), scale) << size;
}

TEST_F(ReactionsTest, ForcePushesThePiecesApartAlongTheNormalAndMissesDoNothing) {
    Sliceable* cube = MakeCube("Box");
    auto* force = cube->gameObject()->AddComponent<SliceableForce>();
    force->posForce = {0, 0, 1};
    auto* kinematic = cube->gameObject()->AddComponent<SliceableKinematic>();
    // The negative piece must be free to move, or it couldn't pick up the velocity checked below.
    kinematic->negKinematic = false;
    Step(1);
    const SliceResult r = CutThrough(cube);
    ASSERT_TRUE(r.sliced);
    Step(1);
    // Gravity has already acted for one physics step when the velocities are read. It slows the
    // rising piece and speeds up the falling one, so it is subtracted from both.
    const float g = 9.81f * engine::Time::fixedDeltaTime;
    // The push along the normal is 5 by default, up for the positive piece and down for the
    // negative. posForce comes on top for the positive piece only, hence its 1.0 along z.
    EXPECT_NEAR(r.positiveBody->velocity().y, 5.0f - g, 0.05f);
    EXPECT_NEAR(r.positiveBody->velocity().z, 1.0f, 0.05f);
    EXPECT_NEAR(r.negativeBody->velocity().y, -5.0f - g, 0.05f);

    // A missed cut reaches none of the slice-done reactions.
    Sliceable* other = MakeCube("Other", {5, 0, 0});
    // Kinematic, so it stays where it is during the two seconds of waiting.
    other->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic(true);
    other->gameObject()->AddComponent<SliceableDestroy>();
    Step(1);
    other->Slice(Plane(Vector3::up, Vector3(0, 50, 0)), 0, {});
    Tick(120);
    // Exactly one object still carries the name. A cut would have left two pieces, and a triggered
    // destruction fewer.
    EXPECT_EQ(ObjectsNamed("Other").size(), 1u);
}

TEST_F(ReactionsTest, DisabledCollidersComeBackAfterTheirDurationOrNever) {
    Sliceable* cube = MakeCube("Box");
    auto* disable = cube->gameObject()->AddComponent<SliceableDisableCollider>();
    // Half a second is 30 frames: the collider is still off after 20 and back by 40. Infinity on
    // the other piece stands for a collider that is not switched on again.
    disable->posDisableDuration = 0.5f;
    disable->negDisableDuration = std::numeric_limits<float>::infinity();
    Step(1);
    const SliceResult r = CutThrough(cube);
    ASSERT_TRUE(r.sliced);
    auto* pos = r.positive->GetComponent<engine::ConvexHullCollider>();
    auto* neg = r.negative->GetComponent<engine::ConvexHullCollider>();
    EXPECT_FALSE(pos->enabled());
    EXPECT_FALSE(neg->enabled());
    Tick(20);
    EXPECT_FALSE(pos->enabled());
    Tick(20);
    EXPECT_TRUE(pos->enabled()) << "back after 0.5 s";
    Tick(300);
    EXPECT_FALSE(neg->enabled()) << "+infinity: never back";
}

TEST_F(ReactionsTest, DestroyRemovesThePiecesAfterTheirDelays) {
    Sliceable* cube = MakeCube("Box");
    auto* destroy = cube->gameObject()->AddComponent<SliceableDestroy>();
    destroy->posDelay = 0.2f;
    destroy->negDelay = 1.0f;
    Step(1);
    const SliceResult r = CutThrough(cube);
    ASSERT_TRUE(r.sliced);
    // Eighteen frames are 0.3 s, past the positive delay of 0.2 but short of the negative one of
    // 1.0. Another sixty bring the total to 1.3 s. The result's references turn false once their
    // object is destroyed, which is what the checks rely on.
    Tick(18);
    EXPECT_FALSE(r.positive);
    EXPECT_TRUE(r.negative);
    Tick(60);
    EXPECT_FALSE(r.negative);
}

TEST_F(ReactionsTest, FloatingObjectsFallOnceCutAndTheirPiecesDoNotFloatAgain) {
    Sliceable* cube = MakeCube("Box", {0, 3, 0});
    cube->gameObject()->AddComponent<engine::Rigidbody>();
    // The component finds the body and turns its gravity off once the scene runs, so the body is
    // added first.
    auto* gravity = cube->gameObject()->AddComponent<SliceableUseGravityOnSlice>();
    Step(10);
    EXPECT_FALSE(gravity->rb->useGravity());
    // Ten steps without gravity leave the cube at its height.
    EXPECT_NEAR(cube->transform()->position().y, 3.0f, 1e-4f);
    const SliceResult r = CutThrough(cube);
    ASSERT_TRUE(r.sliced);
    Step(20);
    EXPECT_TRUE(r.positiveBody->useGravity());
    EXPECT_TRUE(r.negativeBody->useGravity());
    // Pieces start at the cube's own position, y = 3, so falling below 2.9 shows that gravity
    // really acts on them and isn't only flagged.
    EXPECT_LT(r.positive->transform()->position().y, 2.9f);
}

/// A strip with just a head body, enough for the reactions that hold the head.
struct HeadFixture {
    engine::Rigidbody* rb = nullptr;
    HeadFixture() {
        GameObject* head = GameObject::Create("Head");
        rb = head->AddComponent<engine::Rigidbody>();
        // Keeps the head from falling, so that only sticking and freeing change its state.
        rb->useGravity(false);
        auto* section = head->AddComponent<PaperSection>();
        auto* paper = GameObject::Create("Paper")->AddComponent<Paper>();
        // The reactions look for the head through this static, so the fixture has to set it before
        // an object with SliceableStuck is cut. It is left pointing at this scene's object
        // afterwards.
        Paper::main = paper;
        paper->head = section;
    }
};

// Walks one head through the menus in order: a stick during play that runs out, then one begun in
// the ending that lasts through the win and ends on the start screen. Each step depends on the
// state left by the one before.
TEST_F(ReactionsTest, AnEndlessStuckOnlyHoldsTheHeadInTheEnding) {
    HeadFixture head;
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Step(1);  // the manager starts on the start screen
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    Step(1);
    ASSERT_EQ(menu->currentMenu(), Menu::Game);

    // During play an endless stick frees the head after maxStuckOutsideEnding.
    Sliceable* wall = MakeCube("Wall", {0, 0, 5});
    auto* stuck = wall->gameObject()->AddComponent<SliceableStuck>();
    // Endless is the default, so a component with nothing configured takes the path tested here.
    ASSERT_TRUE(std::isinf(stuck->stuckDuration));
    Step(1);
    wall->Slice(MissingPlane(), 0, {});
    EXPECT_TRUE(head.rb->isKinematic()) << "the attempt sticks the head, cut or not";
    // The limit on endless sticks lies between these two checks: the head is still held after 50
    // frames, about 0.83 s, and free after 70, about 1.17 s.
    Tick(50);
    EXPECT_TRUE(head.rb->isKinematic());
    Tick(20);
    EXPECT_FALSE(head.rb->isKinematic()) << "no softlock during play";

    // In the ending it holds until the menu moves on.
    menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    Step(1);
    Sliceable* box = MakeCube("Box", {0, 0, 9});
    box->gameObject()->AddComponent<SliceableStuck>();
    Step(1);
    ASSERT_TRUE(CutThrough(box).sliced);
    // Five seconds, far beyond the limit that freed the head during play, so the ending is shown
    // to lift it.
    Tick(300);
    EXPECT_TRUE(head.rb->isKinematic()) << "stuck in the ending box although the box was cut away";
    menu->SetMenu(Menu::GameWon, 0.0f, 0.0f);
    Step(2);
    EXPECT_TRUE(head.rb->isKinematic()) << "the win in the tower keeps the head in its box";
    menu->SetMenu(Menu::Start, 0.0f, 0.0f);
    Step(2);
    EXPECT_FALSE(head.rb->isKinematic()) << "the reset frees it";
}

TEST_F(ReactionsTest, AStickDuringPlayEndsWhenTheLevelIsWon) {
    HeadFixture head;
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Step(1);
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    Step(1);
    Sliceable* wall = MakeCube("Wall", {0, 0, 5});
    // Ten seconds is much longer than the test runs, so only the change of menu can free the head.
    wall->gameObject()->AddComponent<SliceableStuck>()->stuckDuration = 10.0f;
    Step(1);
    wall->Slice(MissingPlane(), 0, {});
    ASSERT_TRUE(head.rb->isKinematic());
    menu->SetMenu(Menu::GameWon, 0.0f, 0.0f);
    Step(2);
    EXPECT_FALSE(head.rb->isKinematic()) << "only a stick begun in the ending holds through the win";
}

TEST_F(ReactionsTest, AFiniteStuckOutlivesTheObjectThatWasCut) {
    HeadFixture head;
    Sliceable* box = MakeCube("Box");
    // 0.3 s is 18 frames. The box is destroyed at the end of the cut's frame, so the countdown
    // can't depend on the box still existing; 25 frames later the head must be free.
    box->gameObject()->AddComponent<SliceableStuck>()->stuckDuration = 0.3f;
    Step(1);
    ASSERT_TRUE(CutThrough(box).sliced);
    EXPECT_TRUE(head.rb->isKinematic());
    Tick(25);
    EXPECT_FALSE(head.rb->isKinematic());
}

TEST_F(ReactionsTest, ListedComponentsGoOnTheAttemptAndThePiecesLoseTheirKinds) {
    Sliceable* cube = MakeCube("Box");
    auto* score = cube->gameObject()->AddComponent<SliceableScore>();
    auto* destroy = cube->gameObject()->AddComponent<SliceableDestroyComponents>();
    destroy->components.emplace_back(score);
    Step(1);
    SliceResult r;
    // Calls Slice directly instead of CutThrough, because the next check has to look at the cube
    // before a frame has passed.
    cube->Slice(Plane(Vector3::up, Vector3::zero), 0, [&](const SliceResult& got) { r = got; });
    EXPECT_EQ(cube->GetComponent<SliceableScore>(), nullptr) << "gone before the cut";
    Step(1);
    ASSERT_TRUE(r.sliced);
    // The list names one component on the original, yet the pieces must lack that kind too. The
    // destroying component itself is not listed and so is carried over.
    EXPECT_EQ(r.positive->GetComponent<SliceableScore>(), nullptr);
    EXPECT_EQ(r.negative->GetComponent<SliceableScore>(), nullptr);
    EXPECT_NE(r.positive->GetComponent<SliceableDestroyComponents>(), nullptr);
}

TEST_F(ReactionsTest, SetMenuChangesTheMenuAfterItsDelayEvenThoughTheObjectIsGone) {
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Step(1);  // the manager starts on the start screen
    menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    Step(1);
    ASSERT_EQ(menu->currentMenu(), Menu::Ending);
    Sliceable* box = MakeCube("Box");
    auto* setMenu = box->gameObject()->AddComponent<SliceableSetMenu>();
    // Half a second is 30 frames: the menu is unchanged after 20 and switched by 40. No target is
    // set here, so GameWon is the component's default. The box is long gone by then, so the delay
    // has to be counted elsewhere.
    setMenu->delay = 0.5f;
    Step(1);
    ASSERT_TRUE(CutThrough(box).sliced);
    Tick(20);
    EXPECT_EQ(menu->currentMenu(), Menu::Ending);
    Tick(20);
    EXPECT_EQ(menu->currentMenu(), Menu::GameWon);
}

TEST_F(ReactionsTest, TheMultiplierReachesTheEndingOnlyOnACut) {
    auto* counter = GameObject::Create("Multiplier")->AddComponent<EndingMultiplicatorManager>();
    Sliceable* box = MakeCube("Box");
    box->gameObject()->AddComponent<SliceableMultiplicator>()->multiplicator = 3.0f;
    Step(1);
    // A missed attempt comes first, to show that the multiplier stays at its starting value of 1
    // until a cut succeeds.
    box->Slice(MissingPlane(), 0, {});
    Step(1);
    EXPECT_EQ(counter->multiplicator(), 1.0f);
    Tick(70);
    ASSERT_TRUE(CutThrough(box).sliced);
    EXPECT_EQ(counter->multiplicator(), 3.0f);
}

}  // namespace
}  // namespace kittest
