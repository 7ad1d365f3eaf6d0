#pragma once

#include "support/engine/TestScene.h"

#include "services/sdk/PublisherSdk.h"

namespace testsupport {

/// The scene fixture of the game's tests: the engine scene, with the publisher SDK the engine
/// made at hand.
class GameSceneTest : public SceneTest {
protected:
    explicit GameSceneTest(SceneSystems systems = {}, float frameSeconds = 1.0f / 60.0f)
        : SceneTest(systems, frameSeconds) {}

    sdk::PublisherSdk& Sdk() { return *sdk::PublisherSdk::Of(engine); }
};

}  // namespace testsupport
