// Cutting a section in two and swapping a section with the head.
//
// A cut at an inner point copies the section: the original keeps the front piece (its previous
// link and joint), the copy becomes the back piece and takes over the next link, with no joint of
// its own, so the strip falls apart into two chains. Both pieces keep the original's motion and
// are placed, body and transform together, where the two halves of the original lay. A cut at
// either end only unlinks. A swap exchanges two sections' poses, sizes, motions and links, so that
// the head object (flight controller, blade) can carry on at the front of another chain.

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/PaperSection.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
/// Puts a section at a world pose, body and transform together; a running smoothing is moved
/// along so that it does not pull the section back to where it was.
void PlaceAt(PaperSection& section, const Vector3& position, const Quaternion& rotation) {
    section.transform()->SetPositionAndRotation(position, rotation);
    if (engine::Rigidbody* body = section.rb.get()) {
        body->position(position);
        body->rotation(rotation);
    }
    if (InterpolateOnFirstFrame* i = section.interpolate.get(); i && !i->stop) {
        i->startPosition = i->endPosition = position;
        i->startRotation = i->endRotation = rotation;
    }
}

Vector3 VelocityOf(const PaperSection& s) {
    engine::Rigidbody* body = s.rb.get();
    return body ? body->velocity() : Vector3::zero;
}

Vector3 AngularVelocityOf(const PaperSection& s) {
    engine::Rigidbody* body = s.rb.get();
    return body ? body->angularVelocity() : Vector3::zero;
}

void SetMotion(PaperSection& s, const Vector3& velocity, const Vector3& angularVelocity) {
    if (engine::Rigidbody* body = s.rb.get()) {
        body->velocity(velocity);
        body->angularVelocity(angularVelocity);
    }
}
}  // namespace

bool PaperSection::Cut(float _cutLenght, PaperSection*& frontPaperSection, PaperSection*& backPaperSection) {
    frontPaperSection = nullptr;
    backPaperSection = nullptr;
    if (_cutLenght <= 0.0f) {
        PaperSection* prev = prevSection.get();
        frontPaperSection = prev;
        backPaperSection = this;
        if (prev) prev->SetNext(nullptr);
        SetPrev(nullptr);
        RefreshJointConnections(false, false);
        return frontPaperSection && backPaperSection;
    }
    if (_cutLenght >= lenght()) {
        PaperSection* next = nextSection.get();
        frontPaperSection = this;
        backPaperSection = next;
        if (next) {
            next->SetPrev(nullptr);
            next->RefreshJointConnections(false, false);
        }
        SetNext(nullptr);
        return frontPaperSection && backPaperSection;
    }

    engine::GameObject* copy = engine::Instantiate(gameObject(), transform()->parent());
    PaperSection* back = copy ? copy->GetComponent<PaperSection>() : nullptr;
    if (!back) {
        if (copy) engine::Object::Destroy(copy);
        return false;
    }
    copy->name(gameObject()->name() + "_Cutted");
    // The copy of a head must not fly or slice on its own.
    if (FlightController* fc = copy->GetComponent<FlightController>()) fc->enabled(false);
    if (isHead()) {
        if (engine::BoxCollider* blade = back->FindBladeBox()) blade->enabled(false);
    }

    back->SetPrev(nullptr);
    SetNext(nullptr);
    if (PaperSection* backNext = back->nextSection.get()) {
        backNext->SetPrev(back);
        backNext->RefreshJointConnections(false, false);
    }
    if (engine::HingeJoint* j = back->joint.get()) {
        if (engine::Time::inFixedTimeStep) {
            j->breakForce(0.0f);
            engine::Object::Destroy(j);
        } else {
            engine::Object::DestroyImmediate(j);
        }
    }
    back->joint = nullptr;

    const float s = lenght();
    back->SetSize({size.x, size.y, s - _cutLenght}, false);
    SetSize({size.x, size.y, _cutLenght}, false);

    back->RefreshJointAnchors(false, false);
    if (PaperSection* backNext = back->nextSection.get()) backNext->RefreshJointAnchors(false, false);
    RefreshJointAnchors(false, false);
    if (PaperSection* next = nextSection.get()) next->RefreshJointAnchors(false, false);

    SetMotion(*back, VelocityOf(*this), AngularVelocityOf(*this));

    const Vector3 forward = transform()->forward();
    const Vector3 center = transform()->position();
    const Quaternion rotation = transform()->rotation();
    PlaceAt(*this, center + forward * (s / 2.0f - _cutLenght / 2.0f), rotation);
    PlaceAt(*back, center - forward * (_cutLenght / 2.0f), rotation);

    RefreshRigidbody(true);
    back->RefreshRigidbody(true);

    frontPaperSection = this;
    backPaperSection = back;
    return true;
}

void PaperSection::SwapWithHead(PaperSection* head) {
    PaperSection* S = this;
    PaperSection* H = head;
    if (!H || H == S) return;

    const Vector3 sPosition = S->transform()->position(), hPosition = H->transform()->position();
    const Quaternion sRotation = S->transform()->rotation(), hRotation = H->transform()->rotation();
    const Vector3 sSize = S->size, hSize = H->size;
    const Vector3 sVelocity = VelocityOf(*S), hVelocity = VelocityOf(*H);
    const Vector3 sAngular = AngularVelocityOf(*S), hAngular = AngularVelocityOf(*H);

    PaperSection* sPrev = S->prevSection.get();
    PaperSection* sNext = S->nextSection.get();
    PaperSection* hPrev = H->prevSection.get();
    PaperSection* hNext = H->nextSection.get();
    PaperSection* newHPrev = sPrev == H ? S : sPrev;
    PaperSection* newHNext = sNext == H ? S : sNext;
    PaperSection* newSPrev = sNext == H ? H : hPrev;
    PaperSection* newSNext = sPrev == H ? H : hNext;

    PlaceAt(*H, sPosition, sRotation);
    H->SetSize(sSize, false);
    SetMotion(*H, sVelocity, sAngular);
    H->SetPrev(newHPrev);
    H->SetNext(newHNext);

    PlaceAt(*S, hPosition, hRotation);
    S->SetSize(hSize, false);
    SetMotion(*S, hVelocity, hAngular);
    S->SetPrev(newSPrev);
    S->SetNext(newSNext);

    if (PaperSection* p = H->prevSection.get()) p->SetNext(nullptr);
    H->SetPrev(nullptr);

    if (PaperSection* n = H->nextSection.get()) n->SetPrev(H);
    if (PaperSection* n = S->nextSection.get()) n->SetPrev(S);
    if (PaperSection* p = S->prevSection.get()) p->SetNext(S);

    H->RefreshJointAnchors(false, false);
    H->RefreshJointConnections(false, false);
    if (PaperSection* n = H->nextSection.get()) {
        n->RefreshJointAnchors(false, false);
        n->RefreshJointConnections(false, false);
    }
    S->RefreshJointAnchors(false, false);
    S->RefreshJointConnections(false, false);
    if (PaperSection* n = S->nextSection.get()) {
        n->RefreshJointAnchors(false, false);
        n->RefreshJointConnections(false, false);
    }
    H->RefreshRigidbody(false);
    S->RefreshRigidbody(false);
}
