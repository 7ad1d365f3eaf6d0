/*
 * Keeps one process-wide list of enabled renderers, plus each renderer's material slots. OnEnable
 * and OnDisable edit the list, and CollectRenderers filters it into raw pointers for the caller. A
 * shared material stays in its slot until material() or materials() swaps in a private copy
 * through InstanceSlot.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/Visitor.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Ref<Renderer>>& EnabledRenderers() {
    static std::vector<Ref<Renderer>> renderers;
    return renderers;
}

// Empty references go in the same pass, so they can't pile up in the list.
void Unlist(Renderer* renderer) {
    std::erase_if(EnabledRenderers(),
                  [renderer](const Ref<Renderer>& ref) { return !ref || ref.get() == renderer; });
}

}  // namespace

Renderer::~Renderer() {
    Unlist(this);
}

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out;
    CollectRenderers(out);
    return out;
}

void Renderer::CollectRenderers(std::vector<Renderer*>& out) {
    out.clear();
    out.reserve(EnabledRenderers().size());
    for (const Ref<Renderer>& ref : EnabledRenderers()) {
        Renderer* r = ref.get();
        if (r && r->isActiveAndEnabled()) out.push_back(r);
    }
}

void Renderer::OnEnable() {
    // Removing first keeps one entry per renderer and moves a re-enabled one to the end.
    Unlist(this);
    EnabledRenderers().emplace_back(this);
}

void Renderer::OnDisable() {
    Unlist(this);
    visible_ = false;
}

void Renderer::sharedMaterials(std::vector<Asset<Material>> value) {
    materials_ = std::move(value);
}

Asset<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? Asset<Material>() : materials_.front();
}

void Renderer::sharedMaterial(Asset<Material> value) {
    if (materials_.empty())
        materials_.push_back(std::move(value));
    else
        materials_.front() = std::move(value);
}

void Renderer::sharedMaterial(std::shared_ptr<Material> value) {
    sharedMaterial(Asset<Material>(std::string(), std::move(value)));
}

Material* Renderer::InstanceSlot(size_t i) {
    // Only ever grows; new entries are null, so they differ from a filled slot and force a copy.
    if (instances_.size() < materials_.size()) instances_.resize(materials_.size());
    Asset<Material>& slot = materials_[i];
    if (!slot) return nullptr;
    // Slots {A, A} get two separate copies, and asking again returns the same two. A slot assigned
    // another material no longer matches its instance, so the next request copies that one.
    if (slot.shared() != instances_[i]) {
        instances_[i] = slot->Copy();
        slot = Asset<Material>(std::string(), instances_[i]);
    }
    return slot.get();
}

Material* Renderer::material() {
    return materials_.empty() ? nullptr : InstanceSlot(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out(materials_.size(), nullptr);
    for (size_t i = 0; i < materials_.size(); ++i)
        out[i] = InstanceSlot(i);
    return out;
}

void Renderer::Reflect(Visitor& v) {
    v.Field("materials", materials_);
    v.Field("castShadows", castShadows_);
    v.Field("receiveShadows", receiveShadows_);
}

}  // namespace engine
