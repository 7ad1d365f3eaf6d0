#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

// An engine with the input system, and a clean input store for each test.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() {
        engine::InputState::Reset();
        engine::Debug::ResetOnce();
        engine.AddSystem(&input, engine::InputSystem::kOrder);
    }
    ~InputFixture() override { engine::InputState::Reset(); }

    void Tick() { engine.Tick(1.0f / 60.0f); }

    engine::InputSystem input;
    engine::Engine engine;
};
