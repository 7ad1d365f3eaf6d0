/*
 * Reacts to the first collider that has a PaperSection among its parents, then destroys this
 * component.
 */
#include "game/flow/levels/Checkpoint.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/Collider.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(Checkpoint)

void Checkpoint::OnTriggerEnter(engine::Collider* other) {
    // Colliders arriving after the first are turned away by either flag.
    if (triggered || IsDestroyPending() || !other) return;
    if (!other->GetComponentInParent<PaperSection>(true)) return;
    onEnter.Invoke();
    triggered = true;
    engine::Object::Destroy(this);
}

void Checkpoint::Reflect(engine::Visitor& v) {
    v.Field("onEnter", onEnter);
    v.Field("triggered", triggered);
}
