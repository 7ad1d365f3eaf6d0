// The options live in one table that drives both the parser and the --help text, so an
// option cannot be accepted without being documented.

#include "engine/platform/CommandLine.h"

#include "engine/core/Format.h"

#include <charconv>
#include <functional>
#include <limits>

namespace engine {
namespace {

using Setter = std::function<bool(LaunchOptions&, std::string_view value, std::string& error)>;

// One row of the option table. The texts are views, so they must point at string literals or other
// storage that outlives the table. Parse takes an empty valueName as the mark of a flag, and Usage
// then prints the name alone.
struct OptionInfo {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    std::string_view description;
    std::string_view defaultText;  // empty when there is nothing to say
    // Checks the value and stores it in the options; on a bad value it returns false with the
    // message for the user in `error`. Empty for --help and --version, which Parse handles by name
    // and must not call through here.
    Setter set;
};

// Accepts the text only when the whole of it is one number that fits T. from_chars stops at the
// first character it cannot use, so "12abc" leaves ptr before the 'a' and is refused; a leading
// space or '+' is refused too. `out` may already have been written when this returns false, so
// callers must not use it then.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Makes a setter for a whole number from lo to hi, both included. The number is read as long long
// and compared before the cast, so --frames 3000000000 gets the range message instead of being cut
// to 32 bits. lo and hi must themselves fit the field's type. The lambda captures by copy because
// it lives on in the table after this function has returned.
template <typename T>
Setter IntIn(T LaunchOptions::*field, std::string_view option, long long lo, long long hi) {
    return [=](LaunchOptions& o, std::string_view v, std::string& error) {
        long long n = 0;
        if (!ParseWhole(v, n) || n < lo || n > hi) {
            error = Fmt("{} wants a whole number from {} to {}, not '{}'", option, lo, hi, v);
            return false;
        }
        o.*field = static_cast<T>(n);
        return true;
    };
}

// Makes a setter for one word out of a fixed list, compared exactly and with case. `apply` gets
// the position of the word, so the order of `names` carries meaning for the caller. A miss lists
// the choices, as in "--vsync wants on|off, not 'yes'".
Setter Choice(std::string_view option, std::vector<std::string_view> names,
              std::function<void(LaunchOptions&, size_t)> apply) {
    return [=](LaunchOptions& o, std::string_view v, std::string& error) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (v == names[i]) {
                apply(o, i);
                return true;
            }
        }
        std::string list;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i) list.push_back('|');
            list.append(names[i]);
        }
        error = Fmt("{} wants {}, not '{}'", option, list, v);
        return false;
    };
}

// Refuses an empty value because an empty path in the options means "not given": --report= would
// otherwise be silently ignored. Whether the path exists is not looked at here.
Setter Text(std::string LaunchOptions::*field, std::string_view option) {
    return [=](LaunchOptions& o, std::string_view v, std::string& error) {
        if (v.empty()) {
            error = Fmt("{} wants a non-empty path", option);
            return false;
        }
        o.*field = std::string(v);
        return true;
    };
}

/// A name that stays a single file inside its folder: letters, digits, '_', '-' and '.', not
/// starting with '.' (so neither "." nor ".." nor a hidden file), without path separators.
bool IsPlainFileName(std::string_view v) {
    // The name becomes part of a path under assets/levels, so this check keeps it inside that
    // folder. "components" passes; "a/b" fails on the slash and "" on its length.
    if (v.empty() || v.front() == '.' || v.size() > 128) return false;
    for (const char c : v) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    // Two dots in a row are refused anywhere in the name, so "a..b" fails although each of its
    // characters is allowed.
    return v.find("..") == std::string_view::npos;
}

// A flag can only switch its field on; giving it twice changes nothing, and there is no value to
// read or message to write.
Setter Flag(bool LaunchOptions::*field) {
    return [=](LaunchOptions& o, std::string_view, std::string&) {
        o.*field = true;
        return true;
    };
}

// Built on the first call and constant afterwards, so the pointer Parse takes to a row stays
// valid. The rows stand in the order in which --help prints them. The name passed to a setter
// factory is only for its messages and has to repeat the row's own name.
const std::vector<OptionInfo>& Options() {
    static const std::vector<OptionInfo> options = {
        {"--headless", "",
         "Run without a window: fixed 1/60 s frames as fast as the CPU allows; without --frames or "
         "--seconds it runs until the game quits or is interrupted (Ctrl+C)",
         "off; also chosen when no display is found", Flag(&LaunchOptions::headless)},
        {"--frames", "N", "Stop after N frames (headless or windowed)", "no limit",
         IntIn(&LaunchOptions::frames, "--frames", 1, std::numeric_limits<int32_t>::max())},
        {"--seconds", "S", "Stop after S seconds of game time (simulated when headless)", "no limit",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             double s = 0;
             // Written as !(s > 0.0) rather than s <= 0.0 because from_chars also reads "nan", for
             // which both comparisons are false; this form refuses it. "inf" falls to the upper
             // limit.
             if (!ParseWhole(v, s) || !(s > 0.0) || s > 1e7) {
                 error = Fmt("--seconds wants a positive number of seconds, not '{}'", v);
                 return false;
             }
             o.seconds = s;
             return true;
         }},
        {"--data", "DIR", "Folder for preferences, saves and logs (created when missing)",
         "$XDG_DATA_HOME/papercut, else ~/.local/share/papercut", Text(&LaunchOptions::dataDir, "--data")},
        {"--assets", "DIR", "Folder of the game's data files",
         "<program dir>/../share/papercut/assets if present, else the source tree's assets",
         Text(&LaunchOptions::assetsDir, "--assets")},
        {"--platform", "ios|android|desktop", "Device the game presents itself as", "ios",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             if (ParseDeviceProfile(v, o.platform)) return true;
             error = Fmt("--platform wants ios|android|desktop, not '{}'", v);
             return false;
         }},
        {"--seed", "N", "Seed of the random generator, for reproducible runs", "seeded from the clock",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             int32_t n = 0;
             // Parsed straight into 32 bits, so a number out of range fails in ParseWhole and
             // negative seeds are fine. A seed of 0 is a real seed, since the option is kept as an
             // optional and not marked by a special number.
             if (!ParseWhole(v, n)) {
                 error = Fmt("--seed wants a whole number from {} to {}, not '{}'",
                             std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v);
                 return false;
             }
             o.seed = n;
             return true;
         }},
        {"--window", "WxH", "Window size in screen points (headless: the game view in pixels)",
         "540x960, shrunk to fit a smaller screen",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             const size_t x = v.find('x');
             int w = 0, h = 0;
             // The missing 'x' must be tested first, as the calls to substr rely on its position.
             // For "540x960" x is 3, giving "540" and "960"; "540x" leaves an empty height, which
             // ParseWhole refuses. A capital 'X' is not a separator.
             if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), w) ||
                 !ParseWhole(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                 error =
                     Fmt("--window wants WIDTHxHEIGHT from 1x1 to 16384x16384, like 540x960, not '{}'", v);
                 return false;
             }
             o.windowWidth = w;
             o.windowHeight = h;
             o.windowSizeGiven = true;
             return true;
         }},
        {"--fullscreen", "", "Fill the screen (the game view stays 9:16, with bars)", "windowed",
         Flag(&LaunchOptions::fullscreen)},
        {"--mute", "", "No sound: the game runs silent (the sound setting is kept)", "sound on",
         Flag(&LaunchOptions::mute)},
        {"--random-input", "",
         "A random finger plays: press and release at random moments (seeded by --seed)", "off",
         Flag(&LaunchOptions::randomInput)},
        {"--sdk-script", "complete|abort|unavailable|unloaded",
         "Scripted ads: every ad watched, every ad closed early, no ads at all, or videos that never load",
         "ads shown as overlays the player closes",
         Choice("--sdk-script", {"complete", "abort", "unavailable", "unloaded"},
                [](LaunchOptions& o, size_t i) {
                    // Indexed by the position in the list given to Choice above, so both lists
                    // must keep the same words in the same order.
                    static constexpr const char* kNames[] = {"complete", "abort", "unavailable", "unloaded"};
                    o.sdkScript = kNames[i];
                })},
        {"--scene", "NAME",
         "Start in the named scene of assets/scenes/scenes.json (\"sandbox\": a strip to fly, R restarts)",
         "the first scene",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             if (v.empty()) {
                 error = "--scene wants the name of a scene, like sandbox";
                 return false;
             }
             o.scene = std::string(v);
             return true;
         }},
        {"--level", "NAME",
         "Play the level assets/levels/NAME.json whatever the level number (\"components\": every "
         "level piece once, then the tower)",
         "the level number's level",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             if (!IsPlainFileName(v)) {
                 error = Fmt(
                     "--level wants the plain name of a file of assets/levels, like components, not '{}'", v);
                 return false;
             }
             o.level = std::string(v);
             return true;
         }},
        {"--record", "FILE",
         "Write the run's input (seed, device, options, the events of every frame, interface clicks) as "
         "JSON at the end, for --replay",
         "none", Text(&LaunchOptions::recordPath, "--record")},
        {"--replay", "FILE",
         "Play a file written by --record instead of the live input, with its seed, device, options and "
         "frame times (headless or in a window)",
         "none", Text(&LaunchOptions::replayPath, "--replay")},
        {"--report", "FILE", "Write a JSON summary of the run (frames, timings, memory, counters) at the end",
         "none", Text(&LaunchOptions::reportPath, "--report")},
        {"--screenshot", "FILE",
         "Save the last frame as a PNG; needs --frames or --seconds and the renderer (fails the run without)",
         "none", Text(&LaunchOptions::screenshotPath, "--screenshot")},
        {"--vsync", "on|off", "Wait for the display's refresh (off: pace to --fps)", "on",
         Choice("--vsync", {"on", "off"}, [](LaunchOptions& o, size_t i) { o.vsync = i == 0; })},
        {"--fps", "N", "Target frame rate when vsync is off; 0 for no cap", "60",
         IntIn(&LaunchOptions::fps, "--fps", 0, 1000)},
        {"--bot", "",
         "The bot plays the game through the finger and the buttons and prints a table of each "
         "level (scripted ads unless --sdk-script is given; exit status 1 when a level is lost)",
         "off", Flag(&LaunchOptions::bot)},
        {"--levels", "A-B",
         "Level numbers the bot plays, from A to B (A alone: that level); sets the stored level number "
         "to A first, so give a scratch --data",
         "the stored level only",
         [](LaunchOptions& o, std::string_view v, std::string& error) {
             const size_t dash = v.find('-');
             int a = 0, b = 0;
             // Without a dash the one number serves as both ends: "5" gives 5 to 5, and "0-5"
             // gives 0 to 5. A leading dash leaves nothing before it, so "-5" fails as an empty
             // number instead of being read as negative, and "5-3" fails on b < a.
             const bool ok = dash == std::string_view::npos
                                 ? ParseWhole(v, a) && (b = a, true)
                                 : ParseWhole(v.substr(0, dash), a) && ParseWhole(v.substr(dash + 1), b);
             if (!ok || a < 0 || b < a || b > 100000) {
                 error = Fmt("--levels wants A-B with 0 <= A <= B, like 0-5, not '{}'", v);
                 return false;
             }
             o.botFirstLevel = a;
             o.botLastLevel = b;
             return true;
         }},
        {"--tries", "N", "Tries the bot has per level before the run stops on it", "3",
         IntIn(&LaunchOptions::botTries, "--tries", 1, 1000)},
        {"--log-level", "info|warning|error", "Lowest level of log lines shown in the terminal", "info",
         Choice("--log-level", {"info", "warning", "error"},
                [](LaunchOptions& o, size_t i) { o.logLevel = static_cast<LogLevel>(i); })},
        {"--check-levels", "",
         "Check every shipped level, section and prefab, print a table of what is broken and exit (3 when "
         "anything is)",
         "", Flag(&LaunchOptions::checkLevels)},
        {"--help", "", "Show this text and exit", "", nullptr},
        {"--version", "", "Show the version and exit", "", nullptr},
    };
    return options;
}

}  // namespace

CommandLineResult CommandLine::Parse(int argc, const char* const* argv) {
    // Starts at 1 to leave out the program's name, so the arguments kept for the run report do not
    // contain it.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args);
}

// Reads the arguments from left to right and stops at the first error, then checks the rules that
// involve several options. Those checks wait until the end so that the order of the options does
// not matter. An option given twice takes its last value.
CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLineResult result;
    result.options.arguments = args;
    // Returns a copy of the result, with the options set so far still in it, so the caller must
    // look at `action` before using them.
    auto fail = [&](std::string message) {
        result.action = LaunchAction::Error;
        result.error = std::move(message);
        return result;
    };
    bool help = false, version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Also turns away a bare "--" and short forms such as "-h"; there are no positional
        // arguments.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return fail(Fmt("unexpected argument '{}'", arg));
        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInline = false;
        // Only the first '=' splits, so --data=/tmp/a=b gives the folder "/tmp/a=b". hasInline
        // tells "--data=", an empty value for the setter to judge, from "--data", which takes the
        // next argument.
        if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        const OptionInfo* option = nullptr;
        for (const OptionInfo& o : Options())
            if (o.name == name) option = &o;
        if (!option) return fail(Fmt("unknown option '{}'", name));

        if (option->valueName.empty()) {
            if (hasInline) return fail(Fmt("{} takes no value", name));
            if (name == "--help")
                help = true;
            else if (name == "--version")
                version = true;
            else {
                std::string unused;
                option->set(result.options, {}, unused);
            }
            continue;
        }
        std::string_view value = inlineValue;
        if (!hasInline) {
            if (i + 1 >= args.size()) return fail(Fmt("{} needs a value ({})", name, option->valueName));
            // The next argument is taken whatever it looks like: "--frames --mute" fails because
            // "--mute" is not a number, but "--data --mute" makes "--mute" the folder. Advancing i
            // keeps the value from being read as an option itself.
            value = args[++i];
        }
        std::string error;
        if (!option->set(result.options, value, error)) return fail(error);
    }
    // Acted on only after every argument has been read, so a mistake anywhere on the line is
    // reported even next to --help. Both requests come before the combined checks, and --help wins
    // when both are given.
    if (help) {
        result.action = LaunchAction::Help;
        return result;
    }
    if (version) {
        result.action = LaunchAction::Version;
        return result;
    }
    LaunchOptions& o = result.options;
    // A first level of 0 or more means that --levels was given, as its setter refuses negative
    // numbers.
    if (o.botFirstLevel >= 0 && !o.bot) return fail("--levels is for the bot: add --bot");
    // Fills in the scripted ads only when --sdk-script was not given, so a choice made by the user
    // stands wherever --bot is on the line.
    if (o.bot && o.sdkScript.empty()) o.sdkScript = "complete";
    if (!o.recordPath.empty() && !o.replayPath.empty())
        return fail("--record and --replay cannot be combined: a replay plays a recording as it is");
    // Zero means "no limit given" for both, since their setters accept only numbers above zero.
    if (!o.screenshotPath.empty() && o.frames == 0 && o.seconds == 0.0)
        return fail("--screenshot needs --frames N or --seconds S to know which frame to save");
    return result;
}

std::string CommandLine::Usage() {
    std::string text =
        "Usage: papercut [options]\n"
        "\n"
        "Options:\n";
    // Descriptions start after 28 characters. "  --frames N" is 12 long and gets 16 spaces; "
    // --platform ios|android|desktop" is 32 long, so its description moves to the next line,
    // indented by 28. Text that fills the column exactly also moves down, so name and description
    // never touch.
    constexpr size_t kColumn = 28;
    for (const OptionInfo& o : Options()) {
        std::string line = "  ";
        line.append(o.name);
        if (!o.valueName.empty()) {
            line.push_back(' ');
            line.append(o.valueName);
        }
        if (line.size() < kColumn) {
            line.append(kColumn - line.size(), ' ');
        } else {
            line.push_back('\n');
            line.append(kColumn, ' ');
        }
        line.append(o.description);
        if (!o.defaultText.empty()) {
            line.append(" [default: ");
            line.append(o.defaultText);
            line.push_back(']');
        }
        line.push_back('\n');
        text.append(line);
    }
    text +=
        "\n"
        "Without a display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER all unset) the game runs headless.\n"
        "Escape or closing the window ends a windowed run.\n"
        "Exit codes: 0 normal end, 1 start-up or run failure, 2 bad command line, 3 --check-levels found "
        "problems.\n";
    return text;
}

}  // namespace engine
