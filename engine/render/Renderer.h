#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class RenderQueue;
class Visitor;

/// Base of everything that draws itself in the scene (mesh renderers now; trails, lines,
/// particles and text later). It holds the material slots, the shadow flags and the visibility
/// the last frame found, and hands its draws to the renderer through Render().
///
/// Materials: `sharedMaterials` are the assets as loaded (shared with every other user);
/// `material()` / `materials()` give this renderer private copies, made the first time each
/// slot is asked for, so that changing them leaves the other users alone.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    /// Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<Renderer*> allRenderers();
    /// The same into `out` (cleared first), reusing its storage.
    static void CollectRenderers(std::vector<Renderer*>& out);

    /// The material slots, one per sub-mesh (a slot may be none).
    const std::vector<Asset<Material>>& sharedMaterials() const { return materials_; }
    void sharedMaterials(std::vector<Asset<Material>> value);
    /// The first slot, or none.
    Asset<Material> sharedMaterial() const;
    /// Replaces the first slot (creating it when there is none).
    void sharedMaterial(Asset<Material> value);
    /// Replaces the first slot with a material made in code.
    void sharedMaterial(std::shared_ptr<Material> value);
    /// The first slot's private copy (made now unless this renderer already owns it); null when
    /// there is no first slot or it is none.
    Material* material();
    /// Private copies of every slot (made now where needed); none for empty slots.
    std::vector<Material*> materials();
    /// Number of material slots.
    int materialCount() const { return static_cast<int>(materials_.size()); }

    /// Whether a blob shadow is drawn on the ground under this renderer.
    bool castShadows() const { return castShadows_; }
    void castShadows(bool value) { castShadows_ = value; }
    /// Whether blob shadows of other objects land on this renderer.
    bool receiveShadows() const { return receiveShadows_; }
    void receiveShadows(bool value) { receiveShadows_ = value; }

    /// World-space box around what this renderer draws (an empty box at its position when it
    /// draws nothing).
    virtual Bounds bounds() const = 0;
    /// Whether the last rendered frame drew any part of this renderer (inside the main camera's
    /// view and not culled).
    bool isVisible() const { return visible_; }

    /// Submits this frame's draws (called by the render system once per frame while the
    /// renderer is enabled on an active object).
    virtual void Render(RenderQueue& queue) = 0;

    /// The serialised settings: materials, castShadows, receiveShadows.
    void Reflect(Visitor& v);

    void OnEnable() override;
    void OnDisable() override;

    /// Set by the render system after culling.
    void SetVisible(bool value) { visible_ = value; }

private:
    /// Slot i's private copy, made unless the slot already holds it; null for an empty slot.
    Material* InstanceSlot(size_t i);

    std::vector<Asset<Material>> materials_;
    /// Copies this renderer made, slot by slot; a slot is private while it still holds its copy.
    std::vector<std::shared_ptr<Material>> instances_;
    bool castShadows_ = false;
    bool receiveShadows_ = true;
    bool visible_ = false;
};

}  // namespace engine
