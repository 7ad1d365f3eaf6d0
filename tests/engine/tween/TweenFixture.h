#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A fresh engine with the tween manager joined to it; frames may be long (no clamping).
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Tweens::Init(engine);
        engine::Time::maximumDeltaTime = 1000.0f;
        engine::Debug::ResetOnce();  // warnings logged once are seen by every test
    }

    /// Runs one frame of `seconds`.
    void Tick(float seconds) { engine.Tick(seconds); }

    /// A callback that appends `label` to the log.
    engine::TweenCallback Note(std::string label) {
        return [this, label = std::move(label)] { log.push_back(label); };
    }

    /// Tweens `value` (a float of the fixture) to `end`.
    engine::Tween FloatTo(float& value, float end, float duration) {
        return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                                   duration);
    }

    engine::Engine engine;
    std::vector<std::string> log;
};
