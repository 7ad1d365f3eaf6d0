/*
 * Keeps the held mesh and the object's own mesh in two members, and counts the held one as its own
 * only while both point to the same Mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/Visitor.h"
#include "engine/render/Mesh.h"

namespace engine {

PC_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::sharedMesh(Asset<Mesh> value) {
    mesh_ = std::move(value);
}

void MeshFilter::sharedMesh(std::shared_ptr<Mesh> value) {
    mesh_ = Asset<Mesh>(std::string(), std::move(value));
}

Mesh* MeshFilter::mesh() {
    if (!ownsMesh()) {
        if (mesh_) {
            owned_ = std::make_shared<Mesh>(*mesh_);
            owned_->name = mesh_->name + " Instance";
        } else {
            owned_ = std::make_shared<Mesh>();
        }
        // Pointing mesh_ at the new mesh makes ownsMesh() true, so the next call returns it
        // without copying again.
        mesh_ = Asset<Mesh>(std::string(), owned_);
    }
    return owned_.get();
}

void MeshFilter::mesh(std::shared_ptr<Mesh> value) {
    owned_ = std::move(value);
    mesh_ = Asset<Mesh>(std::string(), owned_);
}

void MeshFilter::Reflect(Visitor& v) {
    v.Field("mesh", mesh_);
}

}  // namespace engine
