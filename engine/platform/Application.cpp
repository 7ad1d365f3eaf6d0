/*
 * Keeps the process-wide run settings behind static accessors. Configure(), SetFolders() and
 * SetPlaying() each fill their part of one shared state, which the getters read back; the quit
 * request sits apart in an atomic flag.
 */
#include "engine/platform/Application.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/QualitySettings.h"

#include <atomic>

namespace engine {
namespace {

struct AppState {
    LaunchOptions options;
    int targetFrameRate = 60;
    bool playing = false;
    bool headless = false;
    std::string dataPath;
    std::string assetsPath;
    std::function<bool(const std::string&)> screenshot;
};

// Built on first use, so a call during another file's static initialisation still finds it
// constructed. Its fields are read and written without a lock.
AppState& A() {
    static AppState state;
    return state;
}

// Written from signal handlers too, hence atomic.
std::atomic<bool> gQuit{false};

}  // namespace

RuntimePlatform Application::platform() {
    return ToRuntimePlatform(A().options.platform);
}

bool Application::isMobilePlatform() {
    return IsMobile(platform());
}

DeviceProfile Application::deviceProfile() {
    return A().options.platform;
}

int Application::targetFrameRate() {
    return A().targetFrameRate;
}

void Application::targetFrameRate(int value) {
    A().targetFrameRate = value;
}

// Only raises a flag and returns; it stays raised until ClearQuit() or Reset().
void Application::Quit() {
    gQuit.store(true);
}

bool Application::quitRequested() {
    return gQuit.load();
}

bool Application::isPlaying() {
    return A().playing;
}

bool Application::isHeadless() {
    return A().headless;
}

const std::string& Application::persistentDataPath() {
    return A().dataPath;
}

const std::string& Application::assetsPath() {
    return A().assetsPath;
}

const LaunchOptions& Application::launchOptions() {
    return A().options;
}

void Application::SetScreenshotHandler(std::function<bool(const std::string& path)> handler) {
    A().screenshot = std::move(handler);
}

// Empty until a handler is set and again after Reset(), so test it first: calling an empty
// std::function throws.
const std::function<bool(const std::string& path)>& Application::screenshotHandler() {
    return A().screenshot;
}

// Replaces any frame rate set earlier through targetFrameRate().
void Application::Configure(const LaunchOptions& options) {
    A().options = options;
    A().targetFrameRate = options.fps;
    QualitySettings::vSyncCount(options.vsync ? 1 : 0);
}

void Application::SetFolders(const std::string& persistentDataPath, const std::string& assetsPath) {
    A().dataPath = persistentDataPath;
    A().assetsPath = assetsPath;
}

void Application::SetPlaying(bool playing, bool headless) {
    A().playing = playing;
    A().headless = headless;
}

void Application::ClearQuit() {
    gQuit.store(false);
}

// The quit flag and the vSync count live outside AppState, so assigning a fresh one does not
// restore them; each needs its own line.
void Application::Reset() {
    A() = AppState{};
    gQuit.store(false);
    QualitySettings::vSyncCount(1);
}

// Launch options, paths, frame rate, the quit request and the screenshot handler.
PC_PROCESS_STATE_RESET(Engine, "application", [] { Application::Reset(); });

}  // namespace engine
