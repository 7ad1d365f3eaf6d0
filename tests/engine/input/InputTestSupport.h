#pragma once

#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"

// An engine with the input system, and a clean input store for each test.
class InputFixture : public testsupport::SceneTest {
protected:
    InputFixture() : SceneTest({.input = true}) {}
};
