#pragma once

#include "support/EnvGuard.h"
#include "support/TempDir.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

// A fresh folder under /tmp for one test.
class ScratchFolder : public testsupport::TempDir {
public:
    ScratchFolder() : testsupport::TempDir("platform") {}
};

using testsupport::EnvGuard;

// Runs a hook in every Update with the frame number (1 on the first frame), and records
// OnApplicationPause calls.
class FrameScript : public engine::GameBehaviour {
public:
    std::function<void(int64_t frame)> onUpdate;
    std::vector<bool> pauses;
    int updates = 0;

    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(engine::Time::frameCount);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
