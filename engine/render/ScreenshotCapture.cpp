// The --screenshot copy of the game view. It runs last in OnRender (SystemOrder), so the copy
// holds everything every system drew; it reads the pixels before the window presents them.
//
// Invariants: the copy only ever holds a whole GL frame of this engine (it is replaced, never
// mixed); headless runs copy nothing and WriteScreenshot says why.
#include "engine/render/ScreenshotCapture.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"

#include <memory>

namespace engine {

ScreenshotCapture& ScreenshotCapture::Join(Engine& engine) {
    if (auto* existing = engine.SystemAs<ScreenshotCapture>(kOrder)) return *existing;
    return *engine.AdoptSystem(kOrder, std::make_unique<ScreenshotCapture>(engine));
}

ScreenshotCapture* ScreenshotCapture::current() {
    Engine* engine = Engine::current();
    return engine ? engine->SystemAs<ScreenshotCapture>(kOrder) : nullptr;
}

ScreenshotCapture::ScreenshotCapture(Engine& engine) : engine_(engine) {
    Application::SetScreenshotHandler([](const std::string& path) {
        ScreenshotCapture* capture = current();
        if (!capture) {
            Debug::LogError(Fmt("RENDER: --screenshot {}: the renderer has already shut down", path));
            return false;
        }
        return capture->WriteScreenshot(path);
    });
}

void ScreenshotCapture::OnRender(float) {
    RenderSystem* render = engine_.SystemAs<RenderSystem>(RenderSystem::kOrder);
    if (!render || !render->usingGL()) return;
    int w = 0, h = 0;
    if (render->ReadGameView(captured_, w, h)) {
        capturedWidth_ = w;
        capturedHeight_ = h;
    }
}

bool ScreenshotCapture::WriteScreenshot(const std::string& path) {
    if (captured_.empty() || capturedWidth_ <= 0 || capturedHeight_ <= 0) {
        const RenderSystem* render = engine_.SystemAs<RenderSystem>(RenderSystem::kOrder);
        if (!render || !render->usingGL())
            Debug::LogError(
                Fmt("RENDER: --screenshot {}: this run draws without OpenGL (headless, or no GL "
                    "context could be made), so there is no image to save",
                    path));
        else
            Debug::LogError(Fmt("RENDER: --screenshot {}: no frame was drawn to save", path));
        return false;
    }
    std::string error;
    if (!PngFile::Write(path, capturedWidth_, capturedHeight_, captured_, error)) {
        Debug::LogError(Fmt("RENDER: --screenshot {}: {}", path, error));
        return false;
    }
    Debug::Log(Fmt("RENDER: screenshot {}x{} written to {}", capturedWidth_, capturedHeight_, path));
    return true;
}

}  // namespace engine
