#pragma once

#include "engine/input/InputEvent.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <string>
#include <vector>

/// One thing a recorded run did to the game: an input event fed for a frame, or a programmatic
/// click on an interface object.
struct RecordedInput {
    /// 1-based frame of the run. Events: the frame whose start applies them. Clicks: the frame
    /// during which the click was made (at its end), or, with `beforeInput`, the frame before
    /// whose input it was made (between two frames).
    int64_t frame = 1;
    /// Whether this is a click (then `path` names the object) rather than an input event.
    bool click = false;
    engine::InputEvent event;
    /// "Root/Child/..." of the clicked object.
    std::string path;
    /// A click made between frames (before `frame` ran), not during one.
    bool beforeInput = false;
};

/// Everything a run needs to be played again: the program that recorded it, the seed, the device
/// profile and the options that choose what is played, the preference store as it was when the
/// first scene loaded, the time of every frame, and every input event and interface click with
/// its frame. Read from and written to JSON (see ToJson for the form).
struct InputRecording {
    /// The form of the file; a file of a later form is refused.
    static constexpr int kFormatVersion = 1;
    /// Largest file read, bytes.
    static constexpr size_t kMaxFileBytes = 256u << 20;

    /// Program version that recorded the run.
    std::string version;
    int32_t seed = 0;
    /// Device profile name ("ios", "android", "desktop").
    std::string platform = "ios";
    /// --scene, --level and --sdk-script of the recorded run (empty: their defaults).
    std::string scene;
    std::string level;
    std::string sdkScript;
    /// Game-view size in pixels when the run started.
    int screenWidth = 540;
    int screenHeight = 960;
    /// Whether the recorded run had no window.
    bool headless = true;
    /// The recorded run's command line, for whoever reads the file.
    std::vector<std::string> arguments;
    /// Frames the recorded run lasted.
    int64_t frames = 0;
    /// Time given to each frame, seconds; shorter than `frames` only for a hand-written file
    /// (missing frames run 1/60 s).
    std::vector<float> frameSeconds;
    /// The ad and analytics stand-in's kept state (its JSON object, as text) when the first scene
    /// loaded; empty when it had none.
    std::string sdkState;
    /// The preference store when the first scene loaded.
    std::vector<engine::PrefsEntry> prefs;
    /// Input events and clicks, in play order (SortInputs).
    std::vector<RecordedInput> inputs;

    /// Orders `inputs` the way a replay plays them: by frame, and within a frame the clicks made
    /// before it, its input events, then the clicks made during it (otherwise as they came).
    void SortInputs();
    /// The recording as JSON text.
    std::string ToJson() const;
    /// Reads JSON text; false with `error` saying what is wrong and where ("events[3].phase: ...").
    bool FromJson(std::string_view text, std::string& error);
    /// Writes ToJson to `path` atomically; false (with `error`) when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;
    /// Reads `path`; false (with `error`) when it cannot be read or is not a recording.
    bool Load(const std::string& path, std::string& error);
};
