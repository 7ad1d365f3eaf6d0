/*
 * Removes whole pieces, or chosen components, when an object is cut. The component remover works
 * in two steps: the attempt notes the type names of the listed components and destroys them, then
 * the finished cut looks for the same names on both pieces.
 */
#include "game/slicing/SliceableDestroy.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "game/slicing/Sliceable.h"

#include <algorithm>

PC_REGISTER_COMPONENT(SliceableDestroy)
PC_REGISTER_COMPONENT(SliceableDestroyComponents)

void SliceableDestroy::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("posDelay", posDelay);
    v.Field("negDelay", negDelay);
}

void SliceableDestroy::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableDestroy::PlaySound);
}

void SliceableDestroy::PlaySound(const SliceResult& result) {
    if (!result.sliced) return;
    // The delays run separately: with 1 and 3 the positive piece goes after one second and the
    // negative one two seconds later.
    if (engine::GameObject* pos = result.positive.get()) engine::Object::Destroy(pos, posDelay);
    if (engine::GameObject* neg = result.negative.get()) engine::Object::Destroy(neg, negDelay);
}

void SliceableDestroyComponents::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("onSliceTry", onSliceTry);
    v.Field("components", components);
}

void SliceableDestroyComponents::Subscribe(Sliceable& target) {
    target.onSliceTry.Add(this, &SliceableDestroyComponents::OnSliceTry);
    target.onSliced.Add(this, &SliceableDestroyComponents::OnSliced);
}

void SliceableDestroyComponents::OnSliceTry() {
    // Each attempt starts a new list, so names from an earlier one do not linger.
    kinds_.clear();
    for (const auto& ref : components)
        if (engine::Component* c = ref.get()) {
            kinds_.emplace_back(c->TypeName());
            engine::Object::DestroyImmediate(c);
        }
}

void SliceableDestroyComponents::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    for (engine::GameObject* piece : {result.positive.get(), result.negative.get()}) {
        if (!piece) continue;
        // Matching is by type name, so listing one component removes all of that type from a
        // piece. They are collected first because destroying one inside the loop could change the
        // list being walked.
        std::vector<engine::Component*> doomed;
        for (const auto& c : piece->components())
            if (std::find(kinds_.begin(), kinds_.end(), c->TypeName()) != kinds_.end())
                doomed.push_back(c.get());
        for (engine::Component* c : doomed)
            engine::Object::DestroyImmediate(c);
    }
}
