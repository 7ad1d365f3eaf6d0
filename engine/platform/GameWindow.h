#pragma once

#include "engine/platform/GameViewLayout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

struct SDL_Window;

namespace engine {

struct LaunchOptions;

/// The desktop window: a resizable portrait window with an OpenGL ES 3.0 context when one can
/// be made, the game view letterboxed to 9:16 inside it. It turns the system's events into
/// engine input (mouse as mouse, fingers as touches, never one as the other), applies
/// QualitySettings::vSyncCount, and clears and shows each frame. One window exists at a time.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// The open window, or null.
    static GameWindow* current();

    /// Starts SDL video and opens the window; without a GL context it still opens (logged).
    /// `offscreen` asks for SDL's offscreen driver (a window drawn in memory, never shown). A size
    /// larger than the display is fitted to it; offscreen the size is kept (within kMaxOffscreenSide).
    /// False, with the reason logged, when no window can be opened.
    bool Open(const LaunchOptions& options, bool offscreen = false);
    /// Largest side of an offscreen window, pixels.
    static constexpr int kMaxOffscreenSide = 4096;
    /// Samples a pixel asked of the driver for anti-aliasing.
    static constexpr int kMultisamples = 4;
    /// Size of the display the window is on, in screen points; false when it cannot be told.
    bool DisplaySize(int& width, int& height) const;
    /// Whether the window is drawn in memory by the offscreen driver.
    bool offscreen() const { return offscreen_; }
    /// Samples a pixel of the OpenGL frame buffer (0 without anti-aliasing or without a context).
    int multisamples() const { return multisamples_; }
    /// Closes the window and stops SDL video; safe to call twice.
    void Close();
    /// Whether the window is open.
    bool isOpen() const { return window_ != nullptr; }
    /// Whether an OpenGL ES context is current on the window (else nothing can be drawn with GL).
    bool hasGLContext() const { return context_ != nullptr; }
    /// Name of the SDL video driver in use ("x11", "wayland", "offscreen" …).
    std::string videoDriver() const;

    /// Reads every pending system event: input is fed to InputState, closing the window or
    /// pressing Escape calls Application::Quit(), and a change between paused (minimised,
    /// unfocused or sent to the background) and running calls `onPause(paused)`.
    void PollEvents(const std::function<void(bool paused)>& onPause);
    /// Whether PollEvents feeds the keyboard, mouse and touch to InputState (off while a recorded
    /// input plays; Escape and closing still end the run).
    void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    /// Prepares a frame: applies a changed vSyncCount, clears the bars and the game view, and
    /// leaves the GL viewport on the game view for the renderer.
    void BeginFrame();
    /// Shows the frame (swaps buffers; waits for the display when vsync is on).
    void Present();

    /// Where the game view sits in the window now.
    const GameViewLayout& layout() const { return layout_; }
    /// Whether the window is minimised or hidden.
    bool minimised() const { return minimised_; }
    /// Whether presenting waits for the display (a vsync count above 0 that the driver took).
    bool vsyncActive() const { return vsyncActive_; }
    /// Whether the window was closed (close button, Escape, or the system quitting).
    bool closeRequested() const { return closeRequested_; }
    /// Resizes the window, in screen points (the player does it by dragging the border).
    void SetSize(int width, int height);

private:
    struct GlFunctions;

    void UpdateLayout();
    void ApplyVSync();
    void FillWithoutGL();
    int FingerNumber(int64_t touchId, int64_t fingerId, bool starts, bool ends);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlFunctions* gl_ = nullptr;
    GameViewLayout layout_;
    int appliedVSync_ = -1;
    bool vsyncActive_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool background_ = false;
    bool paused_ = false;
    bool closeRequested_ = false;
    bool inputEnabled_ = true;
    bool videoStarted_ = false;
    bool offscreen_ = false;
    int multisamples_ = 0;
    std::map<std::pair<int64_t, int64_t>, int> fingers_;
};

}  // namespace engine
