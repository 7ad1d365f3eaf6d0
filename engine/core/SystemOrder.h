#pragma once

namespace engine {

/// The engine's systems, in the order they run within each frame hook (top to bottom). Every
/// engine has one slot per entry; a slot holds at most one system, so there are no ties.
/// Systems sharing a hook: OnFrameEnd (Audio, PublisherSdk, StripReport, Bot), OnRender (Physics,
/// InterfaceDraw, Render, ScreenshotCapture), OnObjectDestroyed (Physics only).
enum class SystemOrder : int {
    /// OnFrameBegin: applies the input events fed since the last frame.
    Input,
    /// OnFrameBegin: sends the pointer's presses, clicks and drags to the interface.
    Interface,
    /// OnAnimate: advances every playing tween, after Update and the frame's routines.
    Tweens,
    /// OnFixedStep: the physics step; OnRender: shows interpolated bodies before anything draws.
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
    /// OnFrameComplete: loads the scene asked for during the frame, after its deferred destroys.
    SceneLoader,
    /// OnRender: lays out the canvases and hands their batched geometry to the renderer.
    InterfaceDraw,
    /// OnRender: collects, culls, sorts and draws the frame.
    Render,
    /// OnRender: copies the finished frame for --screenshot (screenshot runs only).
    ScreenshotCapture,
};

/// Number of entries in SystemOrder.
inline constexpr int kSystemOrderCount = static_cast<int>(SystemOrder::ScreenshotCapture) + 1;

}  // namespace engine
