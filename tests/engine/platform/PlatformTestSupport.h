#pragma once

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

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

// Sets (or unsets, with nullopt) an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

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
