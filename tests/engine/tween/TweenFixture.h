#pragma once

#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

/// A fresh engine (with its tween manager); frames may be long (no clamping).
class TweenTest : public testsupport::SceneTest {
protected:
    TweenTest() { engine::Time::maximumDeltaTime = 1000.0f; }

    /// A callback that appends `label` to the log.
    engine::TweenCallback Note(std::string label) {
        return [this, label = std::move(label)] { log.push_back(label); };
    }

    /// Tweens `value` (a float of the fixture) to `end`.
    engine::Tween FloatTo(float& value, float end, float duration) {
        return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                                  duration);
    }

    std::vector<std::string> log;
};
