/*
 * Collects a run into an InputRecording and writes it out at the end. Install fills the header
 * from the running application; after that, frame times come from OnFrameBegin and inputs arrive
 * through two listeners that the constructor sets and the destructor clears. The frame counter and
 * the in-frame flag decide which frame an input is filed under. Save works on a copy, trimmed and
 * sorted, and the destructor calls it unless it has already been called.
 */
#include "game/replay/InputRecorder.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Version.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>
#include <memory>

InputRecorder* InputRecorder::Install(engine::Engine& engine, const std::string& path) {
    // InputPlayer uses the same slot, so a run is either recorded or replayed, not both.
    if (engine.system(kOrder)) {
        engine::Debug::LogError(
            engine::Fmt("REPLAY: cannot record to {}: a recording or replay runs already", path));
        return nullptr;
    }
    const engine::LaunchOptions& options = engine::Application::launchOptions();
    InputRecording header;
    header.version = engine::kPapercutVersion;
    header.seed = options.seed.value_or(0);
    header.platform = std::string(engine::DeviceProfileName(options.platform));
    header.scene = options.scene;
    header.level = options.level;
    header.sdkScript = options.sdkScript;
    // FromJson refuses a screen side below 1, so a size of 0 is raised to 1 to keep the file
    // readable.
    header.screenWidth = std::max(1, engine::Screen::width());
    header.screenHeight = std::max(1, engine::Screen::height());
    header.headless = !engine::Application::isPlaying() || engine::Application::isHeadless();
    header.arguments = options.arguments;
    header.prefs = engine::PlayerPrefs::Entries();
    if (const std::string& data = engine::Application::persistentDataPath(); !data.empty()) {
        const std::string state = engine::JoinPath(data, sdk::PublisherSdk::kStateFile);
        if (engine::FileExists(state)) header.sdkState = engine::ReadTextFile(state);
    }
    auto recorder = std::make_unique<InputRecorder>(path, std::move(header));
    // Taken before the move, which leaves the unique_ptr null.
    InputRecorder* raw = recorder.get();
    engine.AdoptSystem(kOrder, std::move(recorder));
    return raw;
}

InputRecorder::InputRecorder(std::string path, InputRecording header)
    : path_(std::move(path)), recording_(std::move(header)) {
    // Both callbacks capture this, so the recorder must stay at one address while they are set;
    // the destructor clears them before the members go away.
    engine::InputState::SetFeedListener([this](const engine::InputEvent& e) { OnEvent(e); });
    engine::EventSystem::SetClickListener([this](std::string_view p) { OnClick(p); });
}

InputRecorder::~InputRecorder() {
    engine::InputState::SetFeedListener({});
    engine::EventSystem::SetClickListener({});
    if (!saved_) Save();
}

void InputRecorder::OnFrameBegin() {
    // Counted first, so the first frame is number 1 and frameSeconds gains one entry per counted
    // frame.
    ++frame_;
    inFrame_ = true;
    recording_.frameSeconds.push_back(engine::Time::unscaledDeltaTime);
}

void InputRecorder::OnRender(float) {
    inFrame_ = false;
}

void InputRecorder::OnEvent(const engine::InputEvent& event) {
    // Whenever it is fed, an event waits for the start of the next frame.
    RecordedInput in;
    in.frame = frame_ + 1;
    in.event = event;
    recording_.inputs.push_back(std::move(in));
}

void InputRecorder::OnClick(std::string_view path) {
    RecordedInput in;
    in.click = true;
    in.path = std::string(path);
    // A click between OnFrameBegin and OnRender belongs to the current frame. After frame 40 is
    // drawn, it is filed as frame 41 with beforeInput.
    in.beforeInput = !inFrame_;
    in.frame = inFrame_ ? frame_ : frame_ + 1;
    recording_.inputs.push_back(std::move(in));
}

bool InputRecorder::Save() {
    // Set before any write is tried, so the destructor does not write again after an explicit
    // Save.
    saved_ = true;
    InputRecording out = recording_;
    out.frames = frame_;
    // An event fed during frame 10 is filed under 11. If the run stops at 10 it is dropped,
    // because the reader refuses frames beyond the total. Only the copy is trimmed, so a later
    // Save can still include it.
    std::erase_if(out.inputs, [&](const RecordedInput& in) { return in.frame > frame_; });
    out.SortInputs();
    if (frame_ == 0) {
        engine::Debug::LogWarning(engine::Fmt("REPLAY: no frame ran; nothing recorded to {}", path_));
        return false;
    }
    std::string error;
    if (!out.Save(path_, error)) {
        engine::Debug::LogError(engine::Fmt("REPLAY: {}", error));
        return false;
    }
    engine::Debug::Log(
        engine::Fmt("REPLAY: recorded {} frames and {} inputs to {}", out.frames, out.inputs.size(), path_));
    return true;
}
