/*
 * Turns trigger contacts into cuts. Awake records the box's unstretched size and centre,
 * FixedUpdate resizes the box from those values when the stretch changes, and GetPlane builds the
 * cutting plane from the same recorded centre. OnTriggerEnter asks CanCut first and then hands the
 * plane to the touched sliceable.
 */
#include "game/slicing/PaperBlade.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Menu.h"
#include "game/flow/managers/MenuManager.h"
#include "game/slicing/SlicingKit.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(PaperBlade)

namespace {
/// The stretch changes in steps of this length, so the box is not rebuilt every step (world units
/// in the box's own axes).
constexpr float kStretchQuantum = 0.05f;
}  // namespace

void PaperBlade::Reflect(engine::Visitor& v) {
    v.Field("boxCollider", boxCollider);
}

void PaperBlade::Awake() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = boxCollider.get()) {
        baseCenter_ = box->center();
        baseSize_ = box->size();
        hasBase_ = true;
    }
}

void PaperBlade::FixedUpdate() {
    engine::BoxCollider* box = boxCollider.get();
    if (!box || !hasBase_) return;
    auto* body = GetComponentInParent<engine::Rigidbody>();
    float wanted = 0.0f;
    if (body) {
        const engine::Vector3 local = box->transform()->InverseTransformDirection(body->velocity());
        const float scaleZ = std::fabs(box->transform()->lossyScale().z);
        // Divided by the scale to get the box's own units; the 1e-6 floor avoids a division by
        // zero on a flattened box. With local.z 12, a step of 0.02 s and scale 1, travel is 0.24
        // and wanted becomes 0.25.
        const float travel = local.z * engine::Time::fixedDeltaTime / std::max(scaleZ, 1e-6f);
        if (travel > 0.0f) wanted = std::ceil(travel / kStretchQuantum) * kStretchQuantum;
    }
    if (wanted == stretch_) return;
    stretch_ = wanted;
    box->size({baseSize_.x, baseSize_.y, baseSize_.z + stretch_});
    // Moving the centre by half the stretch keeps the front face in place, so all the growth goes
    // behind.
    box->center({baseCenter_.x, baseCenter_.y, baseCenter_.z - stretch_ * 0.5f});
}

bool PaperBlade::CanCut() {
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return true;
    const Menu current = menu->currentMenu();
    if (current != Menu::Game && current != Menu::Ending) return false;
    // The grace applies to Game alone; in Ending the blade cuts at once.
    if (current == Menu::Game && menu->menuTime() < kGameStartGrace) return false;
    return true;
}

engine::Plane PaperBlade::GetPlane() const {
    const engine::BoxCollider* box = boxCollider.get();
    const engine::Transform* t = box ? box->transform() : transform();
    // The recorded centre is used because box->center() slides back with the stretch.
    const engine::Vector3 centre = t->TransformPoint(hasBase_ ? baseCenter_ : engine::Vector3::zero);
    return engine::Plane(transform()->up(), centre);
}

void PaperBlade::OnTriggerEnter(engine::Collider* other) {
    if (!other || !isActiveAndEnabled() || !CanCut()) return;
    auto* sliceable = other->gameObject()->GetComponentInParent<SliceableBase>();
    if (!sliceable) return;
    sliceable->Slice(GetPlane(), 0, {});
}
