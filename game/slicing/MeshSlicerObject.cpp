// Cutting a scene object: its mesh is cut in its own space and two copies of the object take the
// halves, the object itself going at the end of the frame.
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/slicing/MeshSlicer.h"

using engine::Mesh;
using engine::Plane;

std::optional<std::vector<engine::GameObject*>> MeshSlicer::SliceObject(
    engine::GameObject* gameObject, const Plane& plane,
    const engine::Asset<engine::Material>& newFacesMaterial) {
    if (!gameObject) return std::nullopt;
    auto* filter = gameObject->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return std::nullopt;
    // Keeps the mesh alive while the copies replace it.
    const std::shared_ptr<Mesh> source = filter->sharedMesh().shared();

    const Plane localPlane = InverseTransformPlane(plane, gameObject->transform());

    // Without a material or a renderer the caps join sub-mesh 0.
    int newFacesSubMesh = 0;
    auto* renderer = gameObject->GetComponent<engine::MeshRenderer>();
    if (newFacesMaterial && renderer) {
        std::vector<engine::Asset<engine::Material>> materials = renderer->sharedMaterials();
        // A material's index doubles as the sub-mesh index for the caps: with two materials and a
        // new third one, found becomes 2 and the caps go to sub-mesh 2.
        int found = -1;
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i].get() == newFacesMaterial.get()) {
                found = static_cast<int>(i);
                break;
            }
        if (found < 0) {
            materials.push_back(newFacesMaterial);
            found = static_cast<int>(materials.size()) - 1;
            // Set on the object before it is copied, so both copies start out with the extended
            // list.
            renderer->sharedMaterials(std::move(materials));
        }
        newFacesSubMesh = found;
    }

    MeshSliceResult halves = SliceMesh(*source, localPlane, newFacesSubMesh);
    // Missed, Impossible and InvalidMesh all end here, before any copy is made; SliceMesh has
    // already done the logging.
    if (!halves) return std::vector<engine::GameObject*>{};

    const std::string name = SlicedName(gameObject->name());
    std::vector<engine::GameObject*> pieces;
    // Positive half first, which fixes the order of the returned list; a copy that fails is
    // skipped, so the list can be shorter than two.
    for (const std::shared_ptr<Mesh>& half : {halves.positive, halves.negative}) {
        engine::GameObject* copy = engine::Instantiate(gameObject, gameObject->transform()->parent());
        if (!copy) continue;
        copy->name(name);
        if (auto* copyFilter = copy->GetComponent<engine::MeshFilter>()) copyFilter->sharedMesh(half);
        // The collider is a separate component with its own mesh reference; left alone, the copy
        // would still collide with the uncut shape.
        if (auto* collider = copy->GetComponent<engine::MeshCollider>())
            collider->sharedMesh(std::static_pointer_cast<engine::MeshData>(half));
        pieces.push_back(copy);
    }
    // Comes after the loop because both copies are instantiated from this object.
    engine::Object::Destroy(gameObject);
    return pieces;
}
