#pragma once

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LaunchOptions.h"

#include <functional>
#include <string>

namespace engine {

/// The running program as the game sees it: which device it presents itself as, where its
/// folders are, its frame-rate target, and the way to end it.
class Application {
public:
    /// The platform the game runs on, from the device profile (--platform).
    static RuntimePlatform platform();
    /// Whether the platform is a phone (iOS or Android profile).
    static bool isMobilePlatform();
    /// The device profile chosen on the command line.
    static DeviceProfile deviceProfile();

    /// Frames per second the loop paces to when vsync is off; 0 or less for no cap.
    static int targetFrameRate();
    static void targetFrameRate(int value);

    /// Asks the run to end after the current frame (the window closes, the report is written).
    static void Quit();
    /// Whether Quit() was called during this run.
    static bool quitRequested();
    /// True while the frame loop runs.
    static bool isPlaying();
    /// Whether this run has no window.
    static bool isHeadless();

    /// The per-user data folder (preferences, saves, logs); empty before start-up set it.
    static const std::string& persistentDataPath();
    /// The folder the game's data files are read from; empty before start-up set it.
    static const std::string& assetsPath();
    /// The options this run was started with.
    static const LaunchOptions& launchOptions();

    /// Installs what saves the last frame for --screenshot (the renderer does); it gets the path
    /// and returns whether the file was written. An empty function removes it.
    static void SetScreenshotHandler(std::function<bool(const std::string& path)> handler);
    /// The installed screenshot writer; empty when none is.
    static const std::function<bool(const std::string& path)>& screenshotHandler();

    /// Takes the options of a new run: profile, frame-rate target, vsync (into QualitySettings).
    static void Configure(const LaunchOptions& options);
    /// Records the folders start-up chose.
    static void SetFolders(const std::string& persistentDataPath, const std::string& assetsPath);
    /// Marks the frame loop as running or not, and whether it has a window.
    static void SetPlaying(bool playing, bool headless);
    /// Clears a pending Quit() (a new run starts).
    static void ClearQuit();
    /// Back to the defaults: iOS, 60 fps, no folders, not playing, no screenshot handler.
    static void Reset();
};

}  // namespace engine
