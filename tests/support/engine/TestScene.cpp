#include "support/engine/TestScene.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace testsupport {

TestScene::TestScene(SceneSystems systems) : systems_(systems) {
    Start();
}

TestScene::~TestScene() {
    render_.reset();
    engine_.reset();
    engine::ProcessState::Reset();
}

void TestScene::Start() {
    engine_.emplace();
    if (systems_.input) engine_->AddSystem(&input_, engine::InputSystem::kOrder);
    if (systems_.tweens) engine::TweenManager::Init(*engine_);
    if (systems_.render) render_ = std::make_unique<engine::RenderSystem>(*engine_);
}

void TestScene::Restart() {
    render_.reset();
    engine_.reset();
    Start();
}

void TestScene::Tick(int frames, float seconds) {
    for (int i = 0; i < frames; ++i)
        engine_->Tick(seconds);
}

void TestScene::Step(int steps) {
    for (int i = 0; i < steps; ++i)
        engine_->Tick(engine::Time::fixedDeltaTime);
}

}  // namespace testsupport
