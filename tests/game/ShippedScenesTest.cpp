// The shipped loading and game scenes build with every type they name and no data problem.
#include "support/game/GameSceneTest.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShippedScenesTest : public testsupport::GameSceneTest {};

TEST_F(ShippedScenesTest, TheLoadingAndGameScenesLoadCleanly) {
    const std::vector<std::string> paths = engine::SceneManager::ScenePaths();
    ASSERT_GE(paths.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine::LogCapture cap;
        engine::SceneManager::LoadSceneNow(i);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, i);
        EXPECT_EQ(cap.Count("ASSETS:"), 0) << paths[static_cast<size_t>(i)] << "\n" << cap.Text();
        EXPECT_NE(engine::FindGameObject("Scene"), nullptr);
        Tick(1);
    }
}

}  // namespace
