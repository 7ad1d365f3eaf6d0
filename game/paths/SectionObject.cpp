/*
 * Wraps a section template that is either a scene object or a prefab asset. Naming and
 * instantiation try the object first, then the prefab; with neither, the name is empty and
 * instantiation returns null.
 */
#include "game/paths/SectionObject.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"

#include <utility>

SectionObject::SectionObject(engine::GameObject* object) : object_(object) {}

SectionObject::SectionObject(engine::Asset<engine::Prefab> prefab) : prefab_(std::move(prefab)) {}

SectionObject::operator bool() const {
    return object_.get() != nullptr || static_cast<bool>(prefab_);
}

std::string SectionObject::name() const {
    if (engine::GameObject* go = object_.get()) return go->name();
    if (prefab_) return prefab_->name();
    return {};
}

engine::GameObject* SectionObject::Instantiate(engine::Transform* parent) const {
    if (engine::GameObject* go = object_.get()) return engine::Instantiate(go, parent);
    if (prefab_) return engine::Instantiate(prefab_, parent);
    return nullptr;
}

bool SectionObject::operator==(const SectionObject& other) const {
    // One live object on either side is enough to compare objects only, so an object template
    // never equals a prefab one.
    if (object_.get() || other.object_.get()) return object_.get() == other.object_.get();
    return prefab_.get() == other.prefab_.get();
}
