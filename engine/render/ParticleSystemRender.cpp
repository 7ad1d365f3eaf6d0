/*
 * Turns the live particles into camera-facing quads and submits them as one mesh. Render rebuilds
 * mesh_ from nothing on each call, with corners already in world space, which is why it is
 * submitted with the identity matrix. The bounds come from the particles themselves and not from
 * mesh_, so they do not depend on an earlier Render.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

/// One number for the emitter's scale, applied to particle sizes.
float SizeScale(const Transform* t) {
    const Vector3 s = t->lossyScale();
    // Averaging the axes keeps quads square under uneven scale: (1, 2, 3) gives 2. Absolute values
    // stop a mirrored axis from cancelling the others.
    return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
}

}  // namespace

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero);
    Bounds b(WorldPosition(particles_.front()), Vector3::zero);
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        largest = std::max(largest, std::abs(p.startSize));
    }
    // Starting at 1 means a curve that only shrinks particles still leaves room for their full
    // start size.
    float curveMax = 1.0f;
    if (sizeOverLifetime_.enabled)
        for (const Keyframe& k : sizeOverLifetime_.size.keys())
            curveMax = std::max(curveMax, std::abs(k.value));
    b.Expand(largest * curveMax * SizeScale(transform()));
    return b;
}

void ParticleSystem::Render(RenderQueue& queue) {
    // Cleared before the empty test, so mesh() does not keep showing quads of particles that have
    // died.
    mesh_.Clear();
    if (particles_.empty()) return;
    // Without a main camera the quads lie in the world XY plane.
    Vector3 right = Vector3::right, up = Vector3::up;
    if (const Camera* camera = Camera::main()) {
        right = camera->transform()->right();
        up = camera->transform()->up();
    }
    const float scale = SizeScale(transform());
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const size_t n = particles_.size();
    vertices.reserve(n * 4);
    uv.reserve(n * 4);
    colors.reserve(n * 4);
    triangles.reserve(n * 6);
    for (const Particle& p : particles_) {
        const float life = p.startLifetime > 0.0f ? std::clamp(p.age / p.startLifetime, 0.0f, 1.0f) : 1.0f;
        float size = p.startSize * scale;
        if (sizeOverLifetime_.enabled) size *= sizeOverLifetime_.size.Evaluate(life);
        Color color = p.startColor;
        if (colorOverLifetime_.enabled) color = color * colorOverLifetime_.color.Evaluate(life);
        const Vector3 c = WorldPosition(p);
        const Vector3 r = right * (0.5f * size), u = up * (0.5f * size);
        // Taken before the corners are added, so indices point at this particle's own four: the
        // second particle has base 4 and triangles 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), {color, color, color, color});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.vertices(std::move(vertices));
    mesh_.uv(std::move(uv));
    mesh_.colors(std::move(colors));
    mesh_.triangles(std::move(triangles));
    mesh_.RecalculateBounds();
    const Material* material = sharedMaterial().get();
    queue.Submit(mesh_, Matrix4x4::identity, material ? *material : DefaultMaterial(), 0);
}

const Material& ParticleSystem::DefaultMaterial() {
    // Built on first use and then shared by every system that lacks a material.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("builtin:particles");
        m->name = "Default-Particle";
        return m;
    }();
    return *material;
}

}  // namespace engine
