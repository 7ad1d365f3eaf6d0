/*
 * Turns an object each frame, either by adding to its current angles or by computing them straight
 * from game time. Both ways write through SetAngles, which remembers what it wrote for
 * CurrentAngles to continue from.
 */
#include "game/behaviours/ConstantRotation.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <cmath>

PC_REGISTER_COMPONENT(ConstantRotation)

namespace {
/// Keeps an angle within one turn either side of zero (same rotation, better precision).
float WrapTurn(float angle) {
    // The sign is kept: 370 becomes 10 and -370 becomes -10.
    return std::fmod(angle, 360.0f);
}
}  // namespace

void ConstantRotation::Reflect(engine::Visitor& v) {
    v.Field("Speed", Speed);
    v.Field("UseWorldSpace", UseWorldSpace);
    v.Field("Synchrone", Synchrone);
}

engine::Vector3 ConstantRotation::CurrentAngles() const {
    const engine::Transform* t = transform();
    const engine::Quaternion current = UseWorldSpace ? t->rotation() : t->localRotation();
    if (hasWrittenAngles) {
        const engine::Quaternion written = engine::Quaternion::Euler(writtenAngles);
        // A quaternion and its negative are the same rotation, hence the absolute value. A match
        // means nothing else has turned the object noticeably, so the remembered angles still
        // hold.
        if (std::fabs(engine::Quaternion::Dot(current, written)) > 1.0f - 1e-6f) return writtenAngles;
    }
    return current.eulerAngles();
}

void ConstantRotation::SetAngles(const engine::Vector3& angles) {
    writtenAngles = {WrapTurn(angles.x), WrapTurn(angles.y), WrapTurn(angles.z)};
    hasWrittenAngles = true;
    if (UseWorldSpace)
        transform()->eulerAngles(writtenAngles);
    else
        transform()->localEulerAngles(writtenAngles);
}

void ConstantRotation::Update() {
    if (Synchrone)
        SetAngles(Speed * engine::Time::time);
    else
        SetAngles(CurrentAngles() + Speed * engine::Time::deltaTime);
}
