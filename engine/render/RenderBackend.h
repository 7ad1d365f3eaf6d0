#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLook.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;
class RenderTexture;
struct DrawItem;

/// What one frame's drawing needs besides the draws: the camera, the light, ambient and fog.
struct FrameSetup {
    /// False when no camera is enabled: nothing is cleared or drawn.
    bool hasCamera = false;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    /// World to view (right-handed, looking down -z) and view to clip.
    Matrix4x4 view = Matrix4x4::identity;
    Matrix4x4 projection = Matrix4x4::identity;
    /// Unit world direction towards the light, and its colour × intensity (black without one).
    Vector3 towardsLight = Vector3::up;
    Color lightColor = Color::black;
    /// Ambient light and fog (the blob-shadow values are the render system's: it places them).
    RenderLook look;
};

/// A blob shadow: the unit disc in the XZ plane (radius 1 around the origin) moved by
/// `localToWorld`, darkest at its centre.
struct ShadowDraw {
    Matrix4x4 localToWorld = Matrix4x4::identity;
    /// Darkness at the centre, 0..1.
    float alpha = 0.0f;
};

/// The part of the renderer that talks to a GPU (or pretends to). The render system decides what
/// is drawn and in which order; a back end only uploads and draws.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// "gl" or "null".
    virtual std::string_view name() const = 0;
    /// Sends the mesh's current geometry (called when its version changed since the last upload).
    virtual void UploadMesh(const Mesh& mesh) = 0;
    /// Frees what UploadMesh kept for the mesh with this instance id.
    virtual void ReleaseMesh(uint64_t meshId) = 0;
    /// Clears the game view as the camera asks and draws the opaque draws, then the shadows,
    /// then the transparent draws, each list in the order given (nothing of this without a
    /// camera); then the screen draws in game-view pixels, whether or not there is a camera.
    virtual void DrawFrame(const FrameSetup& frame, const std::vector<const DrawItem*>& opaque,
                           const std::vector<ShadowDraw>& shadows,
                           const std::vector<const DrawItem*>& transparent,
                           const std::vector<const DrawItem*>& screen) = 0;
    /// Clears `target` as the frame's camera asks and draws the opaque, then the transparent
    /// draws into it (a camera with a render texture). Back ends without a GPU draw nothing.
    virtual void DrawToTexture(const RenderTexture& target, const FrameSetup& frame,
                               const std::vector<const DrawItem*>& opaque,
                               const std::vector<const DrawItem*>& transparent) {}
    /// The game view as drawn so far: RGBA bytes, top row first. False when nothing can be read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

/// The back end of runs without a GPU context: accepts everything and draws nothing, so that the
/// render system's culling, sorting, visibility and counts work the same as with a GPU.
class NullRenderBackend : public RenderBackend {
public:
    std::string_view name() const override { return "null"; }
    void UploadMesh(const Mesh&) override {}
    void ReleaseMesh(uint64_t) override {}
    void DrawFrame(const FrameSetup&, const std::vector<const DrawItem*>&, const std::vector<ShadowDraw>&,
                   const std::vector<const DrawItem*>&, const std::vector<const DrawItem*>&) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace engine
