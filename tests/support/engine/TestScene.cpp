/*
 * Builds, steps and rebuilds the engine a test runs on; the input system is a member of the scene,
 * so it outlives each engine it joins.
 */
#include "support/engine/TestScene.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace testsupport {

TestScene::TestScene(SceneSystems systems) : systems_(systems) {
    Start();
}

TestScene::~TestScene() {
    engine_.reset();
    engine::ProcessState::Reset();
}

void TestScene::Start() {
    engine_.emplace();
    if (systems_.input) engine_->AddSystem(&input_, engine::InputSystem::kOrder);
}

void TestScene::Restart() {
    engine_.reset();
    Start();
}

void TestScene::Tick(int frames, float seconds) {
    for (int i = 0; i < frames; ++i)
        engine_->Tick(seconds);
}

// The step length is read anew for each frame, so a change made during one frame applies to the
// next.
void TestScene::Step(int steps) {
    for (int i = 0; i < steps; ++i)
        engine_->Tick(engine::Time::fixedDeltaTime);
}

}  // namespace testsupport
