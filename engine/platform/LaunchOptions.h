#pragma once

#include "engine/core/Debug.h"
#include "engine/platform/DeviceProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Everything the command line decides about a run (see CommandLine::Usage for each option).
struct LaunchOptions {
    /// Run without a window: fixed 1/60 s frames, as fast as the CPU allows.
    bool headless = false;
    /// Stop after this many frames; 0 for no frame limit.
    int64_t frames = 0;
    /// Stop once this much unscaled game time has passed (seconds); 0 for no time limit.
    double seconds = 0.0;
    /// Data folder; empty for the per-user default.
    std::string dataDir;
    /// Assets folder; empty to look for the installed or built-in one.
    std::string assetsDir;
    DeviceProfile platform = DeviceProfile::iOS;
    /// Seed of the global random generator; none to keep its clock-based seed.
    std::optional<int32_t> seed;
    /// Window size in screen points (headless: the game view's size in pixels).
    int windowWidth = 540;
    int windowHeight = 960;
    /// Whether --window chose the size; a default-sized window shrinks to fit a small screen.
    bool windowSizeGiven = false;
    bool fullscreen = false;
    /// No sound: the audio system stays on its game-time back end (the sound setting is kept).
    bool mute = false;
    /// Where to write the JSON run summary at the end; empty for none.
    std::string reportPath;
    /// Name of the scene to start with ("sandbox"); empty for the first scene of the list.
    std::string scene;
    /// Plain name of a level file of assets/levels (without ".json") the level manager plays
    /// whatever the level number; empty for the level number's own level.
    std::string level;
    /// Check the shipped levels, sections and prefabs, print what is broken and exit (no game).
    bool checkLevels = false;
    /// Where the renderer saves the last frame as a PNG; empty for none.
    std::string screenshotPath;
    /// Initial QualitySettings::vSyncCount: 1 when on, 0 when off.
    bool vsync = true;
    /// Initial Application::targetFrameRate; 0 for no cap.
    int fps = 60;
    /// A random finger plays: the primary button is pressed and released at random moments, from
    /// a generator of its own seeded with `seed` (or the clock).
    bool randomInput = false;
    /// Scripted ads for tests and bots ("complete", "abort", "unavailable", "unloaded"); empty
    /// for ads the player closes.
    std::string sdkScript;
    /// The bot plays: through the finger and the interface's clicks, level after level, with a
    /// table of how each went at the end (scripted ads unless --sdk-script says otherwise).
    bool bot = false;
    /// Level numbers the bot plays, first and last; -1 for the stored level number.
    int botFirstLevel = -1;
    int botLastLevel = -1;
    /// Tries the bot has per level.
    int botTries = 3;
    /// Where to write this run's input (seed, device, options, events per frame) as JSON at the
    /// end; empty for none.
    std::string recordPath;
    /// A recorded input file to play back instead of the live keyboard, mouse and touch; empty for
    /// none.
    std::string replayPath;
    /// Frame times to run (a replay): frame i is given frameSeconds[i] seconds whether windowed or
    /// not; frames past the list get 1/60 s. Empty: headless 1/60 s, windowed the real frame time.
    std::vector<float> frameSeconds;
    /// Whether the window's keyboard, mouse, touch and pause events reach the game (off in a
    /// replay; Escape and closing the window still end the run).
    bool liveInput = true;
    /// Lowest level of log lines copied to the terminal (the log file gets every line).
    LogLevel logLevel = LogLevel::Info;
    /// The options as they were given, program name excluded (for the run report).
    std::vector<std::string> arguments;
};

}  // namespace engine
