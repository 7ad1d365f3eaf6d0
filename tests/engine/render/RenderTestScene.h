/*
 * Objects are made in the current scene and set up through their components, and the caller gets a
 * plain pointer to the component it is likely to change or check. Cubes go through the general
 * renderer helper and share one mesh, while materials are passed in, so a test decides which cubes
 * share one. The helpers that create objects need an engine to be alive.
 */
#pragma once

// Small scenes for the renderer's tests: a camera, lit cubes, materials made in code.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace engine::render_test {

// The caller holds the material through the shared pointer, so one material can be given to
// several renderers.
inline std::shared_ptr<Material> MakeMaterial(const std::string& shader, const Color& color,
                                              const std::string& name = "material") {
    auto m = std::make_shared<Material>(shader);
    m->color(color);
    m->name = name;
    return m;
}

/// A camera at `position` looking along +z (turned by `euler`), with a plain clear colour.
inline Camera* MakeCamera(const Vector3& position = {0, 0, -10}, const Vector3& euler = Vector3::zero,
                          const Color& background = {0.2f, 0.4f, 0.6f, 1.0f}) {
    GameObject* go = GameObject::Create("Camera");
    // Tests reach this camera through Camera::main(), which goes by this tag.
    go->tag(Camera::kMainCameraTag);
    go->transform()->position(position);
    go->transform()->eulerAngles(euler);
    Camera* camera = go->AddComponent<Camera>();
    camera->backgroundColor(background);
    return camera;
}

/// A directional light shining along `direction`.
inline Light* MakeLight(const Vector3& direction, const Color& color = Color::white, float intensity = 1.0f) {
    GameObject* go = GameObject::Create("Light");
    // Turns the object so that its forward axis, +z, points along the direction.
    go->transform()->rotation(Quaternion::LookRotation(direction));
    Light* light = go->AddComponent<Light>();
    light->color(color);
    light->intensity(intensity);
    return light;
}

/// An object with a MeshFilter holding `mesh` and a MeshRenderer with one material.
inline MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                                  std::shared_ptr<Material> material, const Vector3& position,
                                  const Vector3& scale = Vector3::one) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(position);
    go->transform()->localScale(scale);
    // A null mesh is accepted here; a test can fill the filter later.
    go->AddComponent<MeshFilter>()->sharedMesh(std::move(mesh));
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    // With a null material the renderer's slots are left as they were created.
    if (material) r->sharedMaterial(std::move(material));
    return r;
}

// Built on first use and kept until the program ends. Changes made through this pointer reach
// every user of the cube, so a test that edits vertices should take a copy with
// MeshFilter::mesh().
inline std::shared_ptr<Mesh> SharedCube() {
    static const auto cube = std::make_shared<Mesh>(MeshPrimitives::Cube());
    return cube;
}

inline MeshRenderer* MakeCube(const std::string& name, const Vector3& position,
                              std::shared_ptr<Material> material, const Vector3& scale = Vector3::one) {
    return MakeRenderer(name, SharedCube(), std::move(material), position, scale);
}

}  // namespace engine::render_test
