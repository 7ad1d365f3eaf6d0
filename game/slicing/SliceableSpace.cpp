/*
 * Holds three reactions to a successful cut: one pushes the two pieces apart along the plane's
 * normal, the other two tell the main strip to burn or to turn rainbow-coloured. Those two look up
 * Paper::main at the moment of the cut and do nothing when there is none.
 */
#include "game/slicing/SliceableSpace.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/paper/strip/Paper.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableSpace)
PC_REGISTER_COMPONENT(SliceableStartFire)
PC_REGISTER_COMPONENT(SliceableStartRainbow)

void SliceableSpace::Reflect(engine::Visitor& v) {
    v.Field("space", space);
    v.Field("sliceable", sliceable);
}

void SliceableSpace::Start() {
    // Lets the base start-up run only once for this component, however often Start is called.
    if (isInit) return;
    isInit = true;
    SliceReaction::Start();
}

void SliceableSpace::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableSpace::CreateSpace);
}

void SliceableSpace::CreateSpace(const SliceResult& result) {
    if (!result.sliced || space == 0.0f) return;
    const engine::Vector3 n = result.plane.normal();
    if (engine::GameObject* pos = result.positive.get()) {
        engine::Transform* t = pos->transform();
        // The normal is in world space while Translate is given a direction in the piece's own
        // axes, so it is converted first. With the default space this piece moves 0.025 along the
        // normal and the other 0.025 against it.
        t->Translate(t->InverseTransformDirection(n * (space * 0.5f)));
    }
    if (engine::GameObject* neg = result.negative.get()) {
        engine::Transform* t = neg->transform();
        t->Translate(t->InverseTransformDirection(n * (space * -0.5f)));
    }
}

void SliceableStartFire::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
}

void SliceableStartFire::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableStartFire::OnSliced);
}

void SliceableStartFire::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    if (Paper* paper = Paper::main.get()) paper->StartBurning();
}

void SliceableStartRainbow::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("duration", duration);
}

void SliceableStartRainbow::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableStartRainbow::OnSliced);
}

void SliceableStartRainbow::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    if (Paper* paper = Paper::main.get()) paper->StartRainbow(duration);
}
