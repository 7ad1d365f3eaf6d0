/*
 * Pins down how CommandLine::Parse turns arguments into a result holding an action, the options
 * and an error text, and what the usage text has to mention. Two tables carry the bulk of it:
 * accepted command lines are judged by a predicate over the parsed options, rejected ones by a
 * fragment that the error must contain. The other tests cover the defaults, the actions that take
 * the place of a run, and the argc/argv form of Parse.
 */
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::CommandLine;
using engine::DeviceProfile;
using engine::LaunchAction;
using engine::LaunchOptions;
using engine::LogLevel;

namespace {

// One accepted command line with the predicate its options must satisfy. A predicate looks only at
// the fields its row is about, so a side effect on another field goes unnoticed here.
struct Good {
    // Arguments without the program name, which belongs only to the argc/argv form.
    std::vector<std::string> args;
    std::function<bool(const LaunchOptions&)> check;
};

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const auto r = CommandLine::Parse({});
    // Stops the test with the parser's own reason, since the options are of interest only when the
    // action is Run.
    ASSERT_EQ(r.action, LaunchAction::Run) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_FALSE(o.headless);
    // Zero frames and zero seconds can only mean that no limit was given, because an explicit
    // --frames 0 or --seconds 0 is rejected as an error.
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.seconds, 0.0);
    EXPECT_EQ(o.platform, DeviceProfile::iOS);
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    // Tells the default 540x960 apart from a size that was asked for with --window.
    EXPECT_FALSE(o.windowSizeGiven);
    EXPECT_TRUE(o.vsync);
    EXPECT_EQ(o.fps, 60);
    // Negative seeds such as -42 are accepted, so a missing seed is an empty optional and not a
    // reserved number.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.logLevel, LogLevel::Info);
    EXPECT_TRUE(o.dataDir.empty() && o.assetsDir.empty() && o.reportPath.empty() && o.screenshotPath.empty());
}

TEST(CommandLineTest, EachOptionSetsItsField) {
    // Both spellings occur, "--frames 120" and "--frames=7". When an option is repeated the last
    // one wins: frames 5 then 9 gives 9, and vsync off then on gives on. Options that depend on
    // another bring it along in their row, as --levels does with --bot.
    const std::vector<Good> cases = {
        {{"--headless"}, [](const LaunchOptions& o) { return o.headless; }},
        {{"--frames", "120"}, [](const LaunchOptions& o) { return o.frames == 120; }},
        {{"--frames=7"}, [](const LaunchOptions& o) { return o.frames == 7; }},
        {{"--seconds", "2.5"}, [](const LaunchOptions& o) { return o.seconds == 2.5; }},
        {{"--data", "/tmp/x"}, [](const LaunchOptions& o) { return o.dataDir == "/tmp/x"; }},
        {{"--assets=rel/assets"}, [](const LaunchOptions& o) { return o.assetsDir == "rel/assets"; }},
        {{"--platform", "android"},
         [](const LaunchOptions& o) { return o.platform == DeviceProfile::Android; }},
        {{"--platform", "desktop"},
         [](const LaunchOptions& o) { return o.platform == DeviceProfile::Desktop; }},
        {{"--seed", "-42"}, [](const LaunchOptions& o) { return o.seed == -42; }},
        {{"--window", "1080x1920"},
         [](const LaunchOptions& o) {
             // Giving a size must also raise the flag that is false by default.
             return o.windowWidth == 1080 && o.windowHeight == 1920 && o.windowSizeGiven;
         }},
        {{"--fullscreen"}, [](const LaunchOptions& o) { return o.fullscreen; }},
        {{"--mute"}, [](const LaunchOptions& o) { return o.mute; }},
        {{"--random-input", "--seed", "7"},
         [](const LaunchOptions& o) { return o.randomInput && o.seed == 7; }},
        {{"--sdk-script", "unloaded"}, [](const LaunchOptions& o) { return o.sdkScript == "unloaded"; }},
        {{"--report", "/tmp/r.json"}, [](const LaunchOptions& o) { return o.reportPath == "/tmp/r.json"; }},
        {{"--screenshot", "s.png", "--frames", "3"},
         [](const LaunchOptions& o) { return o.screenshotPath == "s.png" && o.frames == 3; }},
        {{"--vsync", "off"}, [](const LaunchOptions& o) { return !o.vsync; }},
        {{"--vsync", "off", "--vsync", "on"}, [](const LaunchOptions& o) { return o.vsync; }},
        {{"--fps", "0"}, [](const LaunchOptions& o) { return o.fps == 0; }},
        {{"--fps", "144"}, [](const LaunchOptions& o) { return o.fps == 144; }},
        {{"--log-level", "warning"}, [](const LaunchOptions& o) { return o.logLevel == LogLevel::Warning; }},
        {{"--log-level", "error"}, [](const LaunchOptions& o) { return o.logLevel == LogLevel::Error; }},
        {{"--frames", "5", "--frames", "9"}, [](const LaunchOptions& o) { return o.frames == 9; }},
        {{"--level", "components"}, [](const LaunchOptions& o) { return o.level == "components"; }},
        {{"--level=level_01"}, [](const LaunchOptions& o) { return o.level == "level_01"; }},
        {{"--level", "bonus.v2"}, [](const LaunchOptions& o) { return o.level == "bonus.v2"; }},
        {{"--check-levels", "--report", "c.json"},
         [](const LaunchOptions& o) { return o.checkLevels && o.reportPath == "c.json"; }},
        // The bot gets scripted ads unless told otherwise.
        {{"--bot"},
         [](const LaunchOptions& o) {
             // A first level of -1 means that no range was given. It cannot clash with a user's
             // choice, since "--levels -1" is refused.
             return o.bot && o.sdkScript == "complete" && o.botFirstLevel == -1 && o.botTries == 3;
         }},
        {{"--bot", "--sdk-script", "abort"}, [](const LaunchOptions& o) { return o.sdkScript == "abort"; }},
        {{"--bot", "--levels", "0-5", "--tries", "2"},
         [](const LaunchOptions& o) {
             // A range fills both ends, so 0-5 gives 0 and 5; the single number 3 in the next row
             // is stored as both first and last.
             return o.botFirstLevel == 0 && o.botLastLevel == 5 && o.botTries == 2;
         }},
        {{"--bot", "--levels=3"},
         [](const LaunchOptions& o) { return o.botFirstLevel == 3 && o.botLastLevel == 3; }},
    };
    for (const Good& c : cases) {
        // The rows have no names, so the joined arguments identify the row in a failure message.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        const auto r = CommandLine::Parse(c.args);
        // Not fatal, so one failing row does not hide the rows after it.
        EXPECT_EQ(r.action, LaunchAction::Run) << line << ": " << r.error;
        EXPECT_TRUE(c.check(r.options)) << line;
    }
}

TEST(CommandLineTest, BadArgumentsAreErrorsThatNameTheProblem) {
    // One rejected command line with a part of the error it must produce. The fragment may come
    // from the start of the message, which names the option and the accepted form, or from its
    // end, which quotes the refused value.
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    // A value that starts with a dash is still taken as the value, so "--frames -3" complains
    // about '-3' and not about an unknown option. Digits alone are not enough either: 99999999999
    // would fit in 64 bits, yet it is refused as a seed. Names must match in case, which is why
    // 'iOS' fails. Some rows fail on what is absent and not on a bad value: --screenshot without a
    // limit on frames or seconds, and --levels without --bot.
    const std::vector<Bad> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "0"}, "--frames wants a whole number from 1"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--frames", "-3"}, "not '-3'"},
        {{"--seconds", "0"}, "--seconds wants a positive number"},
        {{"--seconds", "abc"}, "not 'abc'"},
        {{"--platform", "windows"}, "--platform wants ios|android|desktop, not 'windows'"},
        {{"--platform", "iOS"}, "not 'iOS'"},
        {{"--seed", "99999999999"}, "--seed wants a whole number"},
        {{"--window", "540"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "540x"}, "--window wants WIDTHxHEIGHT"},
        {{"--vsync", "yes"}, "--vsync wants on|off, not 'yes'"},
        {{"--sdk-script", "sometimes"},
         "--sdk-script wants complete|abort|unavailable|unloaded, not 'sometimes'"},
        {{"--fps", "1001"}, "--fps wants a whole number from 0 to 1000"},
        {{"--log-level", "debug"}, "--log-level wants info|warning|error, not 'debug'"},
        {{"--data", ""}, "--data wants a non-empty path"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--screenshot", "s.png"}, "--screenshot needs --frames N or --seconds S"},
        // A level is named, never reached by a path.
        {{"--level", "../scenes/sandbox"}, "--level wants the plain name of a file of assets/levels"},
        {{"--level", "sub/components"}, "not 'sub/components'"},
        {{"--level", "..\\components"}, "--level wants the plain name"},
        {{"--level", ".."}, "--level wants the plain name"},
        {{"--level", ".hidden"}, "--level wants the plain name"},
        {{"--level", "a..b"}, "--level wants the plain name"},
        {{"--level", "/etc/passwd"}, "--level wants the plain name"},
        {{"--level", ""}, "--level wants the plain name"},
        {{"--level", "two words"}, "--level wants the plain name"},
        {{"--bot", "--levels", "5-2"}, "--levels wants A-B with 0 <= A <= B, like 0-5, not '5-2'"},
        {{"--bot", "--levels", "-1"}, "--levels wants A-B"},
        {{"--bot", "--levels", "a-b"}, "--levels wants A-B"},
        {{"--levels", "0-5"}, "--levels is for the bot: add --bot"},
        {{"--tries", "0"}, "--tries wants a whole number from 1 to 1000"},
    };
    for (const Bad& c : cases) {
        const auto r = CommandLine::Parse(c.args);
        // The first argument labels the failure, so a row must hold at least one.
        EXPECT_EQ(r.action, LaunchAction::Error) << c.args[0];
        // A substring search, so the wording around the fragment can change without touching the
        // table.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
    // Fixed as a number because the exit code is what the shell or script that started the program
    // gets to see.
    EXPECT_EQ(CommandLine::kUsageErrorExitCode, 2);
}

TEST(CommandLineTest, HelpAndVersionWinOverRunning) {
    // Help is asked for after another valid option and still decides the action.
    EXPECT_EQ(CommandLine::Parse({"--headless", "--help"}).action, LaunchAction::Help);
    EXPECT_EQ(CommandLine::Parse({"--version"}).action, LaunchAction::Version);
    // The first entry is the program name and has to be skipped; read as an argument it would be
    // an error, as 'level1' is in the table above. The array has no closing null pointer, so the
    // count passed must match its entries: 4 here, 3 below.
    const char* argv[] = {"papercut", "--frames", "3", "--help"};
    EXPECT_EQ(CommandLine::Parse(4, argv).action, LaunchAction::Help);
    const char* argv2[] = {"papercut", "--frames", "3"};
    EXPECT_EQ(CommandLine::Parse(3, argv2).options.frames, 3);
}

TEST(CommandLineTest, UsageListsEveryOptionWithItsDefault) {
    const std::string usage = CommandLine::Usage();
    // Each entry includes the placeholder or the list of choices, so rewording those in the usage
    // text fails too. The list is kept by hand: an option is checked only once its text is added
    // here.
    for (const char* option :
         {"--headless",     "--frames N",     "--seconds S",
          "--data DIR",     "--assets DIR",   "--platform ios|android|desktop",
          "--seed N",       "--window WxH",   "--fullscreen",
          "--mute",         "--random-input", "--sdk-script complete|abort|unavailable|unloaded",
          "--level NAME",   "--report FILE",  "--screenshot FILE",
          "--vsync on|off", "--fps N",        "--log-level info|warning|error",
          "--help",         "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The defaults repeat the values expected of a parse without arguments, so changing one means
    // changing both tests. The window entry leaves its bracket open, which allows more text after
    // the size.
    for (const char* fact : {"[default: ios]", "[default: 540x960", "[default: 60]", "[default: on]",
                             "[default: info]", "~/.local/share/papercut", "runs until the game quits"})
        EXPECT_NE(usage.find(fact), std::string::npos) << fact;
}

}  // namespace
