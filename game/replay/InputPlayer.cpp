/*
 * Replays a recorded run by feeding its input events and clicks back on the frames they were
 * recorded for. Install puts two systems into the engine: the player, which works at frame begin,
 * and ReplayClicks, which has it play the remaining clicks at frame end. Both passes advance the
 * same cursor through the sorted inputs, so no entry is played twice.
 */
#include "game/replay/InputPlayer.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/InputState.h"
#include "engine/platform/RunReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"

#include <memory>

InputPlayer* InputPlayer::Install(engine::Engine& engine, InputRecording recording) {
    if (engine.system(kOrder) || engine.system(ReplayClicks::kOrder)) {
        engine::Debug::LogError("REPLAY: cannot replay: a recording or replay runs already");
        return nullptr;
    }
    // The cursor only moves forward and stops at the first entry of a later frame, so an entry out
    // of order would hold back those behind it.
    recording.SortInputs();
    engine::RunReport::SetCounter("replay.clicks", 0);
    engine::RunReport::SetCounter("replay.missedClicks", 0);
    auto player = std::make_unique<InputPlayer>(std::move(recording));
    InputPlayer* raw = player.get();
    engine.AdoptSystem(kOrder, std::move(player));
    engine.AdoptSystem(ReplayClicks::kOrder, std::make_unique<ReplayClicks>(engine));
    return raw;
}

void InputPlayer::LoadPrefs(const InputRecording& recording) {
    using engine::PlayerPrefs;
    // Wiped first, so that no key missing from the recording survives into the replay.
    PlayerPrefs::DeleteAll();
    for (const engine::PrefsEntry& p : recording.prefs) {
        switch (p.kind) {
            case engine::PrefsEntry::Kind::Int:
                PlayerPrefs::SetInt(p.key, p.intValue);
                break;
            case engine::PrefsEntry::Kind::Float:
                PlayerPrefs::SetFloat(p.key, p.floatValue);
                break;
            case engine::PrefsEntry::Kind::String:
                PlayerPrefs::SetString(p.key, p.stringValue);
                break;
        }
    }
}

void InputPlayer::OnFrameBegin() {
    ++frame_;
    const auto& inputs = recording_.inputs;
    // Entries left from earlier frames are caught up here, clicks included. In frame 5, a leftover
    // of frame 4 plays first, then frame 5's entries up to its first click not marked
    // `beforeInput`.
    while (next_ < inputs.size() && inputs[next_].frame <= frame_) {
        const RecordedInput& in = inputs[next_];
        // The clicks made during this frame wait for its end.
        if (in.frame == frame_ && in.click && !in.beforeInput) break;
        ++next_;
        if (in.click)
            Click(in);
        else
            engine::InputState::Feed(in.event);
    }
}

void InputPlayer::PlayFrameEndClicks() {
    const auto& inputs = recording_.inputs;
    while (next_ < inputs.size() && inputs[next_].frame == frame_ && inputs[next_].click) {
        const RecordedInput& in = inputs[next_];
        ++next_;
        Click(in);
    }
}

void InputPlayer::Click(const RecordedInput& in) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->Click(in.path)) {
        engine::RunReport::AddCounter("replay.clicks");
        return;
    }
    // Every miss is counted, but only the first is logged, as it marks where the replay diverged.
    engine::RunReport::SetCounter("replay.missedClicks", ++missedClicks_);
    if (missedClicks_ == 1)
        engine::Debug::LogWarning(engine::Fmt(
            "REPLAY: frame {}: the recorded click on \"{}\" found nothing to click; the replay has "
            "left the recorded run",
            frame_, in.path));
}

void ReplayClicks::OnFrameEnd() {
    if (auto* player = engine_.SystemAs<InputPlayer>(InputPlayer::kOrder)) player->PlayFrameEndClicks();
}
