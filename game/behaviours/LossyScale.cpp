#include "game/behaviours/LossyScale.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "game/geometry/mathlib/MyLib.h"

#include <cmath>

PC_REGISTER_COMPONENT(LossyScale)

namespace {
/// Squared distance under which the world scale counts as right.
constexpr float kScaleTolerance = 9.9999994e-11f;

/// Local scale per axis that gives `wanted` under a parent of world scale `parent`; an axis the
/// parent flattens to zero cannot be set and keeps `local`.
engine::Vector3 LocalScaleUnder(const engine::Vector3& parent, const engine::Vector3& wanted,
                                const engine::Vector3& local) {
    engine::Vector3 out = local;
    for (int i = 0; i < 3; ++i)
        if (parent[i] != 0.0f) out[i] = wanted[i] / parent[i];
    return out;
}
}  // namespace

void LossyScale::Reflect(engine::Visitor& v) {
    v.Field("lossyScale", lossyScale);
    v.Field("executeInPlayMode", executeInPlayMode);
}

void LossyScale::Update() {
    if (executeInPlayMode) Refresh();
}

void LossyScale::EditorUpdate() {
    Refresh();
}

void LossyScale::Refresh() {
    engine::Transform* t = transform();
    const engine::Vector3 world = t->lossyScale();
    if ((world - lossyScale).sqrMagnitude() < kScaleTolerance) return;
    if (world.x != 0.0f && world.y != 0.0f && world.z != 0.0f) {
        MyLib::SetLossyScale(t, lossyScale);
        return;
    }
    // A zero world axis gives no ratio to scale by (the ratio would make the scale NaN); work from
    // the parent's world scale instead.
    const engine::Vector3 parent = t->parent() ? t->parent()->lossyScale() : engine::Vector3::one;
    t->localScale(LocalScaleUnder(parent, lossyScale, t->localScale()));
}
