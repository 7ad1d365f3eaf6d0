/*
 * Runs a scene node's hierarchy walks, active state and component ownership. Parent and child
 * links live in the Transform, so the walks need transform_ set. Flipping activeSelf_ hands the
 * affected objects to the engine. Each change to components_ is paired with ForgetLookups, because
 * cached answers are raw pointers.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {}

GameObject::~GameObject() {
    // Components go first (they may look at the object while they die), the Transform last.
    while (components_.size() > 1) {
        // Clearing before each pop keeps a dying component's GetComponent from returning one
        // already freed.
        ForgetLookups();
        components_.pop_back();
    }
    ForgetLookups();
    components_.clear();
    ForgetLookups();
}

GameObject* GameObject::Create(const std::string& name) {
    Engine* e = Engine::current();
    PC_ASSERT(e != nullptr, "GameObject::Create needs a running engine");
    return e->NewGameObject(name);
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (!go->activeSelf_) return false;
    return true;
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
    // An inactive object cuts off its whole subtree, even children whose own flag is on.
    if (!includeInactive && !activeSelf_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : transform_->children())
        child->gameObject()->CollectSubtree(out, includeInactive);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    Engine* e = Engine::current();
    if (!value) {
        // Collected before the flag changes, since afterwards the walk would stop at this object
        // and return nothing.
        std::vector<GameObject*> wereActive;
        if (activeInHierarchy()) CollectSubtree(wereActive, false);
        activeSelf_ = false;
        if (e) e->Deactivate(wereActive);
    } else {
        activeSelf_ = true;
        if (e && activeInHierarchy()) e->Activate(this);
    }
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> component, bool wake) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    ForgetLookups();
    Engine* e = Engine::current();
    if (e) e->RegisterComponent(raw);
    if (wake && e && activeInHierarchy()) {
        // Awake may destroy this component, disable it or deactivate the object, so all are
        // checked again before enabling.
        Ref<Component> ref(raw);
        raw->awoken_ = true;
        raw->Awake();
        if (ref && raw->enabled_ && !raw->enableCalled_ && activeInHierarchy()) e->CallEnable(raw);
    }
    return raw;
}

}  // namespace engine
