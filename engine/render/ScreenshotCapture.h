#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// Saves --screenshot images: after every other system has drawn, it copies each finished GL
/// frame of the engine's render system, so that the last one can be written as a PNG when the run
/// ends (Application's screenshot handler calls WriteScreenshot). Joins an engine only for runs
/// that ask for a screenshot; the engine owns it.
class ScreenshotCapture : public EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr SystemOrder kOrder = SystemOrder::ScreenshotCapture;

    /// The capture of `engine`, joined to it now if it had none.
    static ScreenshotCapture& Join(Engine& engine);
    /// The capture of the current engine, or null.
    static ScreenshotCapture* current();

    /// Installs Application's screenshot handler (which answers through the running engine's
    /// capture).
    explicit ScreenshotCapture(Engine& engine);

    /// Copies the finished frame when it was drawn with OpenGL.
    void OnRender(float alpha) override;

    /// Writes the last copied frame to `path` as a PNG; false (logged) when there is none — always
    /// so without GL, since nothing was drawn.
    bool WriteScreenshot(const std::string& path);

private:
    Engine& engine_;
    /// The last copied frame: RGBA bytes, top row first (empty until a GL frame was copied).
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;
};

}  // namespace engine
