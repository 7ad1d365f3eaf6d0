#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {
class TextLabel;
class Visitor;
}  // namespace engine

/// Bends the text label of its object around a vertical cylinder, so that its width becomes arc
/// length around the object's vertical axis with the middle of the text in front (local +z). It
/// draws the bent copy of the label's glyphs itself and keeps the flat label from drawing while
/// it is enabled (inline sprites of a bent label are not drawn).
class TextProOnCylinder : public engine::Renderer {
    PC_COMPONENT(TextProOnCylinder)
public:
    /// Radius of the cylinder, world units (before the object's scale).
    float radius = 5.0f;
    /// Centre of the text box inside the label's rectangle, -1..1 across each axis.
    float posX = 0.0f;
    float posY = 0.0f;
    /// Size of the text box as a share of the rectangle.
    float sizeX = 1.0f;
    float sizeY = 1.0f;
    /// Keep turning about the vertical axis to face the main camera.
    bool alignOnCamera = false;

    /// The label bent (taken on wake; none when the object has no label).
    engine::Ref<engine::TextLabel> textComponent;
    /// Extra radius that puts the widest character on the cylinder.
    float offset = 0.0f;
    /// Values at the last refresh.
    float previousRadius = 0.0f;
    float previousPosX = 0.0f;
    float previousPosY = 0.0f;
    float previousSizeX = 0.0f;
    float previousSizeY = 0.0f;
    /// Whether a refresh has happened.
    bool previousvaluesSet = false;

    /// The label rectangle's width and height, world units: the width is set to the perimeter by
    /// a refresh (a RectTransform on the object, when there is one, gets the same width).
    float rectWidth = 0.0f;
    float rectHeight = 0.0f;
    /// Margins of the text box inside the rectangle (x left, y top, z right, w bottom), world
    /// units, each within 0..width or 0..height; the label wraps at the width between left and
    /// right.
    engine::Vector4 margins;

    /// The cylinder's circumference, radius × 2π.
    float perimeter() const { return radius * 6.2831855f; }

    /// Sizes the rectangle and margins and bends the characters (needs a label).
    void Refresh();
    /// Sets alignOnCamera.
    void SetAlignWithCamera(bool value) { alignOnCamera = value; }
    /// Turns about the object's own vertical axis to face the main camera (nothing without one).
    void TurnToCamera();

    /// The bent glyphs, in the object's space.
    const engine::Mesh& bentMesh() const { return bent_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Bounds bounds() const override;
    void Render(engine::RenderQueue& queue) override;

    /// The serialised fields: Renderer's, then radius, posX, posY, sizeX, sizeY, alignOnCamera.
    void Reflect(engine::Visitor& v);

private:
    void Bend();
    void HideLabel(bool hidden);

    engine::Mesh bent_{"CylinderText"};
    int lastRebuild_ = -1;
};
