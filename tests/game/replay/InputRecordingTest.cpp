// The recording file: what is written reads back the same, and what cannot be a recording is
// refused with the field that is wrong.

#include "engine/input/KeyCode.h"
#include "game/replay/InputRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::PrefsEntry;
using engine::TouchPhase;

// Wraps an engine event for one frame. `click` and `path` keep their defaults, which is what marks
// the entry as an event and not a click.
RecordedInput Event(int64_t frame, InputEvent e) {
    RecordedInput in;
    in.frame = frame;
    in.event = e;
    return in;
}

// Makes a click on the object at `path`. `beforeInput` tells whether it is played ahead of the
// frame's events or after them; `event` is left at its default.
RecordedInput Click(int64_t frame, std::string path, bool beforeInput) {
    RecordedInput in;
    in.frame = frame;
    in.click = true;
    in.path = std::move(path);
    in.beforeInput = beforeInput;
    return in;
}

// Fills a recording with values that are hard to carry through text, writes it, reads it into a
// fresh object and compares field by field. A new field needs a value here and a check below, or
// its loss would go unnoticed.
TEST(InputRecording, EveryKindOfInputAndPreferenceReadsBackAsWritten) {
    InputRecording r;
    r.version = "9.8.7";
    r.seed = -123456;
    r.platform = "android";
    r.scene = "game";
    r.level = "components";
    r.sdkScript = "abort";
    r.screenWidth = 720;
    r.screenHeight = 1280;
    r.headless = false;
    r.arguments = {"--record", "x.json"};
    r.frames = 5;
    // One time per frame, five in all, since a list longer than `frames` is refused. A third has
    // no short decimal form, so writing too few digits would change it and fail the exact
    // comparison below.
    r.frameSeconds = {0.0166f, 0.0171234f, 1.0f / 3.0f, 0.0f, 0.02f};
    r.sdkState = R"({"consent":"granted","game_count":4})";
    // One entry per kind plus two awkward values: a string with quotes and a line break, which
    // need escaping, and infinity, which JSON has no number for.
    r.prefs = {{"a", PrefsEntry::Kind::Int, -7, 0, ""},
               {"b", PrefsEntry::Kind::Float, 0, 0.1f, ""},
               {"c", PrefsEntry::Kind::String, 0, 0, "\"quoted\"\n"},
               {"d", PrefsEntry::Kind::Float, 0, std::numeric_limits<float>::infinity(), ""}};
    const int space = static_cast<int>(engine::KeyCode::Space);
    // Mouse buttons share the key code range, so the second button is the code after Mouse0 and
    // travels as a Key event.
    const int mouse1 = static_cast<int>(engine::KeyCode::Mouse0) + 1;
    // Listed in playing order already: in frame 1 the click before input, the two key events, then
    // the other click. The last event sits on frame 5, the highest frame a recording of 5 frames
    // accepts.
    r.inputs = {
        Click(1, "Canvas/Before", true),
        Event(1, {InputEventKind::Key, space, true, TouchPhase::Began, {}}),
        Event(1, {InputEventKind::Key, mouse1, false, TouchPhase::Began, {}}),
        Click(1, "Canvas/During", false),
        Event(2, {InputEventKind::Pointer, 0, false, TouchPhase::Began, {12.25f, 0.1f}}),
        Event(3, {InputEventKind::Touch, 4, false, TouchPhase::Canceled, {-1.5f, 1e-7f}}),
        Event(5, {InputEventKind::ReleaseAll, 0, false, TouchPhase::Began, {}}),
    };
    InputRecording back;
    std::string error;
    // Fatal on failure, because the comparisons below mean nothing for a recording that was not
    // read; the written text is printed to show what was refused.
    ASSERT_TRUE(back.FromJson(r.ToJson(), error)) << error << "\n" << r.ToJson();
    EXPECT_EQ(back.version, r.version);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.platform, r.platform);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.sdkScript, r.sdkScript);
    EXPECT_EQ(back.screenWidth, 720);
    EXPECT_EQ(back.screenHeight, 1280);
    EXPECT_FALSE(back.headless);
    EXPECT_EQ(back.arguments, r.arguments);
    EXPECT_EQ(back.frames, 5);
    EXPECT_EQ(back.frameSeconds, r.frameSeconds) << "frame times must come back bit for bit";
    EXPECT_EQ(back.sdkState, R"({"consent":"granted","game_count":4})");
    // The sizes are asserted first because the loop indexes both lists by the same position.
    ASSERT_EQ(back.prefs.size(), r.prefs.size());
    for (size_t i = 0; i < r.prefs.size(); ++i) {
        EXPECT_EQ(back.prefs[i].key, r.prefs[i].key);
        EXPECT_EQ(back.prefs[i].kind, r.prefs[i].kind);
        EXPECT_EQ(back.prefs[i].intValue, r.prefs[i].intValue);
        // An exact comparison works here even for infinity, which equals itself; a NaN would fail
        // although it had been read back correctly.
        EXPECT_EQ(back.prefs[i].floatValue, r.prefs[i].floatValue);
        EXPECT_EQ(back.prefs[i].stringValue, r.prefs[i].stringValue);
    }
    ASSERT_EQ(back.inputs.size(), r.inputs.size());
    for (size_t i = 0; i < r.inputs.size(); ++i) {
        EXPECT_EQ(back.inputs[i].frame, r.inputs[i].frame) << i;
        EXPECT_EQ(back.inputs[i].click, r.inputs[i].click) << i;
        EXPECT_EQ(back.inputs[i].path, r.inputs[i].path) << i;
        EXPECT_EQ(back.inputs[i].beforeInput, r.inputs[i].beforeInput) << i;
        // A click has no event of its own to compare, only the path and the side of the input
        // checked above.
        if (!r.inputs[i].click) {
            EXPECT_EQ(back.inputs[i].event, r.inputs[i].event) << i;
        }
    }
}

TEST(InputRecording, InputsArePlayedByFrameWithClicksAroundTheFramesEvents) {
    InputRecording r;
    // As a recorder meets them: the bot feeds the next frame's key, then clicks in this one.
    r.inputs = {Event(3, {InputEventKind::Key, 32, true, TouchPhase::Began, {}}), Click(2, "A", false),
                Click(3, "B", true), Event(2, {InputEventKind::Key, 32, false, TouchPhase::Began, {}}),
                Click(3, "C", false)};
    // Sorts by frame first and within a frame puts early clicks, then events, then the other
    // clicks. Frame 3 arrives as key, B, C and has to become B, key, C, while frame 2 moves ahead
    // of it with its key before click A.
    r.SortInputs();
    // Flattens the result into one string, so a single comparison covers the whole order: clicks
    // show their path, key events show down or up.
    std::string order;
    for (const RecordedInput& in : r.inputs)
        order += std::to_string(in.frame) +
                 (in.click ? in.path : std::string(in.event.down ? "down" : "up")) + " ";
    EXPECT_EQ(order, "2up 2A 3B 3down 3C ");
}

TEST(InputRecording, WhatIsNotARecordingIsRefusedNamingTheField) {
    // The fields these cases need to get past the format, version and seed checks. It ends in a
    // comma, so `rest` has to hold at least one more field for the text to be valid JSON.
    const std::string head =
        R"("format": "papercut input", "formatVersion": 1, "version": "0.1.0", "seed": 1, )";
    const auto file = [&](const std::string& rest) { return "{" + head + rest + "}"; };
    // `error` is only the start of the expected message, which lets a case leave out a part such
    // as the upper limit in "frames: 0 is outside 1 to".
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text is meant to break a single rule, so the message shows which check caught it. They
    // go from text that is not JSON, through the header and the top-level fields, down to single
    // inputs and preferences, where the message carries the index, as in inputs[0].key.
    const Case cases[] = {
        {"", "file: not JSON"},
        {"[1, 2]", "file: not a JSON object"},
        {R"({"format": "level", "frames": 3})", "format: not \"papercut input\""},
        {std::string(40, '[') + std::string(40, ']'), "file: nested too deeply"},
        {R"({"format": "papercut input", "formatVersion": 2, "version": "x", "seed": 1, "frames": 1})",
         "formatVersion: 2 is newer than this program reads (1)"},
        {file(R"("inputs": [])"), "frames: missing"},
        {file(R"("frames": 0)"), "frames: 0 is outside 1 to"},
        {file(R"("frames": 10, "speed": 2)"), "file: unknown field \"speed\""},
        {file(R"("frames": 10, "platform": "console")"),
         "platform: expected ios|android|desktop, got \"console\""},
        {file(R"("frames": 10, "frameSeconds": [0.1, -1])"), "frameSeconds[1]: -1 is not a frame time"},
        {file(R"("frames": 2, "frameSeconds": [0.1, 0.1, 0.1])"), "frameSeconds: 3 times for 2 frames"},
        {file(R"("frames": 10, "inputs": [{"frame": 11, "key": 32, "down": true}])"),
         "inputs[0].frame: 11 is outside 1 to 10"},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "key": 32}])"), "inputs[0]: no \"down\""},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "key": 9999, "down": true}])"),
         "inputs[0].key: 9999 is outside"},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "mouse": 0, "down": true, "x": 1}])"),
         "inputs[0]: unknown field \"x\""},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "pointer": [1]}])"),
         "inputs[0].pointer: expected [x, y]"},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "pointer": [1, "a"]}])"),
         "inputs[0].pointer: expected a number"},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "wave": true}])"),
         "inputs[0]: neither key, mouse, pointer, touch, releaseAll nor click"},
        {file(R"("frames": 10, "inputs": [{"frame": 1, "click": ""}])"), "inputs[0].click: empty path"},
        {file(R"("frames": 10, "prefs": [{"key": "a", "int": 1.5}])"),
         "prefs[0].int: expected a whole number"},
        {file(R"("frames": 10, "prefs": [{"key": "a"}])"), "prefs[0]: wants \"key\" and one of"},
        {file(R"("frames": 10, "sdkState": "granted")"), "sdkState: expected an object"},
    };
    for (const Case& c : cases) {
        InputRecording r;
        // The files built from `head` carry version 0.1.0, so a reader that stored fields before
        // it had accepted the whole file would overwrite this marker.
        r.version = "kept";
        std::string error;
        EXPECT_FALSE(r.FromJson(c.text, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the message has to begin with the expected field and text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.text << "\n got: " << error;
        EXPECT_EQ(r.version, "kept") << "a refused file changes nothing";
    }
}

}  // namespace
