#pragma once

namespace engine {

/// The engine's systems, in the order they run within each frame hook (top to bottom). Every
/// engine has one slot per entry; a slot holds at most one system, so there are no ties.
/// Systems sharing a hook: OnFrameBegin (InputRecording, Input, Interface), OnFrameEnd (Physics, Audio,
/// PublisherSdk, StripReport, Bot, ReplayClicks), OnRender (Physics, InterfaceDraw, Render,
/// ScreenshotCapture, RunState), OnObjectDestroyed (Physics only).
enum class SystemOrder : int {
    /// OnFrameBegin: records the frame's time and the input fed for it, or in a replay feeds the
    /// recorded input of the frame, before it is applied (record and replay runs only).
    InputRecording,
    /// OnFrameBegin: applies the input events fed since the last frame.
    Input,
    /// OnFrameBegin: sends the pointer's presses, clicks and drags to the interface.
    Interface,
    /// OnAnimate: advances every playing tween, after Update and the frame's routines.
    Tweens,
    /// OnFixedStep: the physics step; OnFrameEnd: pushes the frame's pending changes before anything
    /// queries the world; OnRender: shows interpolated bodies before anything draws.
    Physics,
    /// OnFrameEnd: advances every audio source by the frame's game time and mirrors it to the sound
    /// device, after the late phase has placed the listener.
    Audio,
    /// OnFrameEnd: completes ad requests whose time has come.
    PublisherSdk,
    /// OnFrameEnd: measures the player's strip for the run report (report runs only).
    StripReport,
    /// OnFrameEnd: the bot player reads the frame and feeds its input for the next (bot runs only).
    Bot,
    /// OnFrameEnd: a replay's interface clicks, made where the recorded run made them (replay runs only).
    ReplayClicks,
    /// OnFrameComplete: loads the scene asked for during the frame, after its deferred destroys.
    SceneLoader,
    /// OnRender: lays out the canvases and hands their batched geometry to the renderer.
    InterfaceDraw,
    /// OnRender: collects, culls, sorts and draws the frame.
    Render,
    /// OnRender: copies the finished frame for --screenshot (screenshot runs only).
    ScreenshotCapture,
    /// OnRender: hashes the strip's poses and the game's counters into the run report (report,
    /// record and replay runs only).
    RunState,
};

/// Number of entries in SystemOrder.
inline constexpr int kSystemOrderCount = static_cast<int>(SystemOrder::RunState) + 1;

}  // namespace engine
