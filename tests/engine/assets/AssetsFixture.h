#pragma once

#include "TestComponents.h"
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"

namespace assets_test {

/// A running engine with the test fixtures as the assets folder and a fresh log.
class AssetsFixture : public testsupport::SceneTest {
protected:
    AssetsFixture() {
        Assets::SetRoot(DataDir());
        Recorder::log.clear();
    }

    /// Builds the prefab at `path` under the fixtures folder (null when it fails to load).
    static GameObject* Build(const char* path) {
        Asset<Prefab> prefab = Assets::Load<Prefab>(path);
        return prefab ? prefab->Instantiate() : nullptr;
    }
};

}  // namespace assets_test
