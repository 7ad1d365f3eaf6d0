#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "game/replay/InputRecording.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

/// Records a run for --record: the options that choose what is played, the preference store as
/// it is when installed, the time of every frame, every input event fed (by the window, a bot, a
/// test) and every programmatic interface click, each with its frame. Writes the file when the
/// engine is destroyed (or at Save).
class InputRecorder : public engine::EngineSystem {
public:
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::InputRecording;

    /// Joins `engine`'s frame (owned by the engine) to record into `path`, starting now: the
    /// header is taken from the running application's options and screen, the preferences from
    /// the store. Null (logged) when the slot is taken.
    static InputRecorder* Install(engine::Engine& engine, const std::string& path);

    InputRecorder(std::string path, InputRecording header);
    /// Stops listening and writes the file if Save has not.
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void OnFrameBegin() override;
    void OnRender(float alpha) override;

    /// Writes what was recorded so far (inputs meant for frames not yet run are left out);
    /// false (logged) when the file cannot be written.
    bool Save();
    /// What was recorded so far.
    const InputRecording& recording() const { return recording_; }

private:
    void OnEvent(const engine::InputEvent& event);
    void OnClick(std::string_view path);

    std::string path_;
    InputRecording recording_;
    /// Frames begun since install.
    int64_t frame_ = 0;
    /// Between the start of a frame and its drawing.
    bool inFrame_ = false;
    bool saved_ = false;
};
