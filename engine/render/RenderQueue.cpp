/*
 * Appends draws to items_ and orders lists of pointers to them. Submit leaves queue, depth and
 * shader unset, so they must be filled in before SortForDrawing compares them.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void RenderQueue::Submit(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material,
                         int subMesh) {
    DrawItem item;
    item.mesh = &mesh;
    item.subMesh = subMesh;
    item.localToWorld = localToWorld;
    item.material = &material;
    item.renderer = submitter;
    // Size before the push, so the first draw gets 0; breaks ties when sorting.
    item.sequence = static_cast<uint32_t>(items_.size());
    items_.push_back(std::move(item));
}

void RenderQueue::Submit(std::shared_ptr<const Mesh> mesh, const Matrix4x4& localToWorld,
                         std::shared_ptr<const Material> material, int subMesh) {
    if (!mesh || !material) return;
    Submit(*mesh, localToWorld, *material, subMesh);
    // Moved only after the call above has dereferenced both; the item then shares ownership,
    // keeping its raw pointers valid.
    items_.back().keepMesh = std::move(mesh);
    items_.back().keepMaterial = std::move(material);
}

void RenderQueue::SortForDrawing(std::vector<const DrawItem*>& draws) {
    // A total order (submission order last), so an in-place sort gives the order a stable sort
    // of the submitted draws would, without the stable sort's temporary buffer.
    std::sort(draws.begin(), draws.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        // Strictly above the start, larger depth goes first (9 before 4); a queue equal to it is
        // grouped by shader, material and mesh instead.
        if (a->queue > Material::kTransparentQueueStart) {
            if (a->depth != b->depth) return a->depth > b->depth;
            return a->sequence < b->sequence;
        }
        if (a->shader != b->shader) return a->shader < b->shader;
        // std::less orders unrelated pointers consistently, which plain < does not guarantee.
        if (a->material != b->material) return std::less<const Material*>()(a->material, b->material);
        if (a->mesh->instanceId() != b->mesh->instanceId())
            return a->mesh->instanceId() < b->mesh->instanceId();
        return a->sequence < b->sequence;
    });
}

}  // namespace engine
