// A recording is one JSON object. Its header says which program made it and what was played; its
// "inputs" list holds one small object per event or click, one a line, so a recording can be read
// and written by hand:
//
//   {"frame": 12, "key": 32, "down": true}          key (KeyCode value) pressed or released
//   {"frame": 12, "mouse": 0, "down": true}         mouse button
//   {"frame": 12, "pointer": [270, 480]}            pointer moved (game-view pixels)
//   {"frame": 12, "touch": 0, "phase": "began", "at": [270, 480]}
//   {"frame": 12, "releaseAll": true}               everything let go (the window lost focus)
//   {"frame": 40, "click": "Canvas/Retry"}          programmatic click at the end of frame 40
//   {"frame": 41, "click": "Canvas/Retry", "beforeInput": true}   ... between frames 40 and 41
//
// Reading checks every field and refuses the file at the first problem, naming it.

#include "game/replay/InputRecording.h"

#include "engine/assets/JsonValues.h"
#include "engine/core/Format.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/DeviceProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

using engine::Fmt;
using engine::InputEvent;
using engine::InputEventKind;
using engine::Json;
using engine::TouchPhase;

constexpr const char* kFormatName = "papercut input";
// A pointer input reaches depth 4: the file object, the inputs list, the input object and its
// point. The rest is room for sdkState, whose own object sits at depth 2 and so may nest 15
// levels, itself included.
constexpr int kMaxDepth = 16;
// Indexed by the numeric value of TouchPhase when writing, and cast back from the index when
// reading. The order here must therefore follow the enum, and renaming an entry makes existing
// files unreadable.
constexpr std::array<const char*, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};

Json Point(engine::Vector2 p) {
    return Json::array({engine::json::FromFloat(p.x), engine::json::FromFloat(p.y)});
}

// Writes just the fields that ReadInput accepts for the same kind of input. ReadInput refuses
// unknown fields, so a field added here must be added there too.
Json InputJson(const RecordedInput& in) {
    Json j = Json::object();
    j["frame"] = in.frame;
    if (in.click) {
        j["click"] = in.path;
        // Written only when true; ReadInput leaves the flag false when the field is absent.
        if (in.beforeInput) j["beforeInput"] = true;
        return j;
    }
    const InputEvent& e = in.event;
    switch (e.kind) {
        case InputEventKind::Key:
            // Key and mouse button events share one kind and differ by code. Codes from Mouse0 up
            // are written as a button index, so Mouse0 + 1 becomes "mouse": 1, and ReadInput adds
            // Mouse0 back.
            if (e.code >= static_cast<int>(engine::KeyCode::Mouse0))
                j["mouse"] = e.code - static_cast<int>(engine::KeyCode::Mouse0);
            else
                j["key"] = e.code;
            j["down"] = e.down;
            break;
        case InputEventKind::Pointer:
            j["pointer"] = Point(e.position);
            break;
        case InputEventKind::Touch:
            j["touch"] = e.code;
            j["phase"] = kPhaseNames[static_cast<size_t>(e.phase)];
            j["at"] = Point(e.position);
            break;
        case InputEventKind::ReleaseAll:
            j["releaseAll"] = true;
            break;
    }
    return j;
}

// Writes the key and exactly one value, whose field name carries the type. ReadPref relies on
// this: it expects two fields and takes the kind from the second one's name.
Json PrefJson(const engine::PrefsEntry& p) {
    Json j = Json::object();
    j["key"] = p.key;
    switch (p.kind) {
        case engine::PrefsEntry::Kind::Int:
            j["int"] = p.intValue;
            break;
        case engine::PrefsEntry::Kind::Float:
            j["float"] = engine::json::FromFloat(p.floatValue);
            break;
        case engine::PrefsEntry::Kind::String:
            j["string"] = p.stringValue;
            break;
    }
    return j;
}

// Deepest nesting of brackets outside strings; the parser is recursive, so a hostile file is
// refused before it is parsed.
int NestingDepth(std::string_view text) {
    // Scans the text once without building anything. Brackets inside strings do not count, so
    // {"a": "[["} has depth 1. Stray closing brackets can push the count below zero, but the
    // parser then rejects such text at the first of them.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // A character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string, and in a pair of backslashes the second does not escape what
            // follows.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

/// Field readers: each returns false with `error` naming the field ("where.name: ...").
struct Reader {
    // Refers to the caller's string, which must outlive the reader. It is written only on failure,
    // so a successful read leaves its old text in place.
    std::string& error;

    // Returns false so that callers can report and leave in one statement, or use it as the last
    // operand of an || chain.
    bool Fail(std::string_view where, std::string_view what) {
        error = Fmt("{}: {}", where, what);
        return false;
    }
    bool Int(const Json& j, std::string_view where, long long lo, long long hi, long long& out) {
        // A number written with a fraction or exponent counts as floating point, so 12.0 is
        // refused where 12 is accepted.
        if (!j.is_number_integer()) return Fail(where, Fmt("expected a whole number, got {}", j.dump()));
        // Values above the signed range would wrap when converted: 18446744073709551615 would
        // become -1, which is a valid seed. Any unsigned value above hi is mapped to hi + 1
        // instead, so the range check below refuses it. This needs hi to be below the largest long
        // long.
        const long long v =
            j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                ? hi + 1
                : j.get<long long>();
        if (v < lo || v > hi) return Fail(where, Fmt("{} is outside {} to {}", j.dump(), lo, hi));
        out = v;
        return true;
    }
    bool Number(const Json& j, std::string_view where, float& out) {
        if (!j.is_number()) return Fail(where, Fmt("expected a number, got {}", j.dump()));
        const double v = j.get<double>();
        // Checked as a double before narrowing, since converting a value beyond the float range is
        // undefined. For example, 1e39 is refused because the largest float is about 3.4e38.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return Fail(where, Fmt("{} is not a finite number", j.dump()));
        out = static_cast<float>(v);
        return true;
    }
    bool Text(const Json& j, std::string_view where, std::string& out) {
        if (!j.is_string()) return Fail(where, Fmt("expected a string, got {}", j.dump()));
        out = j.get<std::string>();
        return true;
    }
    bool Bool(const Json& j, std::string_view where, bool& out) {
        if (!j.is_boolean()) return Fail(where, Fmt("expected true or false, got {}", j.dump()));
        out = j.get<bool>();
        return true;
    }
    bool PointAt(const Json& j, std::string_view where, engine::Vector2& out) {
        if (!j.is_array() || j.size() != 2) return Fail(where, Fmt("expected [x, y], got {}", j.dump()));
        // Stops at the first bad coordinate, so x may already be stored when y fails. Callers
        // discard the whole result on failure.
        return Number(j[0], where, out.x) && Number(j[1], where, out.y);
    }
    // Every key of `j` must be one of `known`.
    bool OnlyKeys(const Json& j, std::string_view where, std::initializer_list<std::string_view> known) {
        // Makes a misspelled optional field an error instead of silently falling back to its
        // default, such as "beforeinput" on a click.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (std::string_view k : known)
                ok = ok || it.key() == k;
            if (!ok) return Fail(where, Fmt("unknown field \"{}\"", it.key()));
        }
        return true;
    }
};

// Picks the kind of input from the field present, then lets OnlyKeys refuse fields of other kinds,
// so an object describing two inputs fails instead of losing one. Expects a default-constructed
// `out`, because optional fields that are absent are left untouched.
bool ReadInput(Reader& r, const Json& j, const std::string& where, int64_t frames, RecordedInput& out) {
    if (!j.is_object()) return r.Fail(where, Fmt("expected an object, got {}", j.dump()));
    // Presence is tested before indexing here and in the other readers, because operator[] on a
    // const JSON object requires the key to exist.
    if (!j.contains("frame")) return r.Fail(where, "no \"frame\"");
    long long frame = 0;
    // Frames run from 1 to the recording's total, which is why FromJson reads "frames" before the
    // inputs. With 100 frames, an input at frame 101 is refused.
    if (!r.Int(j["frame"], where + ".frame", 1, std::max<int64_t>(frames, 1), frame)) return false;
    out.frame = frame;
    InputEvent& e = out.event;
    if (j.contains("click")) {
        out.click = true;
        if (!r.OnlyKeys(j, where, {"frame", "click", "beforeInput"})) return false;
        if (!r.Text(j["click"], where + ".click", out.path)) return false;
        // A click is found by its path alone, so an empty one could name no object.
        if (out.path.empty()) return r.Fail(where + ".click", "empty path");
        return !j.contains("beforeInput") ||
               r.Bool(j["beforeInput"], where + ".beforeInput", out.beforeInput);
    }
    long long n = 0;
    if (j.contains("key") || j.contains("mouse")) {
        // If both "key" and "mouse" are present, the mouse form is chosen and OnlyKeys then
        // reports "key" as unknown.
        const bool mouse = j.contains("mouse");
        if (!r.OnlyKeys(j, where, {"frame", mouse ? "mouse" : "key", "down"})) return false;
        e.kind = InputEventKind::Key;
        const int mouse0 = static_cast<int>(engine::KeyCode::Mouse0);
        if (mouse) {
            if (!r.Int(j["mouse"], where + ".mouse", 0, engine::kMouseButtonCount - 1, n)) return false;
            e.code = mouse0 + static_cast<int>(n);
        } else {
            // Stops just below Mouse0, so a button can be written only as "mouse", matching what
            // InputJson produces.
            if (!r.Int(j["key"], where + ".key", 1, mouse0 - 1, n)) return false;
            e.code = static_cast<int>(n);
        }
        if (!j.contains("down")) return r.Fail(where, "no \"down\"");
        return r.Bool(j["down"], where + ".down", e.down);
    }
    if (j.contains("pointer")) {
        e.kind = InputEventKind::Pointer;
        return r.OnlyKeys(j, where, {"frame", "pointer"}) &&
               r.PointAt(j["pointer"], where + ".pointer", e.position);
    }
    if (j.contains("touch")) {
        e.kind = InputEventKind::Touch;
        if (!r.OnlyKeys(j, where, {"frame", "touch", "phase", "at"})) return false;
        if (!r.Int(j["touch"], where + ".touch", 0, 1023, n)) return false;
        e.code = static_cast<int>(n);
        std::string phase;
        // Fail here replaces the message Text may have left, so a missing phase and one that is
        // not a string read the same.
        if (!j.contains("phase") || !r.Text(j["phase"], where + ".phase", phase))
            return r.Fail(where + ".phase", "expected one of began|moved|stationary|ended|canceled");
        bool found = false;
        for (size_t i = 0; i < kPhaseNames.size(); ++i)
            if (phase == kPhaseNames[i]) {
                e.phase = static_cast<TouchPhase>(i);
                found = true;
            }
        if (!found)
            return r.Fail(where + ".phase",
                          Fmt("expected one of began|moved|stationary|ended|canceled, got \"{}\"", phase));
        if (!j.contains("at")) return r.Fail(where, "no \"at\"");
        return r.PointAt(j["at"], where + ".at", e.position);
    }
    if (j.contains("releaseAll")) {
        e.kind = InputEventKind::ReleaseAll;
        bool yes = false;
        if (!r.OnlyKeys(j, where, {"frame", "releaseAll"}) ||
            !r.Bool(j["releaseAll"], where + ".releaseAll", yes))
            return false;
        // False is a valid boolean but would describe an event that does nothing, so it is
        // refused.
        return yes || r.Fail(where + ".releaseAll", "only true means anything");
    }
    return r.Fail(where, "neither key, mouse, pointer, touch, releaseAll nor click");
}

bool ReadPref(Reader& r, const Json& j, const std::string& where, engine::PrefsEntry& out) {
    if (!j.is_object()) return r.Fail(where, Fmt("expected an object, got {}", j.dump()));
    if (!j.contains("key") || !r.Text(j["key"], where + ".key", out.key))
        return r.Fail(where, "no \"key\" string");
    // With "key" known to be present, a size of 2 leaves exactly one other field. An entry with
    // both "int" and "float" has three and fails here; one with an unknown second field falls
    // through to the last line.
    if (j.size() != 2) return r.Fail(where, "wants \"key\" and one of \"int\", \"float\", \"string\"");
    long long n = 0;
    if (j.contains("int")) {
        out.kind = engine::PrefsEntry::Kind::Int;
        if (!r.Int(j["int"], where + ".int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   n))
            return false;
        out.intValue = static_cast<int>(n);
        return true;
    }
    if (j.contains("float")) {
        out.kind = engine::PrefsEntry::Kind::Float;
        const Json& v = j["float"];
        // JSON has no literal for these values, so they travel as the strings "nan", "inf" and
        // "-inf". Plain numbers go through Number, which accepts finite values only.
        if (v.is_string()) {  // the store keeps what the game wrote, NaN and infinities included
            const std::string s = v.get<std::string>();
            if (s == "nan")
                out.floatValue = std::numeric_limits<float>::quiet_NaN();
            else if (s == "inf")
                out.floatValue = std::numeric_limits<float>::infinity();
            else if (s == "-inf")
                out.floatValue = -std::numeric_limits<float>::infinity();
            else
                return r.Fail(where + ".float", Fmt("expected a number, got {}", v.dump()));
            return true;
        }
        return r.Number(v, where + ".float", out.floatValue);
    }
    if (j.contains("string")) {
        out.kind = engine::PrefsEntry::Kind::String;
        return r.Text(j["string"], where + ".string", out.stringValue);
    }
    return r.Fail(where, "wants one of \"int\", \"float\", \"string\"");
}

// Within a frame: clicks made before it, then its input events, then the clicks made during it.
int PlayOrder(const RecordedInput& in) {
    // For frame 41, a beforeInput click ranks 0, a key event 1 and an ordinary click 2, so they
    // play in that order however they were listed.
    return in.click ? (in.beforeInput ? 0 : 2) : 1;
}

}  // namespace

void InputRecording::SortInputs() {
    // The sort must be stable: a press and release in the same frame compare equal, and swapping
    // them would leave the key held.
    std::stable_sort(inputs.begin(), inputs.end(), [](const RecordedInput& a, const RecordedInput& b) {
        return std::pair(a.frame, PlayOrder(a)) < std::pair(b.frame, PlayOrder(b));
    });
}

std::string InputRecording::ToJson() const {
    Json header = Json::object();
    header["format"] = kFormatName;
    header["formatVersion"] = kFormatVersion;
    header["version"] = version;
    header["seed"] = seed;
    header["platform"] = platform;
    header["scene"] = scene;
    header["level"] = level;
    header["sdkScript"] = sdkScript;
    header["screen"] = Json::array({screenWidth, screenHeight});
    header["headless"] = headless;
    header["arguments"] = arguments;
    header["frames"] = frames;
    // Starts false for an empty list, which also keeps front() from being called on one.
    bool uniform = !frameSeconds.empty();
    for (const float s : frameSeconds)
        uniform = uniform && s == frameSeconds.front();
    // A constant-step run of 600 frames stores one number instead of 600. The count must match as
    // well, because FromJson spreads a single number over all frames: three equal times for five
    // frames stay a list, or they would be read back as five.
    if (uniform && frameSeconds.size() == static_cast<size_t>(frames)) {
        header["frameSeconds"] = engine::json::FromFloat(frameSeconds.front());
    } else {
        Json list = Json::array();
        for (const float s : frameSeconds)
            list.push_back(engine::json::FromFloat(s));
        header["frameSeconds"] = std::move(list);
    }
    if (!sdkState.empty()) {
        // Parsed without exceptions, so text that is not valid JSON gives a discarded value, fails
        // the object test and is left out. The state is stored as a nested object, not as a quoted
        // string.
        const Json state = Json::parse(sdkState, nullptr, false);
        if (state.is_object()) header["sdkState"] = state;
    }
    Json prefList = Json::array();
    for (const engine::PrefsEntry& p : prefs)
        prefList.push_back(PrefJson(p));
    header["prefs"] = std::move(prefList);

    // Assembled by hand to put each header field and each input on its own line. The comma after
    // every header line is valid because "inputs" always follows, and an empty list closes on the
    // same line as [].
    std::string text = "{\n";
    for (auto it = header.begin(); it != header.end(); ++it)
        text += Fmt("  {}: {},\n", Json(it.key()).dump(), it.value().dump());
    text += "  \"inputs\": [";
    for (size_t i = 0; i < inputs.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + InputJson(inputs[i]).dump();
    text += inputs.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

bool InputRecording::FromJson(std::string_view text, std::string& error) {
    Reader r{error};
    // Must come before the parse, whose recursion grows with the nesting.
    if (NestingDepth(text) > kMaxDepth) return r.Fail("file", "nested too deeply to be a recording");
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return r.Fail("file", "not JSON");
    if (!j.is_object()) return r.Fail("file", "not a JSON object");
    // A format value of another type, such as a number, also compares unequal and is refused here.
    if (!j.contains("format") || j["format"] != kFormatName)
        return r.Fail("format", Fmt("not \"{}\": this is not an input recording", kFormatName));
    if (!r.OnlyKeys(
            j, "file",
            {"format", "formatVersion", "version", "seed", "platform", "scene", "level", "sdkScript",
             "screen", "headless", "arguments", "frames", "frameSeconds", "sdkState", "prefs", "inputs"}))
        return false;
    long long n = 0;
    if (!j.contains("formatVersion") || !r.Int(j["formatVersion"], "formatVersion", 1, 1 << 20, n))
        return r.Fail("formatVersion", "missing or not a whole number");
    if (n > kFormatVersion)
        return r.Fail("formatVersion", Fmt("{} is newer than this program reads ({})", n, kFormatVersion));

    // Fields are collected in a fresh object, so absent optional ones keep the struct's defaults,
    // such as a 540 by 960 screen, and a failure part-way leaves this recording unchanged.
    InputRecording out;
    if (!j.contains("version") || !r.Text(j["version"], "version", out.version))
        return r.Fail("version", "missing program version");
    if (!j.contains("seed")) return r.Fail("seed", "missing");
    if (!r.Int(j["seed"], "seed", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               n))
        return false;
    out.seed = static_cast<int32_t>(n);
    if (j.contains("platform")) {
        if (!r.Text(j["platform"], "platform", out.platform)) return false;
        engine::DeviceProfile profile;
        // Only checks that the name is known; the parsed profile is dropped and the text is what
        // the recording keeps.
        if (!engine::ParseDeviceProfile(out.platform, profile))
            return r.Fail("platform", Fmt("expected ios|android|desktop, got \"{}\"", out.platform));
    }
    // Pairs each optional text field with the member it fills; an absent one leaves its member
    // empty.
    for (auto [key, field] : {std::pair{"scene", &out.scene}, std::pair{"level", &out.level},
                              std::pair{"sdkScript", &out.sdkScript}})
        if (j.contains(key) && !r.Text(j[key], key, *field)) return false;
    if (j.contains("screen")) {
        const Json& s = j["screen"];
        long long w = 0, h = 0;
        if (!s.is_array() || s.size() != 2)
            return r.Fail("screen", Fmt("expected [width, height], got {}", s.dump()));
        if (!r.Int(s[0], "screen[0]", 1, 16384, w) || !r.Int(s[1], "screen[1]", 1, 16384, h)) return false;
        out.screenWidth = static_cast<int>(w);
        out.screenHeight = static_cast<int>(h);
    }
    if (j.contains("headless") && !r.Bool(j["headless"], "headless", out.headless)) return false;
    if (j.contains("arguments")) {
        const Json& a = j["arguments"];
        if (!a.is_array()) return r.Fail("arguments", "expected a list of strings");
        for (size_t i = 0; i < a.size(); ++i) {
            std::string arg;
            if (!r.Text(a[i], Fmt("arguments[{}]", i), arg)) return false;
            out.arguments.push_back(std::move(arg));
        }
    }
    if (!j.contains("frames")) return r.Fail("frames", "missing");
    // At least one frame is required; a recorder that saw none writes no file.
    if (!r.Int(j["frames"], "frames", 1, std::numeric_limits<int32_t>::max(), n)) return false;
    out.frames = n;
    if (j.contains("frameSeconds")) {
        const Json& f = j["frameSeconds"];
        // Accepts 0 and 10 themselves. The range is tested after Number has ruled out non-finite
        // values, and the message quotes the text of the file.
        auto one = [&](const Json& v, const std::string& where, float& s) {
            if (!r.Number(v, where, s)) return false;
            return (s >= 0.0f && s <= 10.0f) ||
                   r.Fail(where, Fmt("{} is not a frame time from 0 to 10 s", v.dump()));
        };
        if (f.is_array()) {
            // A shorter list is accepted and kept short, but extra times would belong to no frame
            // and are refused.
            if (f.size() > static_cast<size_t>(out.frames))
                return r.Fail("frameSeconds", Fmt("{} times for {} frames", f.size(), out.frames));
            for (size_t i = 0; i < f.size(); ++i) {
                float s = 0;
                if (!one(f[i], Fmt("frameSeconds[{}]", i), s)) return false;
                out.frameSeconds.push_back(s);
            }
        } else {
            float s = 0;
            if (!one(f, "frameSeconds", s)) return false;
            // Expands the single-number form that ToJson writes for a constant step, giving one
            // entry per frame.
            out.frameSeconds.assign(static_cast<size_t>(out.frames), s);
        }
    }
    if (j.contains("sdkState")) {
        if (!j["sdkState"].is_object())
            return r.Fail("sdkState", Fmt("expected an object, got {}", j["sdkState"].dump()));
        // Stored again as compact text, so spacing may differ from the file while the content is
        // the same.
        out.sdkState = j["sdkState"].dump();
    }
    if (j.contains("prefs")) {
        const Json& p = j["prefs"];
        if (!p.is_array()) return r.Fail("prefs", "expected a list");
        for (size_t i = 0; i < p.size(); ++i) {
            engine::PrefsEntry entry;
            if (!ReadPref(r, p[i], Fmt("prefs[{}]", i), entry)) return false;
            out.prefs.push_back(std::move(entry));
        }
    }
    if (j.contains("inputs")) {
        const Json& list = j["inputs"];
        if (!list.is_array()) return r.Fail("inputs", "expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            RecordedInput in;
            if (!ReadInput(r, list[i], Fmt("inputs[{}]", i), out.frames, in)) return false;
            out.inputs.push_back(std::move(in));
        }
    }
    // Hand-written files may list inputs in any order, so they are sorted before use. The result
    // replaces this object only now, once every field has been accepted.
    out.SortInputs();
    *this = std::move(out);
    return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    if (engine::WriteFileAtomic(path, ToJson())) return true;
    error = Fmt("cannot write {}", path);
    return false;
}

bool InputRecording::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overloads report failure by returning false instead of throwing. A directory
    // gives "not a file"; a missing path gives "no such file".
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "not a file" : "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open it";
        return false;
    }
    in.seekg(0, std::ios::end);
    // The size is taken by seeking to the end, and tellg gives -1 on failure, which must be caught
    // before the cast to unsigned below turns it into a huge number.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read it";
        return false;
    }
    // Tested before the contents are read into memory. The limit is 256 << 20, or 268435456 bytes,
    // and a file of exactly that size is still accepted.
    if (static_cast<uint64_t>(size) > kMaxFileBytes) {
        error = Fmt("{} bytes is more than a recording may have ({})", size, kMaxFileBytes);
        return false;
    }
    // Back to the start, since measuring left the position at the end and nothing would be read
    // from there.
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), error);
}
