#pragma once

#include "TestComponents.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace assets_test {

/// A running engine with the test fixtures as the assets folder and a fresh log.
class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture() {
        Assets::SetRoot(DataDir());
        Debug::ResetOnce();
        Recorder::log.clear();
    }
    ~AssetsFixture() override { Assets::SetRoot(PAPERCUT_DEFAULT_ASSETS); }

    /// Builds the prefab at `path` under the fixtures folder (null when it fails to load).
    static GameObject* Build(const char* path) {
        Asset<Prefab> prefab = Assets::Load<Prefab>(path);
        return prefab ? prefab->Instantiate() : nullptr;
    }

    Engine engine;
};

}  // namespace assets_test
