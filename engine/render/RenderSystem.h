#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SystemOrder.h"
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

class BlobShadow;
class Camera;
class Engine;
class GameObject;
class GLRenderBackend;
class GameWindow;
class Material;
class Mesh;
class Renderer;

/// Which back ends a render system may use.
enum class RenderBackendKind {
    /// OpenGL ES 3.0 while a window with a GL context is open, the null back end otherwise (what
    /// every engine's render system starts with).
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
    /// Draws into cameras' render textures (not counted in drawCalls).
    int64_t targetDrawCalls = 0;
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
/// Every engine has one (made with its other systems). Runs that ask for a --screenshot also get
/// a ScreenshotCapture that copies the finished frames.
class RenderSystem : public EngineSystem {
public:
    /// Place among the engine's systems (after physics has interpolated the bodies).
    static constexpr SystemOrder kOrder = SystemOrder::Render;

    RenderSystem();
    /// Frees GPU resources while their context is still current (else lets them go with it).
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The render system of `engine`.
    static RenderSystem* Of(Engine& engine);
    /// The render system of the current engine, or null.
    static RenderSystem* current();

    /// Picks the back ends to draw with from the next frame on (Auto: OpenGL in the open window).
    void UseBackend(RenderBackendKind kind) { kind_ = kind; }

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

private:
    struct MeshEntry {
        uint64_t version = 0;
        Bounds bounds;
        bool valid = true;
        uint64_t uploadedVersion = 0;
        int64_t lastUsed = 0;
    };
    /// What throws a blob shadow this frame: a renderer's bounds or a BlobShadow.
    struct ShadowCaster {
        Vector3 point;
        float bottom;
        float radiusX, radiusZ;
        float strength;
        const GameObject* owner;
    };
    /// A renderer a shadow can fall on.
    struct ShadowReceiver {
        /// Corners of the renderer's world bounds.
        Vector3 lo, hi;
        const GameObject* owner;
        /// Largest hi.x of this receiver and every one sorted before it.
        float reachX;
    };

    RenderBackend& ChooseBackend();
    MeshEntry& Track(const Mesh& mesh);
    void Collect(const Camera* camera);
    void CollectScreen();
    void Upload(RenderBackend& backend, const std::vector<const DrawItem*>& draws);
    void AddShadows(const Matrix4x4& viewProjection, const Vector3& cameraPosition,
                    const Vector3& cameraForward);
    void ForgetUnusedMeshes();
    /// Draws every enabled camera that has a render texture into it (RenderTargets.cpp).
    void RenderCameraTargets(RenderBackend& backend);
    /// The frame a camera draws: its clear, view and projection, the main light and the look.
    static FrameSetup CameraFrame(const Camera& camera);

    RenderBackendKind kind_ = RenderBackendKind::Auto;
    NullRenderBackend null_;
    std::unique_ptr<GLRenderBackend> gl_;
    GameWindow* glWindow_ = nullptr;
    bool glFailed_ = false;
    RenderBackend* backend_ = nullptr;

    /// This frame's enabled renderers, taken once at the start of drawing.
    std::vector<Renderer*> renderers_;
    RenderQueue queue_, screenQueue_, targetQueue_;
    std::vector<const DrawItem*> opaque_, transparent_, screen_, targetOpaque_, targetTransparent_;
    std::vector<ShadowDraw> shadows_;
    std::vector<DrawRecord> records_;
    // Scratch lists of a frame, kept so that their storage is reused from frame to frame.
    std::vector<DrawRecord> shadowRecords_;
    std::vector<ShadowCaster> casters_;
    std::vector<ShadowReceiver> receivers_, unorderedReceivers_;
    std::vector<BlobShadow*> blobShadows_;
    std::vector<Camera*> cameras_;
    std::unordered_map<uint64_t, MeshEntry> meshes_;
    RenderStats last_, total_;
    int64_t frames_ = 0;
};

}  // namespace engine
