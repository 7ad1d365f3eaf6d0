#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class GLRenderBackend;
class GameWindow;
class Material;
class Mesh;
class Renderer;

/// Which back ends a render system may use.
enum class RenderBackendKind {
    /// OpenGL ES 3.0 while a window with a GL context is open, the null back end otherwise.
    Auto,
    /// Always the null back end (benchmarks, tools).
    Null,
};

/// Counts of drawing work.
struct RenderStats {
    /// Draws handed to the back end (opaque, shadows and transparent).
    int64_t drawCalls = 0;
    int64_t triangles = 0;
    /// Renderers with at least one draw inside the view.
    int64_t visibleRenderers = 0;
    /// Draws dropped because they lay outside the view.
    int64_t culledDraws = 0;
    /// Meshes whose geometry was sent again because their version changed.
    int64_t meshUploads = 0;
    /// Blob shadows drawn.
    int64_t shadows = 0;
};

/// One entry of a frame's draw list, in drawing order.
struct DrawRecord {
    /// The renderer that submitted it (none for Graphics::DrawMesh draws and shadows).
    Ref<Renderer> renderer;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    int queue = 0;
    ShaderKind shader = ShaderKind::Lit;
    /// Distance ahead of the camera, world units.
    float depth = 0.0f;
    /// A blob shadow rather than a mesh draw.
    bool shadow = false;
    /// Drawn in game-view pixels over the scene (Graphics::DrawMeshOnScreen).
    bool screen = false;
};

/// The renderer: at the end of each frame it collects the draws of every enabled renderer and
/// of Graphics::DrawMesh, culls them against the main camera's view, adds blob shadows, sorts
/// (opaque first, then shadows, then transparent back to front), uploads meshes whose version
/// changed and hands everything to a back end: OpenGL ES 3.0 when a window has a GL context,
/// the null back end otherwise (headless runs). Counts go to RunReport ("render.drawCalls",
/// "render.triangles", "render.meshUploads", "render.frames") and to lastFrame()/total().
///
/// It also saves screenshots: it installs Application's screenshot handler, and when a
/// --screenshot is asked for it copies every finished GL frame (after every other system has
/// drawn) so that the last one can be written as a PNG when the run ends.
class RenderSystem : public EngineSystem {
public:
    /// After physics has interpolated the bodies (order 0).
    static constexpr int kOrder = 1000;
    /// The frame copy for screenshots runs after everything else has drawn.
    static constexpr int kCaptureOrder = 1000000;

    /// Joins `engine`'s frame (and installs the screenshot handler).
    explicit RenderSystem(Engine& engine, RenderBackendKind kind = RenderBackendKind::Auto);
    /// Leaves the engine's frame if it still runs, and frees GPU resources while their context
    /// is still current.
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The render system of `engine`: the one already joined, else a new one kept here (replacing
    /// any left from an earlier engine).
    static RenderSystem* Install(Engine& engine);
    /// Install() on the current engine, when there is one (renderers and lights call it when
    /// enabled, so that a scene draws without setup code).
    static void EnsureInstalled();
    /// The render system of the current engine, or null.
    static RenderSystem* current();

    void OnRender(float alpha) override;

    /// Counts of the last rendered frame.
    const RenderStats& lastFrame() const { return last_; }
    /// Counts summed over every frame rendered.
    const RenderStats& total() const { return total_; }
    /// Frames rendered.
    int64_t frames() const { return frames_; }
    /// The last frame's draws in drawing order.
    const std::vector<DrawRecord>& lastDrawList() const { return records_; }
    /// The last frame's blob shadows, in drawing order.
    const std::vector<ShadowDraw>& lastShadows() const { return shadows_; }
    /// "gl" or "null": the back end of the last frame ("none" before the first).
    std::string_view backendName() const;
    /// Whether the last frame was drawn with OpenGL.
    bool usingGL() const;

    /// Reads the game view as drawn so far this frame (GL only): RGBA bytes, top row first.
    bool ReadGameView(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the last copied frame to `path` as a PNG; false (logged) when there is none — always
    /// so without GL, since nothing was drawn.
    bool WriteScreenshot(const std::string& path);
    /// Copies every finished GL frame for WriteScreenshot (on by itself when --screenshot is
    /// given).
    void captureFrames(bool value) { captureFrames_ = value; }
    bool captureFrames() const;

private:
    class CaptureStage;
    struct MeshEntry {
        uint64_t version = 0;
        Bounds bounds;
        bool valid = true;
        uint64_t uploadedVersion = 0;
        int64_t lastUsed = 0;
    };

    RenderBackend& ChooseBackend();
    MeshEntry& Track(const Mesh& mesh);
    void Collect(const Camera* camera);
    void CollectScreen();
    void Upload(RenderBackend& backend, const std::vector<const DrawItem*>& draws);
    void AddShadows(const Matrix4x4& viewProjection, const Vector3& cameraPosition,
                    const Vector3& cameraForward);
    void ForgetUnusedMeshes();
    void CaptureFrame();

    Engine* engine_;
    RenderBackendKind kind_;
    std::unique_ptr<CaptureStage> capture_;
    NullRenderBackend null_;
    std::unique_ptr<GLRenderBackend> gl_;
    GameWindow* glWindow_ = nullptr;
    bool glFailed_ = false;
    RenderBackend* backend_ = nullptr;

    /// This frame's enabled renderers, taken once at the start of drawing.
    std::vector<Renderer*> renderers_;
    RenderQueue queue_, screenQueue_;
    std::vector<const DrawItem*> opaque_, transparent_, screen_;
    std::vector<ShadowDraw> shadows_;
    std::vector<DrawRecord> records_;
    std::unordered_map<uint64_t, MeshEntry> meshes_;
    RenderStats last_, total_;
    int64_t frames_ = 0;

    bool captureFrames_ = false;
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;
};

}  // namespace engine
