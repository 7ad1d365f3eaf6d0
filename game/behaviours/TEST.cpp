/*
 * Turns the object about its own y axis while an arrow key is held, scaled by frame time so the
 * turning rate does not depend on the frame rate.
 */
#include "game/behaviours/TEST.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

PC_REGISTER_COMPONENT(TEST)

void TEST::Reflect(engine::Visitor& v) {
    (void)v;
}

void TEST::Update() {
    const float dt = engine::Time::deltaTime;
    float speed = 0.0f;
    if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) speed -= kTurnSpeed;
    // Both keys held cancel to zero.
    if (engine::Input::GetKey(engine::KeyCode::RightArrow)) speed += kTurnSpeed;
    if (speed != 0.0f) transform()->Rotate(engine::Vector3(0.0f, speed * dt, 0.0f), engine::Space::Self);
}
