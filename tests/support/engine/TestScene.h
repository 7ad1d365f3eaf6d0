#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <concepts>
#include <optional>

namespace testsupport {

/// The systems a test scene joins to its engine besides those every engine makes for itself
/// (tweens, physics, the publisher SDK, scene loading, rendering).
struct SceneSystems {
    /// The input system, applying the events fed to InputState at each frame's start.
    bool input = false;
};

/// A running engine and its systems: the one place tests make an engine. Every test starts on
/// a freshly reset process (the test main resets it before and after each test); the scene
/// resets it again once its engine is gone, so that a second scene in the same test starts as
/// fresh as the first. Nothing is reset when the scene is made, so a window opened or a setting
/// made before it stays (the render system picks the GL back end when a window with a context is
/// open as the engine is made).
class TestScene {
public:
    explicit TestScene(SceneSystems systems = {});
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    engine::Engine& engine() { return *engine_; }
    /// The engine's render system (defined here, so that only tests that ask for it link the
    /// renderer).
    engine::RenderSystem* render() { return engine::RenderSystem::Of(*engine_); }

    /// `frames` frames of `seconds` each.
    void Tick(int frames, float seconds);
    /// `steps` frames of exactly one physics step (Time::fixedDeltaTime) each.
    void Step(int steps = 1);
    /// Ends the engine and starts a new one with the same systems, keeping the process state
    /// (the game quit and started again in the same process).
    void Restart();

private:
    void Start();

    SceneSystems systems_;
    engine::InputSystem input_;
    std::optional<engine::Engine> engine_;  // in place, so references to it survive Restart()
};

/// GoogleTest fixture around a TestScene. Tick() runs frames of `frameSeconds`.
class SceneTest : public ::testing::Test {
protected:
    explicit SceneTest(SceneSystems systems = {}, float frameSeconds = 1.0f / 60.0f)
        : scene(systems), frameSeconds(frameSeconds) {}

    /// `frames` frames of `frameSeconds` each.
    void Tick(int frames = 1) { scene.Tick(frames, frameSeconds); }
    /// `frames` frames of `seconds` each.
    void Tick(int frames, float seconds) { scene.Tick(frames, seconds); }
    /// One frame of a given length is Tick(1, seconds); a lone float would count frames.
    template <std::floating_point F>
    void Tick(F) = delete;
    /// `steps` frames of exactly one physics step each.
    void Step(int steps = 1) { scene.Step(steps); }

    TestScene scene;
    engine::Engine& engine = scene.engine();
    /// Length of a frame of Tick(frames), seconds.
    float frameSeconds;
};

}  // namespace testsupport
