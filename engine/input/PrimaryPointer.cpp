#include "engine/input/PrimaryPointer.h"

#include "engine/input/Input.h"

namespace engine {
namespace {

// The touch list is in the order the fingers came down, so the first entry is the oldest.
const Touch* PrimaryTouch() {
    const auto& touches = Input::touches();
    return touches.empty() ? nullptr : &touches.front();
}

bool Lifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

bool PrimaryPointer::GetDown() {
    const Touch* t = PrimaryTouch();
    return (t && t->phase == TouchPhase::Began) || Input::GetMouseButtonDown(0);
}

bool PrimaryPointer::Get() {
    const Touch* t = PrimaryTouch();
    return (t && !Lifted(t->phase)) || Input::GetMouseButton(0);
}

bool PrimaryPointer::GetUp() {
    const Touch* t = PrimaryTouch();
    return (t && Lifted(t->phase)) || Input::GetMouseButtonUp(0);
}

Vector2 PrimaryPointer::position() {
    if (const Touch* t = PrimaryTouch()) return t->position;
    const Vector3 m = Input::mousePosition();
    return Vector2{m.x, m.y};
}

}  // namespace engine
