/*
 * Implements the part of a component that depends on its game object and the running engine. Name,
 * tag and transform are forwarded to the owner, with empty or null results when there is none.
 * Enable changes and routines go through Engine::current() and do nothing more without an engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

// The static empty string gives the returned reference something to refer to when there is no
// owner.
const std::string& Component::name() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

void Component::name(const std::string& value) {
    if (gameObject_) gameObject_->name(value);
}

const std::string& Component::tag() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->tag() : kNone;
}

bool Component::CompareTag(std::string_view value) const {
    return gameObject_ && gameObject_->CompareTag(value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string_view Component::TypeName() const {
    return typeid(*this).name();
}

// The flag is stored before any callback, so it sticks even when the object is inactive or not yet
// awoken. enableCalled_ keeps the callbacks paired: disabling a component that never had its
// enable call triggers no disable call.
void Component::SetEnabledInternal(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine* e = Engine::current();
    if (!e || !awoken_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value && !enableCalled_)
        e->CallEnable(this);
    else if (!value && enableCalled_)
        e->CallDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::current();
    if (!e) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning(
            Fmt("ROUTINE: {}: a routine can't start because the game object is inactive", name()));
        return {};
    }
    return e->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::current()) e->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::current()) e->routines().StopAll(this);
}

}  // namespace engine
