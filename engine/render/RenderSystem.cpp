// The frame's drawing, independent of the GPU. Each frame: every enabled renderer submits its
// draws (then the Graphics::DrawMesh ones join), each draw is bounded with its mesh's box
// (cached per mesh and version, with the mesh checked once per version) and culled against
// the main camera's frustum, blob shadows are placed on the highest receiving box under each
// caster, the lists are sorted, meshes whose version moved are uploaded once, and the back end
// draws. The null and GL back ends see exactly the same lists, so counts, visibility and order
// are the same headless and windowed.
//
// Invariants: a back end holds uploads of meshes only while it is the one in use (a switch marks
// every mesh for upload again); the GL back end is only used in the window it was made for.
#include "engine/render/RenderSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/RunReport.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

namespace {

/// Frames a mesh may go undrawn before its upload is freed.
constexpr int64_t kForgetAfterFrames = 600;

using Frustum = std::array<Vector4, 6>;

/// The six planes (inside: a·x + b·y + c·z + d >= 0) of a clip matrix.
Frustum PlanesOf(const Matrix4x4& m) {
    // A clip-space point is in view when -w <= x <= w, and likewise for y and z. Since x is row 0
    // times the point and w is row 3 times it, w + x >= 0 becomes the plane r3 + r0. The planes
    // are not normalised, which is fine for Inside because it tests only a sign.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Rejects a box only when it lies wholly behind one plane, so a box near a frustum corner may be
// kept although it is out of view; culling errs towards drawing.
bool Inside(const Frustum& planes, const Bounds& b) {
    const Vector3 c = b.center(), e = b.extents();
    for (const Vector4& p : planes) {
        // The box's half-width along the plane normal. For the plane x + 1 >= 0, a box centred at
        // x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is rejected, while extent 2.5 gives 0.5
        // and is kept.
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

int TriangleCount(const DrawItem& item) {
    return static_cast<int>(item.mesh->GetTriangles(item.subMesh).size() / 3);
}

}  // namespace

// Every engine of a program that links the render module gets a render system; a --screenshot
// run also gets the frame copy.
[[maybe_unused]] static const bool kSystemRegistered =
    Engine::RegisterSystem(RenderSystem::kOrder, [](Engine& engine) -> std::unique_ptr<EngineSystem> {
        if (!Application::launchOptions().screenshotPath.empty()) ScreenshotCapture::Join(engine);
        return std::make_unique<RenderSystem>();
    });

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(Engine& engine) {
    return engine.SystemAs<RenderSystem>(kOrder);
}

RenderSystem* RenderSystem::current() {
    Engine* engine = Engine::current();
    return engine ? Of(*engine) : nullptr;
}

// Gives "none" until the first OnRender has chosen a back end.
std::string_view RenderSystem::backendName() const {
    return backend_ ? backend_->name() : std::string_view("none");
}

// The null check matters before the first frame, when both pointers are null and would compare
// equal.
bool RenderSystem::usingGL() const {
    return backend_ != nullptr && backend_ == gl_.get();
}

// Runs at the start of each OnRender, so a window that opens, closes or is replaced between frames
// switches the back end without further calls. GL is used when the kind is Auto and an open window
// has a context; otherwise the null back end is.
RenderBackend& RenderSystem::ChooseBackend() {
    GameWindow* window = kind_ == RenderBackendKind::Auto ? GameWindow::current() : nullptr;
    const bool glPossible = window && window->isOpen() && window->hasGLContext();
    if (gl_ && (!glPossible || window != glWindow_)) {
        // The context it was made on is gone: its objects went with it.
        gl_->Abandon();
        gl_.reset();
        glWindow_ = nullptr;
    }
    // glWindow_ is recorded even when creation fails, so the same window is not tried again every
    // frame, while a different window gets a fresh attempt.
    if (glPossible && !gl_ && !(glFailed_ && window == glWindow_)) {
        gl_ = GLRenderBackend::Create(*window);
        glWindow_ = window;
        glFailed_ = !gl_;
    }
    RenderBackend* chosen = gl_ ? static_cast<RenderBackend*>(gl_.get()) : &null_;
    if (chosen != backend_) {
        // A new back end holds none of the old one's uploads.
        for (auto& [id, entry] : meshes_)
            entry.uploadedVersion = 0;
        backend_ = chosen;
        // Reported only when the choice changes, not every frame.
        RunReport::SetString("render.backend", backend_->name());
    }
    return *backend_;
}

// Returns the mesh's cache entry, creating it on first sight. The box and the validity check are
// redone only when the version differs from the cached one, so a mesh edited without a version
// change keeps its old box.
RenderSystem::MeshEntry& RenderSystem::Track(const Mesh& mesh) {
    MeshEntry& entry = meshes_[mesh.instanceId()];
    if (entry.version != mesh.version()) {
        entry.version = mesh.version();
        entry.bounds = RenderBounds::OfMesh(mesh);
        const std::string problem = mesh.Validate();
        entry.valid = problem.empty();
        if (!entry.valid)
            Debug::LogOnce(LogLevel::Error, Fmt("render.mesh.{}", mesh.instanceId()),
                           Fmt("RENDER: mesh \"{}\" cannot be drawn: {}", mesh.name, problem));
    }
    // Refreshed for every tracked submission, before culling and even for invalid meshes, so an
    // entry ages only while nobody submits its mesh.
    entry.lastUsed = frames_;
    return entry;
}

void RenderSystem::Collect(const Camera* camera) {
    for (Renderer* r : renderers_) {
        queue_.submitter = r;
        r->Render(queue_);
    }
    queue_.submitter = nullptr;
    for (DrawItem& item : Graphics::pending().items()) {
        item.sequence = static_cast<uint32_t>(queue_.size());
        queue_.items().push_back(std::move(item));
    }
    Graphics::pending().Clear();

    const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Frustum planes = PlanesOf(viewProjection);
    const Vector3 eye = camera->transform()->position();
    const Vector3 forward = camera->transform()->forward();
    for (DrawItem& item : queue_.items()) {
        if (!item.mesh || !item.material) continue;
        if (item.renderer && !camera->DrawsLayer(item.renderer->gameObject()->layer())) continue;
        const MeshEntry& entry = Track(*item.mesh);
        if (!entry.valid) continue;
        item.worldBounds = RenderBounds::Transform(entry.bounds, item.localToWorld);
        if (!Inside(planes, item.worldBounds)) {
            ++last_.culledDraws;
            continue;
        }
        const std::string& shaderName = item.material->shader();
        if (!BuiltinShaders::Find(shaderName, item.shader)) {
            item.shader = ShaderKind::Lit;
            Debug::LogOnce(LogLevel::Warning, Fmt("render.shader.{}", shaderName),
                           Fmt("RENDER: material \"{}\" names an unknown shader \"{}\"; drawing it lit",
                               item.material->name, shaderName));
        }
        item.queue = item.material->renderQueue();
        item.depth = Vector3::Dot(item.worldBounds.center() - eye, forward);
        (item.queue > Material::kTransparentQueueStart ? transparent_ : opaque_).push_back(&item);
        if (item.renderer) item.renderer->SetVisible(true);
    }
    RenderQueue::SortForDrawing(opaque_);
    RenderQueue::SortForDrawing(transparent_);
    AddShadows(viewProjection, eye, forward);
}

void RenderSystem::AddShadows(const Matrix4x4& viewProjection, const Vector3& eye, const Vector3& forward) {
    const float fadeHeight = RenderSettings::blobShadowFadeHeight();
    const float strength = RenderSettings::blobShadowStrength();
    if (fadeHeight <= 0.0f || strength <= 0.0f) return;

    std::vector<ShadowCaster>& casters = casters_;
    std::vector<ShadowReceiver>& receivers = receivers_;
    casters.clear();
    receivers.clear();
    for (Renderer* r : renderers_) {
        if (!r->castShadows() && !r->receiveShadows()) continue;
        const Bounds b = r->bounds();
        if (r->receiveShadows()) receivers.push_back({b.min(), b.max(), r->gameObject(), 0.0f});
        if (r->castShadows()) {
            const Vector3 e = b.extents();
            casters.push_back({b.center(), b.min().y, std::max(e.x * 1.35f, 0.05f),
                               std::max(e.z * 1.35f, 0.05f), 1.0f, r->gameObject()});
        }
    }
    BlobShadow::CollectShadows(blobShadows_);
    for (BlobShadow* s : blobShadows_) {
        const Vector3 p = s->transform()->position();
        const float radius = std::max(s->radius, 0.01f);
        casters.push_back({p, p.y, radius, radius, std::clamp(s->strength, 0.0f, 1.0f), s->gameObject()});
    }
    if (casters.empty()) return;

    // The ground under a caster is the highest receiver top below it among the receivers whose
    // x-z footprint holds its point. Receivers sorted by their low x, with the running largest
    // high x, let the search walk back from the last one starting left of the point and stop as
    // soon as none before can reach it. A receiver whose x is not a number passes the x test
    // (every comparison with it is false), so those stay in a list checked for every caster.
    std::vector<ShadowReceiver>& unordered = unorderedReceivers_;
    unordered.clear();
    auto notNumber = [](const ShadowReceiver& r) { return std::isnan(r.lo.x) || std::isnan(r.hi.x); };
    std::copy_if(receivers.begin(), receivers.end(), std::back_inserter(unordered), notNumber);
    receivers.erase(std::remove_if(receivers.begin(), receivers.end(), notNumber), receivers.end());
    std::sort(receivers.begin(), receivers.end(),
              [](const ShadowReceiver& a, const ShadowReceiver& b) { return a.lo.x < b.lo.x; });
    float reach = -std::numeric_limits<float>::infinity();
    for (ShadowReceiver& r : receivers) {
        reach = std::max(reach, r.hi.x);
        r.reachX = reach;
    }
    auto lower = [](const ShadowCaster& c, const ShadowReceiver& r, float& ground) {
        if (r.owner == c.owner) return;
        if (c.point.x < r.lo.x || c.point.x > r.hi.x || c.point.z < r.lo.z || c.point.z > r.hi.z) return;
        if (r.hi.y <= c.bottom + 1e-3f) ground = std::max(ground, r.hi.y);
    };

    const Frustum planes = PlanesOf(viewProjection);
    for (const ShadowCaster& c : casters) {
        float ground = -std::numeric_limits<float>::infinity();
        auto end = std::upper_bound(receivers.begin(), receivers.end(), c.point.x,
                                    [](float x, const ShadowReceiver& r) { return x < r.lo.x; });
        for (auto it = end; it != receivers.begin();) {
            --it;
            if (it->reachX < c.point.x) break;
            lower(c, *it, ground);
        }
        for (const ShadowReceiver& r : unordered)
            lower(c, r, ground);
        if (!std::isfinite(ground)) continue;
        const float t = std::max(0.0f, c.bottom - ground) / fadeHeight;
        if (t >= 1.0f) continue;
        const float alpha = strength * c.strength * (1.0f - t);
        if (alpha <= 0.0f) continue;
        // Higher casters throw wider, softer shadows.
        const float spread = 1.0f + 0.5f * t;
        const Vector3 centre{c.point.x, ground + 0.01f, c.point.z};
        const Vector3 size{c.radiusX * spread, 1.0f, c.radiusZ * spread};
        if (!Inside(planes, Bounds(centre, Vector3{size.x * 2.0f, 0.0f, size.z * 2.0f}))) continue;
        ShadowDraw draw;
        draw.localToWorld = Matrix4x4::TRS(centre, Quaternion::identity, size);
        draw.alpha = alpha;
        shadows_.push_back(draw);
        DrawRecord record;
        record.shadow = true;
        record.queue = Material::kTransparentQueueStart;
        record.depth = Vector3::Dot(centre - eye, forward);
        records_.push_back(record);
    }
}

// Screen draws are neither culled nor sorted: they keep submission order, and their queue is only
// recorded. An unknown shader falls back to Unlit here, where Collect falls back to Lit. This runs
// with or without a camera.
void RenderSystem::CollectScreen() {
    for (DrawItem& item : Graphics::pendingScreen().items()) {
        item.sequence = static_cast<uint32_t>(screenQueue_.size());
        screenQueue_.items().push_back(std::move(item));
    }
    Graphics::pendingScreen().Clear();
    // As in Collect, pointers are taken only after the last item has been added.
    for (DrawItem& item : screenQueue_.items()) {
        if (!item.mesh || !item.material || !Track(*item.mesh).valid) continue;
        if (!BuiltinShaders::Find(item.material->shader(), item.shader)) item.shader = ShaderKind::Unlit;
        item.queue = item.material->renderQueue();
        screen_.push_back(&item);
    }
}

// Expects draws that went through Track. Because uploadedVersion is updated at once, a mesh shared
// by several draws or lists is sent once a frame at most. Culled meshes never get here, so their
// changes wait until they are next drawn.
void RenderSystem::Upload(RenderBackend& backend, const std::vector<const DrawItem*>& draws) {
    for (const DrawItem* item : draws) {
        MeshEntry& entry = meshes_[item->mesh->instanceId()];
        if (entry.uploadedVersion != item->mesh->version()) {
            backend.UploadMesh(*item->mesh);
            entry.uploadedVersion = item->mesh->version();
            ++last_.meshUploads;
        }
    }
}

void RenderSystem::OnRender(float) {
    RenderBackend& backend = ChooseBackend();
    ++frames_;
    last_ = RenderStats{};
    queue_.Clear();
    screenQueue_.Clear();
    opaque_.clear();
    transparent_.clear();
    screen_.clear();
    shadows_.clear();
    records_.clear();
    Renderer::CollectRenderers(renderers_);
    for (Renderer* r : renderers_)
        r->SetVisible(false);
    RenderCameraTargets(backend);

    FrameSetup frame;
    Camera* camera = Camera::main();
    if (camera) {
        Collect(camera);
        frame = CameraFrame(*camera);
    } else {
        Graphics::pending().Clear();
    }
    CollectScreen();
    Upload(backend, opaque_);
    Upload(backend, transparent_);
    Upload(backend, screen_);

    backend.DrawFrame(frame, opaque_, shadows_, transparent_, screen_);

    // The shadows' records were added while placing them; the draws go around them in order.
    std::vector<DrawRecord>& shadowRecords = shadowRecords_;
    shadowRecords.swap(records_);
    records_.clear();
    auto record = [this](const DrawItem* item, bool screen) {
        DrawRecord r;
        r.renderer = Ref<Renderer>(item->renderer);
        r.material = item->material;
        r.mesh = item->mesh;
        r.subMesh = item->subMesh;
        r.queue = item->queue;
        r.shader = item->shader;
        r.depth = item->depth;
        r.screen = screen;
        records_.push_back(r);
        last_.triangles += TriangleCount(*item);
    };
    for (const DrawItem* item : opaque_)
        record(item, false);
    records_.insert(records_.end(), shadowRecords.begin(), shadowRecords.end());
    for (const DrawItem* item : transparent_)
        record(item, false);
    for (const DrawItem* item : screen_)
        record(item, true);

    last_.shadows = static_cast<int64_t>(shadows_.size());
    last_.triangles += 2 * last_.shadows;
    last_.drawCalls =
        static_cast<int64_t>(opaque_.size() + shadows_.size() + transparent_.size() + screen_.size());
    for (Renderer* r : renderers_)
        if (r->isVisible()) ++last_.visibleRenderers;
    total_.drawCalls += last_.drawCalls;
    total_.triangles += last_.triangles;
    total_.visibleRenderers += last_.visibleRenderers;
    total_.culledDraws += last_.culledDraws;
    total_.meshUploads += last_.meshUploads;
    total_.shadows += last_.shadows;

    RunReport::AddCounter("render.frames");
    RunReport::AddCounter("render.drawCalls", static_cast<double>(last_.drawCalls));
    RunReport::AddCounter("render.triangles", static_cast<double>(last_.triangles));
    RunReport::AddCounter("render.meshUploads", static_cast<double>(last_.meshUploads));
    RunReport::SetCounter("render.lastFrameDrawCalls", static_cast<double>(last_.drawCalls));
    RunReport::SetCounter("render.maxDrawCalls", std::max(RunReport::GetCounter("render.maxDrawCalls"),
                                                          static_cast<double>(last_.drawCalls)));
    RunReport::SetCounter("render.maxTriangles", std::max(RunReport::GetCounter("render.maxTriangles"),
                                                          static_cast<double>(last_.triangles)));

    queue_.Clear();
    screenQueue_.Clear();
    opaque_.clear();
    transparent_.clear();
    screen_.clear();
    renderers_.clear();
    if (frames_ % 60 == 0) ForgetUnusedMeshes();
}

void RenderSystem::ForgetUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frames_ - it->second.lastUsed > kForgetAfterFrames) {
            // Version 0 means the current back end holds no upload, so there is nothing to
            // release.
            if (it->second.uploadedVersion != 0 && backend_) backend_->ReleaseMesh(it->first);
            // erase returns the next iterator; incrementing the erased one would be invalid.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the live GL view, independent of captureFrames() and the stored capture. The usingGL()
// test comes first because gl_ may be null.
bool RenderSystem::ReadGameView(std::vector<uint8_t>& rgba, int& width, int& height) {
    return usingGL() && gl_->ReadPixels(rgba, width, height);
}

FrameSetup RenderSystem::CameraFrame(const Camera& camera) {
    FrameSetup frame;
    frame.hasCamera = true;
    frame.clearFlags = camera.clearFlags();
    frame.clearColor = camera.backgroundColor();
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix();
    if (Light* light = Light::main()) {
        frame.towardsLight = -light->direction();
        frame.lightColor = (light->color() * light->intensity()).WithAlpha(1.0f);
    }
    frame.look = RenderSettings::look();
    return frame;
}

}  // namespace engine
