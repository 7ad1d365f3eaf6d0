#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "game/replay/InputRecording.h"

#include <cstddef>
#include <cstdint>

namespace engine {
class Engine;
}

/// Plays a recording back for --replay: at the start of every frame, before the frame's input is
/// applied, the clicks made before that frame and the events fed for it; at the frame's end (where
/// the bot clicks) the clicks made during it. A recorded click that finds nothing to click means
/// the replay has left the recorded run; it is logged once and counted. The run report counts the
/// clicks made ("replay.clicks") and missed ("replay.missedClicks").
class InputPlayer : public engine::EngineSystem {
public:
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::InputRecording;

    /// Joins `engine`'s frame (owned by the engine, with its click player) to play `recording`
    /// from the next frame; the preference store is not touched (see LoadPrefs). Null (logged)
    /// when the slot is taken.
    static InputPlayer* Install(engine::Engine& engine, InputRecording recording);
    /// Replaces the preference store's contents with the recording's.
    static void LoadPrefs(const InputRecording& recording);

    explicit InputPlayer(InputRecording recording) : recording_(std::move(recording)) {}

    void OnFrameBegin() override;
    /// Makes the clicks recorded during the current frame.
    void PlayFrameEndClicks();

    /// Frames begun since install.
    int64_t frame() const { return frame_; }
    /// Inputs played so far.
    size_t played() const { return next_; }
    /// Recorded clicks that found nothing to click.
    int missedClicks() const { return missedClicks_; }
    const InputRecording& recording() const { return recording_; }

private:
    void Click(const RecordedInput& in);

    InputRecording recording_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    int missedClicks_ = 0;
};

/// Makes a replay's clicks at the end of each frame, in the slot next to the bot's.
class ReplayClicks : public engine::EngineSystem {
public:
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::ReplayClicks;

    explicit ReplayClicks(engine::Engine& engine) : engine_(engine) {}
    void OnFrameEnd() override;

private:
    engine::Engine& engine_;
};
