#pragma once

#include "engine/render/RenderBackend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameWindow;
class Material;
class Texture2D;

/// The OpenGL ES 3.0 back end (GLSL ES 3.00 shaders, loaded through libepoxy), drawing into the
/// game view of a window whose context is current. Meshes live in one vertex array per mesh
/// (interleaved position, normal, uv, colour; 32-bit indices, one range per sub-mesh); textures
/// are uploaded again when their version moves. Leaves depth test, blending and culling off and
/// no program bound when a frame is done, for whatever draws next.
class GLRenderBackend : public RenderBackend {
public:
    /// Builds the shaders on the window's current context; null (logged) when they fail.
    static std::unique_ptr<GLRenderBackend> Create(GameWindow& window);
    /// Frees every GL object while the window's context is still current; otherwise forgets them.
    ~GLRenderBackend() override;

    /// Forgets every GL object without a GL call (their context has been destroyed).
    void Abandon();

    std::string_view name() const override { return "gl"; }
    void UploadMesh(const Mesh& mesh) override;
    void ReleaseMesh(uint64_t meshId) override;
    void DrawFrame(const FrameSetup& frame, const std::vector<const DrawItem*>& opaque,
                   const std::vector<ShadowDraw>& shadows, const std::vector<const DrawItem*>& transparent,
                   const std::vector<const DrawItem*>& screen) override;
    void DrawToTexture(const RenderTexture& target, const FrameSetup& frame,
                       const std::vector<const DrawItem*>& opaque,
                       const std::vector<const DrawItem*>& transparent) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    /// Number of meshes and textures held on the GPU.
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    enum ProgramId { kLit, kUnlit, kParticles, kShadow, kProgramCount };
    struct Program {
        unsigned id = 0;
        int model = -1, view = -1, projection = -1, normalMatrix = -1;
        int color = -1, mainTex = -1, hasTexture = -1, emission = -1;
        int lightDir = -1, lightColor = -1, ambient = -1;
        int fogMode = -1, fogParams = -1, fogColor = -1, shadowAlpha = -1;
        /// The pass whose uniforms the program holds.
        int64_t passStamp = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        /// First index and index count of each sub-mesh.
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };

    /// A render texture's framebuffer: its colour texture (also held in textures_ under the
    /// texture's id, so that drawing samples it) and depth buffer.
    struct GpuTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool complete = false;
    };

    explicit GLRenderBackend(GameWindow& window);
    bool MakeTarget(GpuTarget& t, int width, int height);
    void ClearAndDraw(const FrameSetup& frame, const std::vector<const DrawItem*>& opaque,
                      const std::vector<ShadowDraw>& shadows, const std::vector<const DrawItem*>& transparent,
                      int x, int y, int w, int h, float clearAlpha);
    bool Init();
    bool ContextCurrent() const;
    void FreeAll();
    void SetFrameUniforms(Program& p, const FrameSetup& frame, bool blackFog);
    void Draw(const DrawItem& item, const FrameSetup& frame, bool transparent, bool screen = false);
    void DrawScreen(const std::vector<const DrawItem*>& screen);
    void DrawShadows(const std::vector<ShadowDraw>& shadows, const FrameSetup& frame);
    unsigned TextureFor(const Material& material, bool& hasTexture);
    unsigned Upload(const Texture2D& texture, GpuTexture& slot);
    void ForgetUnusedTextures();

    GameWindow* window_;
    std::array<Program, kProgramCount> programs_{};
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    /// Interleaved vertices and indices of the mesh being uploaded, kept between uploads.
    std::vector<float> uploadVertices_;
    std::vector<uint32_t> uploadIndices_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTarget> targets_;
    /// Texture files by path (shared with the asset cache).
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> textureFiles_;
    unsigned white_ = 0;
    GpuMesh shadowQuad_;
    int64_t frame_ = 0;
    /// Counts passes (the scene, the screen) so that each sets its uniforms once per program.
    int64_t pass_ = 0;
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
};

}  // namespace engine
