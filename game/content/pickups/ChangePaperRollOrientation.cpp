/*
 * Starts the roll of a strip, either on a trigger contact or through a call to Flip. Both ways end
 * in Roll, which chooses upright or flat from orientation and hands the timing fields to Paper,
 * where the roll is carried out. The contact way works once, on the strip that touched it; Flip
 * neither reads nor sets triggered and acts on the main strip.
 */
#include "game/content/pickups/ChangePaperRollOrientation.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/EaseField.h"

PC_REGISTER_COMPONENT(ChangePaperRollOrientation)
PC_REGISTER_METHOD(ChangePaperRollOrientation, "Flip", &ChangePaperRollOrientation::Flip)

void ChangePaperRollOrientation::Start() {
    if (!MyAB::VerticalSwords()) engine::Object::Destroy(gameObject());
}

void ChangePaperRollOrientation::OnTriggerEnter(engine::Collider* other) {
    // Destruction is not immediate, so more sections may enter meanwhile; these checks keep them
    // from starting the roll again.
    if (triggered || IsDestroyPending() || !other) return;
    PaperSection* section = other->GetComponentInParent<PaperSection>(true);
    if (!section) return;
    Paper* paper = section->paper.get();
    if (!paper) return;
    Roll(*paper);
    triggered = true;
    engine::Object::Destroy(this);
}

void ChangePaperRollOrientation::Flip() {
    if (Paper* paper = Paper::main.get()) Roll(*paper);
}

void ChangePaperRollOrientation::FlipVertical(Paper& paper) {
    paper.FlipVertical(duration, ease, deltaDelay, delay);
}

void ChangePaperRollOrientation::FlipHorizontal(Paper& paper) {
    paper.FlipHorizontal(duration, ease, deltaDelay, delay);
}

void ChangePaperRollOrientation::Roll(Paper& paper) {
    if (orientation == Orientation::VERTICAL)
        FlipVertical(paper);
    else
        FlipHorizontal(paper);
}

void ChangePaperRollOrientation::Reflect(engine::Visitor& v) {
    v.Field("orientation", orientation);
    v.Field("duration", duration);
    EaseField(v, "ease", ease);
    v.Field("deltaDelay", deltaDelay);
    v.Field("delay", delay);
    v.Field("triggered", triggered);
}
