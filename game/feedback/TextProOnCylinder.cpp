// A text label wrapped around a vertical cylinder. A refresh lays the label out flat, then maps
// every glyph vertex (x, y, z) to (R cos(x / R + pi/2), y, R sin(x / R + pi/2)) with
// R = radius + offset: horizontal distance becomes arc length, x = 0 lands in front at local +z.
// offset = sqrt(radius^2 + a^2) - radius, with a half the widest glyph, lifts the cylinder so the
// straight edge of the widest glyph touches it at both ends. The flat label keeps its layout
// (this component reads its mesh), but only the bent copy draws.
#include "game/feedback/TextProOnCylinder.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

PC_REGISTER_COMPONENT(TextProOnCylinder)

using engine::Vector3;

void TextProOnCylinder::Reflect(engine::Visitor& v) {
    Renderer::Reflect(v);
    v.Field("radius", radius);
    v.Field("posX", posX);
    v.Field("posY", posY);
    v.Field("sizeX", sizeX);
    v.Field("sizeY", sizeY);
    v.Field("alignOnCamera", alignOnCamera);
}

void TextProOnCylinder::Awake() {
    textComponent = GetComponent<engine::TextLabel>();
}

void TextProOnCylinder::Start() {
    if (alignOnCamera) TurnToCamera();
}

void TextProOnCylinder::OnEnable() {
    Renderer::OnEnable();
    // Needs textComponent, which Awake has taken by now; without a label this does nothing and
    // Update hides one found later.
    HideLabel(true);
}

void TextProOnCylinder::OnDisable() {
    HideLabel(false);
    Renderer::OnDisable();
}

void TextProOnCylinder::HideLabel(bool hidden) {
    if (engine::TextLabel* label = textComponent.get()) label->enabled(!hidden);
}

void TextProOnCylinder::Update() {
    // A label that was missing on wake is looked up again each frame, and hidden here because
    // OnEnable had none to hide.
    if (!textComponent) {
        textComponent = GetComponent<engine::TextLabel>();
        if (!textComponent) return;
        HideLabel(true);
    }
    if (alignOnCamera) TurnToCamera();
    engine::TextLabel* label = textComponent.get();
    label->mesh();  // rebuilds now when the text or a setting changed
    const bool labelChanged = label->rebuildCount() != lastRebuild_;
    const bool valuesChanged = radius != previousRadius || posX != previousPosX || posY != previousPosY ||
                               sizeX != previousSizeX || sizeY != previousSizeY;
    // The previous values start at 0 and could match the real ones by chance, so the flag forces
    // the first refresh.
    if (labelChanged || valuesChanged || !previousvaluesSet) Refresh();
}

void TextProOnCylinder::TurnToCamera() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // In local space the angle from +z towards +x is atan2(x, z), turned into degrees by 57.29578:
    // a camera at local (1, 0, 1) gives a turn of 45. Height is ignored, so the text never tilts.
    // Once turned, local x is about 0 and a repeated call adds next to nothing.
    const Vector3 local = transform()->InverseTransformPoint(camera->transform()->position());
    transform()->Rotate(Vector3::up, std::atan2(local.x, local.z) * 57.29578f, engine::Space::Self);
}

void TextProOnCylinder::Refresh() {
    engine::TextLabel* label = textComponent.get();
    if (!label) return;
    rectWidth = perimeter();
    // The preferred height is taken only while no height is set; later refreshes keep it unless a
    // RectTransform supplies its own.
    if (rectHeight <= 0.0f) rectHeight = label->preferredHeight();
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, rectWidth);
        rectHeight = rect->rect().height;
    }
    const float w = rectWidth, h = rectHeight;
    // Each margin is the distance from an edge to the box centre less half the box. With w = 10,
    // posX = 0.5 and sizeX = 0.4 the centre is at 7.5, so left is 5.5, right is 0.5 and the wrap
    // is 4. At posX = 1 the right margin would be -2; it is clamped to 0 and the wrap shrinks to
    // 2.
    margins.x = std::clamp(w * (posX + 1.0f) / 2.0f - w * sizeX / 2.0f, 0.0f, w);
    margins.z = std::clamp(w - w * (posX + 1.0f) / 2.0f - w * sizeX / 2.0f, 0.0f, w);
    // The top margin grows with posY, so posY = 1 puts the box centre on the bottom edge. The
    // vertical margins do not affect the wrap.
    margins.y = std::clamp(h * (posY + 1.0f) / 2.0f - h * sizeY / 2.0f, 0.0f, h);
    margins.w = std::clamp(h - h * (posY + 1.0f) / 2.0f - h * sizeY / 2.0f, 0.0f, h);
    const float wrap = std::max(0.0f, w - margins.x - margins.z);
    // Has to come before Bend, which reads the mesh laid out at this width.
    if (label->wrapWidth() != wrap) label->wrapWidth(wrap);
    Bend();
    previousRadius = radius;
    previousPosX = posX;
    previousPosY = posY;
    previousSizeX = sizeX;
    previousSizeY = sizeY;
    previousvaluesSet = true;
}

void TextProOnCylinder::Bend() {
    engine::TextLabel* label = textComponent.get();
    const engine::Mesh& flat = label->mesh();
    // Read after mesh(), so a rebuild caused by the new wrap width is already counted and the next
    // Update does not take it for another change.
    lastRebuild_ = label->rebuildCount();
    float a = 0.0f;
    for (const engine::TextQuad& quad : label->layout().quads)
        a = std::max(a, (quad.max.x - quad.min.x) / 2.0f);
    // With radius 3 and a half-width of 4 the drawn radius r is 5 and offset is 2; without glyphs
    // offset is 0 for a positive radius.
    offset = std::sqrt(radius * radius + a * a) - radius;
    const float r = radius + offset;
    std::vector<Vector3> vertices = flat.vertices();
    // r equals sqrt(radius^2 + a^2), so it is 0 only when both are; the vertices then stay flat
    // instead of being divided by zero.
    if (r > 0.0f) {
        for (Vector3& p : vertices) {
            // For r = 2, x = 0 lands at (0, y, 2) and x = pi, a quarter turn, at (-2, y, 0). The
            // vertex's own z is added on top.
            const float angle = p.x / r + std::numbers::pi_v<float> / 2.0f;
            p = Vector3(r * std::cos(angle), p.y, r * std::sin(angle) + p.z);
        }
    }
    bent_.Clear();
    bent_.MarkDynamic();
    bent_.vertices(std::move(vertices));
    // Bending keeps the vertex order, so the flat label's texture coordinates, colours and
    // triangles fit unchanged.
    bent_.uv(flat.uv());
    bent_.colors(flat.colors());
    bent_.SetTriangles(flat.GetTriangles(0), 0);
    bent_.RecalculateBounds();
}

engine::Bounds TextProOnCylinder::bounds() const {
    if (bent_.vertexCount() == 0) return engine::Bounds(transform()->position(), Vector3::zero);
    const engine::Bounds local = bent_.bounds();
    const engine::Matrix4x4& m = transform()->localToWorldMatrix();
    engine::Bounds world(m.MultiplyPoint3x4(local.center()), Vector3::zero);
    const Vector3 e = local.extents();
    // The three low bits of i choose the signs of a corner: i = 5 gives (+x, -y, +z). All eight
    // are needed because, under a rotation, any of them can become the outermost.
    for (int i = 0; i < 8; ++i)
        world.Encapsulate(m.MultiplyPoint3x4(
            local.center() + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z)));
    return world;
}

void TextProOnCylinder::Render(engine::RenderQueue& queue) {
    engine::TextLabel* label = textComponent.get();
    if (!label || bent_.vertexCount() == 0) return;
    engine::Font* font = label->fontAsset();
    if (!font) return;
    font->ApplyAtlas();
    // The hidden label still supplies the font and material; the texture is set only when it
    // differs from the font's current atlas.
    engine::Material& material = label->fontMaterial();
    if (material.GetTexture() != font->atlas()) material.SetTexture(font->atlas());
    queue.Submit(bent_, transform()->localToWorldMatrix(), material, 0);
}
