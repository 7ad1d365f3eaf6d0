// The SDL window. Touch and mouse are kept apart at the source: SDL is told not to turn
// touches into mouse events (and not to turn mouse events into touches), and any synthetic
// event that still arrives is dropped by its device id. SDL finger ids are large numbers per
// touch device; the game sees small finger numbers, the lowest free one given to each new finger.
// GL entry points are looked up through SDL, so the platform layer needs no GL loader.

#include "engine/platform/GameWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/X11Session.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The one open window of the process. Open sets it once an SDL window exists, and Close clears it
// only when it points at the object being closed, so closing another GameWindow never unregisters
// this one.
GameWindow* gWindow = nullptr;

// GL enum values written out by hand because no GL header is included. They go to the driver as
// they are, so they must keep the values GL defines.
constexpr unsigned kGlColorBufferBit = 0x4000;
constexpr unsigned kGlScissorTest = 0x0C11;
constexpr unsigned kGlVersion = 0x1F02;

// The paper-white of an empty game view, and black bars around it.
constexpr float kViewColor[3] = {0.93f, 0.91f, 0.86f};

}  // namespace

// Entry points looked up for the current context, so the table is created and deleted together
// with context_. Once Open returns, gl_ and context_ are either both set or both null, and Present
// relies on that.
struct GameWindow::GlFunctions {
    void (*viewport)(int, int, int, int) = nullptr;
    void (*scissor)(int, int, int, int) = nullptr;
    void (*enable)(unsigned) = nullptr;
    void (*disable)(unsigned) = nullptr;
    void (*clearColor)(float, float, float, float) = nullptr;
    void (*clear)(unsigned) = nullptr;
    const unsigned char* (*getString)(unsigned) = nullptr;
    void (*finish)() = nullptr;

    // Needs a current context, which SDL_GL_CreateContext leaves behind. A missing finish does not
    // fail the load, so callers must test that pointer before using it; the other seven are
    // guaranteed after true.
    bool Load() {
        viewport = reinterpret_cast<decltype(viewport)>(SDL_GL_GetProcAddress("glViewport"));
        scissor = reinterpret_cast<decltype(scissor)>(SDL_GL_GetProcAddress("glScissor"));
        enable = reinterpret_cast<decltype(enable)>(SDL_GL_GetProcAddress("glEnable"));
        disable = reinterpret_cast<decltype(disable)>(SDL_GL_GetProcAddress("glDisable"));
        clearColor = reinterpret_cast<decltype(clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
        clear = reinterpret_cast<decltype(clear)>(SDL_GL_GetProcAddress("glClear"));
        getString = reinterpret_cast<decltype(getString)>(SDL_GL_GetProcAddress("glGetString"));
        finish = reinterpret_cast<decltype(finish)>(SDL_GL_GetProcAddress("glFinish"));
        return viewport && scissor && enable && disable && clearColor && clear && getString;
    }
};

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    // Close nulls whatever it frees, so this does nothing more for a window that was closed
    // already or never opened.
    Close();
}

GameWindow* GameWindow::current() {
    return gWindow;
}

// Starts video, picks a size, creates a window and then a context, falling back at each stage.
// False means no window at all; a window without OpenGL still returns true and is filled in
// software. Calling it on an open window returns true and ignores the new options.
bool GameWindow::Open(const LaunchOptions& options, bool offscreen) {
    if (window_) return true;
    if (gWindow) {
        Debug::LogError("PLATFORM: a window is already open");
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without this SDL swallows the click that gives the window focus; with it that click also
    // arrives as a button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Asked for by the program, so it wins over SDL_VIDEODRIVER.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The override is needed only while SDL picks its driver. Dropping it at once lets a later
    // Open without offscreen follow the environment again.
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        Debug::LogError(
            Fmt("PLATFORM: cannot start the video system ({}); run with --headless", SDL_GetError()));
        return false;
    }
    // Must be set before anything below can fail, because Close shuts the subsystem down only when
    // it is true. The next line needs it too: videoDriver() returns an empty name until then.
    videoStarted_ = true;
    // Asks the running driver instead of copying the parameter, so an offscreen driver chosen
    // through the environment is treated the same way.
    offscreen_ = videoDriver() == "offscreen";

    int width = std::max(1, options.windowWidth);
    int height = std::max(1, options.windowHeight);
    // Shrinks the window, keeping its shape, so that it fits `maxWidth` x `maxHeight`.
    const auto fit = [&](double maxWidth, double maxHeight, const char* where) {
        // One factor for both sides keeps the shape, and the 1.0 stops it from enlarging. For
        // 540x960 on a display with 1366x728 usable, the height limit is 728 * 0.95 = 691.6, the
        // scale is 691.6 / 960 = 0.7204, and the window becomes 389x691.
        const double scale = std::min({1.0, maxWidth / width, maxHeight / height});
        if (scale >= 1.0) return;
        const int w = std::max(1, static_cast<int>(width * scale));
        const int h = std::max(1, static_cast<int>(height * scale));
        // Only a size marked as given is worth a warning; any other size shrinks silently.
        if (options.windowSizeGiven)
            Debug::LogWarning(
                Fmt("PLATFORM: --window {}x{} does not fit {}; using {}x{}", width, height, where, w, h));
        width = w;
        height = h;
    };
    SDL_Rect usable;
    if (offscreen_) {
        // Nothing to fit on: the size asked for, within what memory can hold.
        fit(kMaxOffscreenSide, kMaxOffscreenSide,
            Fmt("an offscreen window ({} pixels a side at most)", kMaxOffscreenSide).c_str());
    } else if (!options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
               usable.h > 0) {
        // SDL window sizes leave out the title bar, so 5% of the usable height is held back for
        // it.
        fit(usable.w, usable.h * 0.95, Fmt("the display ({}x{} usable)", usable.w, usable.h).c_str());
    }

    // These attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them when it is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Smooth edges: four samples a pixel when the driver has them, else a plain buffer.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, kMultisamples);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // First of three tries, from best to plainest: multisampled OpenGL, OpenGL without
    // multisampling, then a window without the OpenGL flag. The last kind skips context creation
    // below and is drawn by FillWithoutGL.
    window_ = SDL_CreateWindow("Papercut", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags | SDL_WINDOW_OPENGL);
    if (!window_) {
        Debug::Log(Fmt("PLATFORM: no multisampled OpenGL window ({}); drawing without anti-aliasing",
                       SDL_GetError()));
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow("Papercut", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags | SDL_WINDOW_OPENGL);
    }
    if (!window_) {
        Debug::LogWarning(Fmt("PLATFORM: no OpenGL window ({}); trying a plain one", SDL_GetError()));
        window_ = SDL_CreateWindow("Papercut", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
    }
    if (!window_) {
        Debug::LogError(Fmt("PLATFORM: cannot open a window ({}); run with --headless", SDL_GetError()));
        // Undoes the SDL_InitSubSystem above through videoStarted_, so a later Open starts afresh.
        Close();
        return false;
    }
    gWindow = this;
    if (options.fullscreen && platform_detail::WithoutWindowManager(window_)) {
        // Nothing would make the window fullscreen, though SDL would draw as if it were: a plain
        // window covering the display instead.
        SDL_Rect bounds;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        // The fullscreen state has to go first, because SDL does not apply a new size to a window
        // it considers fullscreen.
        SDL_SetWindowFullscreen(window_, 0);
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        Debug::LogWarning(
            "PLATFORM: --fullscreen needs a window manager, and none runs; showing a window the size of the "
            "display instead");
    }

    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) {
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            // A window can be created with a multisampled format and still be refused a context,
            // so the context gets its own second try without samples.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            context_ = SDL_GL_CreateContext(window_);
        }
        if (!context_) {
            Debug::LogWarning(Fmt("PLATFORM: no OpenGL ES 3.0 context ({}); the window shows no rendering",
                                  SDL_GetError()));
        } else {
            gl_ = new GlFunctions;
            if (!gl_->Load()) {
                Debug::LogWarning("PLATFORM: the OpenGL ES context lacks basic functions; not using it");
                delete gl_;
                gl_ = nullptr;
                // The context goes together with the table: Present tests context_ alone and then
                // calls through gl_.
                SDL_GL_DeleteContext(context_);
                context_ = nullptr;
            } else {
                const unsigned char* version = gl_->getString(kGlVersion);
                int samples = 0;
                // The driver may grant a different number of samples than requested, so the real
                // count is read back, with a failed query counting as 0.
                if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = 0;
                multisamples_ = std::max(samples, 0);
                Debug::Log(Fmt("PLATFORM: OpenGL context: {}, {} samples a pixel",
                               version ? reinterpret_cast<const char*>(version) : "?", multisamples_));
            }
        }
    }

    float ddpi = 0.0f;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // Passes the diagonal dots per inch, or 0 when SDL cannot tell.
    Screen::SetDpi(SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 ? ddpi : 0.0f);
    // Marks that no swap interval is set on this context, so the first ApplyVSync does not mistake
    // a value from an earlier window for the current one.
    appliedVSync_ = -1;
    // A window can start out minimised or hidden. As paused_ starts false, the first PollEvents
    // then reports the pause.
    minimised_ = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    focused_ = true;
    background_ = false;
    paused_ = false;
    closeRequested_ = false;
    fingers_.clear();
    // Runs after the fullscreen replacement above, so the layout and Screen see the final size.
    UpdateLayout();
    Debug::Log(Fmt("PLATFORM: window {}x{} points, game view {}x{} pixels, driver {}", layout_.windowWidth,
                   layout_.windowHeight, layout_.view.width, layout_.view.height, videoDriver()));
    return true;
}

// Gives the size of the display the window is on, leaving both outputs untouched when it returns
// false. SDL's -1 for an unknown display becomes display 0.
bool GameWindow::DisplaySize(int& width, int& height) const {
    if (!window_) return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return false;
    width = bounds.w;
    height = bounds.h;
    return true;
}

// Releases in reverse order of creation: context, window, then the video subsystem. A failed Open
// also ends here, so each step copes with something that was never created.
void GameWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    delete gl_;
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (gWindow == this) gWindow = nullptr;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
    offscreen_ = false;
    multisamples_ = 0;
}

std::string GameWindow::videoDriver() const {
    const char* name = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

// Reads both sizes because pointer events come in points while drawing is in pixels: at a density
// of 2, a 540x960 window has 1080x1920 pixels. Screen gets the size of the game view, so the game
// never counts the bars as its own area.
void GameWindow::UpdateLayout() {
    if (!window_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &dw, &dh);
    layout_ = GameViewLayout::Make(ww, wh, dw, dh);
    Screen::SetSize(layout_.view.width, layout_.view.height);
}

void GameWindow::SetSize(int width, int height) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    // Refreshes the layout at once, so callers need not wait for the resize event, which will only
    // compute it again.
    UpdateLayout();
}

// Returns the small number of a finger, or -1 for the lift of a finger that was never seen. The
// key holds both ids because a finger id means something only within its touch device.
int GameWindow::FingerNumber(int64_t touchId, int64_t fingerId, bool starts, bool ends) {
    const auto key = std::make_pair(touchId, fingerId);
    auto it = fingers_.find(key);
    int number = -1;
    if (it != fingers_.end()) {
        number = it->second;
    } else if (starts || !ends) {
        // A finger first seen moving (it came down before the window saw it) starts here too.
        for (number = 0;; ++number) {
            bool used = false;
            for (const auto& [k, n] : fingers_)
                used = used || n == number;
            if (!used) break;
        }
        it = fingers_.emplace(key, number).first;
    }
    // Freed only after the number was read, so the final Ended touch still carries it.
    if (ends && it != fingers_.end()) fingers_.erase(it);
    return number;
}

// Empties SDL's queue, feeding InputState and updating the window flags. inputEnabled_ holds back
// only the input feeds; resizing, pausing and quitting keep working without it.
void GameWindow::PollEvents(const std::function<void(bool paused)>& onPause) {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                Application::Quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are dropped, so the game sees one press and one release.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                const KeyCode key = SdlKeyMap::FromSdl(e.key.keysym.sym);
                if (key != KeyCode::None && inputEnabled_) InputState::FeedKey(key, down);
                // Escape asks to quit in addition to reaching the game as a key, and does so even
                // while input is disabled.
                if (down && e.key.keysym.sym == SDLK_ESCAPE) {
                    closeRequested_ = true;
                    Application::Quit();
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !inputEnabled_) break;
                InputState::FeedMousePosition(
                    layout_.PointToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || !inputEnabled_) break;
                const int button = SdlKeyMap::ButtonFromSdl(e.button.button);
                if (button < 0) break;
                // The position goes first so that the click lands where it happened, even if no
                // motion event preceded it.
                InputState::FeedMousePosition(
                    layout_.PointToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                InputState::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !inputEnabled_) break;
                const bool starts = e.type == SDL_FINGERDOWN;
                const bool ends = e.type == SDL_FINGERUP;
                const int number = FingerNumber(e.tfinger.touchId, e.tfinger.fingerId, starts, ends);
                if (number < 0) break;
                const TouchPhase phase = starts ? TouchPhase::Began
                                         : ends ? TouchPhase::Ended
                                                : TouchPhase::Moved;
                // SDL gives touches as fractions of the window, unlike mouse points, hence the
                // different conversion.
                InputState::FeedTouch(number, phase, layout_.FractionToGame(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // One resize can raise both events; computing the layout twice gives the same
                    // result.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateLayout();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        // Releases that happen elsewhere never reach us: let go of everything now.
                        if (inputEnabled_) InputState::FeedReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                background_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                break;
            default:
                break;
        }
    }
    // Judged once after the queue is empty, so focus lost and regained within one call reports
    // nothing. onPause runs only when the combined state changes: a minimised window that also
    // loses focus pauses once and resumes only when all three causes are gone.
    const bool paused = minimised_ || !focused_ || background_;
    if (paused != paused_) {
        paused_ = paused;
        if (onPause) onPause(paused);
    }
}

// Called every frame but reaches the driver only when the wanted count changes. vsyncActive_
// afterwards tells whether swaps wait for the display.
void GameWindow::ApplyVSync() {
    const int wanted = QualitySettings::vSyncCount();
    if (wanted == appliedVSync_) return;
    // Recorded before the attempt, so a refused count is not tried again on every frame.
    appliedVSync_ = wanted;
    vsyncActive_ = false;
    // Offscreen there is no display to wait for: the frame loop paces itself.
    if (!context_ || offscreen_) return;
    int result = SDL_GL_SetSwapInterval(wanted);
    // Some drivers accept no interval above 1, so a refused 2 falls back to waiting for a single
    // refresh.
    if (result != 0 && wanted > 1) result = SDL_GL_SetSwapInterval(1);
    vsyncActive_ = result == 0 && wanted > 0;
    if (result != 0 && wanted > 0)
        Debug::LogOnce(
            LogLevel::Warning, Fmt("platform.vsync.{}", wanted),
            Fmt("PLATFORM: the display driver refused vsync count {} ({}); pacing to the target frame "
                "rate instead",
                wanted, SDL_GetError()));
    else if (result != 0)
        Debug::LogOnce(LogLevel::Info, "platform.vsync.off",
                       Fmt("PLATFORM: the display driver cannot turn vsync off ({})", SDL_GetError()));
}

// Clears the whole drawable to black for the bars, then the game view to its own colour, and
// leaves the viewport on the view for the drawing that follows.
void GameWindow::BeginFrame() {
    if (!window_) return;
    ApplyVSync();
    if (!gl_) {
        FillWithoutGL();
        return;
    }
    const PixelRect& v = layout_.view;
    // glClear obeys the scissor rectangle, so one left on by earlier drawing would keep the bars
    // from being cleared.
    gl_->disable(kGlScissorTest);
    gl_->viewport(0, 0, layout_.drawableWidth, layout_.drawableHeight);
    gl_->clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_->clear(kGlColorBufferBit);
    gl_->enable(kGlScissorTest);
    // glClear ignores the viewport, so only the scissor confines the second clear to the view. GL
    // counts y from the bottom: with a drawable 2001 high and a view 1920 high at y 40, the bottom
    // edge is 2001 - 40 - 1920 = 41.
    gl_->scissor(v.x, layout_.viewBottom(), v.width, v.height);
    gl_->viewport(v.x, layout_.viewBottom(), v.width, v.height);
    gl_->clearColor(kViewColor[0], kViewColor[1], kViewColor[2], 1.0f);
    gl_->clear(kGlColorBufferBit);
    gl_->disable(kGlScissorTest);
}

void GameWindow::FillWithoutGL() {
    // Fetched anew each frame, because a resize invalidates the surface SDL returned before.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    // The surface is in window points; scale the view rectangle from drawable pixels.
    const double sx = static_cast<double>(surface->w) / layout_.drawableWidth;
    const double sy = static_cast<double>(surface->h) / layout_.drawableHeight;
    const PixelRect& v = layout_.view;
    // The corner rounds down and the size rounds up, so the far edges do not fall short. At a
    // scale of 0.5, x 101 becomes 50 and width 541 becomes 271.
    SDL_Rect r{static_cast<int>(v.x * sx), static_cast<int>(v.y * sy),
               static_cast<int>(std::ceil(v.width * sx)), static_cast<int>(std::ceil(v.height * sy))};
    SDL_FillRect(
        surface, &r,
        SDL_MapRGB(surface->format, static_cast<Uint8>(kViewColor[0] * 255),
                   static_cast<Uint8>(kViewColor[1] * 255), static_cast<Uint8>(kViewColor[2] * 255)));
}

// Ends the frame begun by BeginFrame. With vsync active the swap is where the program waits for
// the display.
void GameWindow::Present() {
    if (!window_) return;
    if (context_) {
        SDL_GL_SwapWindow(window_);
        // An offscreen surface is never swapped to a screen, so nothing else makes the driver run
        // (and free) the frame's commands: without this they pile up frame after frame.
        if (offscreen_ && gl_->finish) gl_->finish();
    } else {
        SDL_UpdateWindowSurface(window_);
    }
}

}  // namespace engine
