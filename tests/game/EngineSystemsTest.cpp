// The engine's own systems in a program that links every module: one per slot of SystemOrder,
// made with the engine, and nothing of one engine's systems reaching the next.
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemOrder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotCapture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasRenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/paper/strip/StripReport.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::SystemOrder;

constexpr float kFrame = 1.0f / 60.0f;

TEST(EngineSystems, EverySlotHoldsItsSystemFromTheStart) {
    engine::Engine e;
    struct Slot {
        SystemOrder slot;
        bool expected;
        bool found;
    };
    // The found values are worked out here, while the engine is newly made, so the systems joined
    // further down cannot affect them.
    const Slot slots[] = {
        // The caller owns input; report, record, replay and screenshot runs add theirs.
        {SystemOrder::InputRecording, false, e.system(SystemOrder::InputRecording) != nullptr},
        {SystemOrder::Input, false, e.system(SystemOrder::Input) != nullptr},
        {SystemOrder::Interface, true, e.SystemAs<engine::EventSystem>(SystemOrder::Interface) != nullptr},
        {SystemOrder::Tweens, true, e.SystemAs<engine::TweenManager>(SystemOrder::Tweens) != nullptr},
        {SystemOrder::Physics, true, e.SystemAs<engine::PhysicsWorld>(SystemOrder::Physics) != nullptr},
        {SystemOrder::Audio, true, e.SystemAs<engine::AudioSystem>(SystemOrder::Audio) != nullptr},
        {SystemOrder::PublisherSdk, true,
         e.SystemAs<sdk::PublisherSdk>(SystemOrder::PublisherSdk) != nullptr},
        {SystemOrder::StripReport, false, e.system(SystemOrder::StripReport) != nullptr},
        {SystemOrder::Bot, false, e.system(SystemOrder::Bot) != nullptr},
        {SystemOrder::ReplayClicks, false, e.system(SystemOrder::ReplayClicks) != nullptr},
        {SystemOrder::SceneLoader, true, e.system(SystemOrder::SceneLoader) != nullptr},
        {SystemOrder::InterfaceDraw, true,
         e.SystemAs<engine::CanvasRenderSystem>(SystemOrder::InterfaceDraw) != nullptr},
        {SystemOrder::Render, true, e.SystemAs<engine::RenderSystem>(SystemOrder::Render) != nullptr},
        {SystemOrder::ScreenshotCapture, false, e.system(SystemOrder::ScreenshotCapture) != nullptr},
        {SystemOrder::RunState, false, e.system(SystemOrder::RunState) != nullptr},
    };
    // EXPECT lets the loop go on, so one run reports each wrong slot by its number.
    for (const Slot& s : slots)
        EXPECT_EQ(s.found, s.expected) << "slot " << static_cast<int>(s.slot);
    // Ties the table to the enum: its 15 rows must match the slot count, so a slot added to
    // SystemOrder fails here until it gets a row.
    ASSERT_EQ(std::size(slots), static_cast<size_t>(engine::kSystemOrderCount));

    // Systems joined on demand take their own slot and stay the engine's.
    StripReport::Install(e);
    // Installing twice must still leave a StripReport in the slot.
    StripReport::Install(e);
    EXPECT_NE(e.SystemAs<StripReport>(SystemOrder::StripReport), nullptr);
    engine::ScreenshotCapture& capture = engine::ScreenshotCapture::Join(e);
    // A repeated Join has to return the same object, and the next line checks that this object is
    // the one in the engine's slot.
    EXPECT_EQ(&engine::ScreenshotCapture::Join(e), &capture);
    EXPECT_EQ(e.system(SystemOrder::ScreenshotCapture), &capture);
}

// Runs two engines one after the other, the first in an inner scope so that it is destroyed before
// the second is made. The flags and the tweened value sit outside that scope because the callbacks
// capture them by reference and must not outlive them.
TEST(EngineSystems, ASecondEngineStartsWithFreshSystems) {
    bool tweenCallbackRan = false;
    bool adCallbackRan = false;
    float tweened = 0.0f;
    {
        engine::Engine first;
        // The tween lasts ten seconds and the first engine runs two frames, about 0.03 seconds, so
        // it is still under way when the engine goes. Completion and kill set the same flag, so a
        // callback from either would be noticed.
        engine::Tweens::To([&](float v) { tweened = v; }, 0.0f, 1.0f, 10.0f)
            .OnComplete([&] { tweenCallbackRan = true; })
            .OnKill([&] { tweenCallbackRan = true; });
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
        sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
        sdk::SdkScript never;
        // With this script the ad request never finishes, which keeps it pending until the engine
        // is destroyed.
        never.completion = sdk::SdkScript::Completion::Never;
        ads.SetScript(never);
        ads.ShowInterstitial("gameEnd", true, [&] { adCallbackRan = true; });
        StripReport::Install(first);
        first.Tick(kFrame);
        first.Tick(kFrame);
        // These checks prove that the first engine really held a tween, a body and an ad request.
        // Otherwise the zeros expected from the second engine would show nothing.
        ASSERT_EQ(engine::TweenManager::instance()->activeCount(), 1);
        ASSERT_EQ(engine::PhysicsWorld::Get()->lastStepStats().bodies, 1);
        ASSERT_EQ(ads.pendingCount(), 1);
        ASSERT_EQ(ads.calls().size(), 1u);
        ASSERT_GT(tweened, 0.0f);
    }
    // The first engine's tween and ad request went with it, without their callbacks.
    EXPECT_FALSE(tweenCallbackRan);
    EXPECT_FALSE(adCallbackRan);

    engine::Engine second;
    EXPECT_EQ(engine::TweenManager::instance()->activeCount(), 0);
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    EXPECT_EQ(ads.pendingCount(), 0);
    EXPECT_TRUE(ads.calls().empty());
    // The first engine's script was set to Never, so AtOnce here shows that the setting went too,
    // not just the requests.
    EXPECT_EQ(ads.script().completion, sdk::SdkScript::Completion::AtOnce);
    EXPECT_EQ(second.system(SystemOrder::StripReport), nullptr);
    EXPECT_FALSE(engine::SceneManager::GetActiveScene().IsValid());
    // The value outlives the first engine, and a surviving tween would still write to it. It is
    // compared exactly after two more frames.
    const float before = tweened;
    second.Tick(kFrame);
    second.Tick(kFrame);
    EXPECT_EQ(engine::PhysicsWorld::Get()->lastStepStats().bodies, 0);
    // One frame per tick, counted from zero: a count carried over from the first engine's two
    // ticks would give 4.
    EXPECT_EQ(engine::RenderSystem::current()->frames(), 2);
    EXPECT_EQ(tweened, before) << "no tween of the first engine moves in the second";
    EXPECT_FALSE(adCallbackRan);
}

}  // namespace
