// A section is placed by code far more often than physics moves it: every growth, insertion,
// swap and cut re-places it against a neighbour. Two kinds of placement exist:
// - transform placement (RefreshPosition, RefreshRotation), which the body picks up at the next
//   step as a teleport;
// - body placement (RefreshRigidbodyPositionRotation), which writes the body's pose at once and
//   hands the visible transform to an InterpolateOnFirstFrame, which slides it there before the
//   next physics step.
// `physicInit` tells which sections have been simulated since they were last placed: body
// placement prefers a simulated neighbour, since its pose is the one physics will continue from.

#include "game/paper/strip/PaperSection.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"
#include "game/paper/joints/Planer.h"
#include "game/paper/strip/Paper.h"

#include <cmath>
#include <string_view>

// Keeps one link of a hinged chain in line with its neighbours in size, roll, pose, joint and
// velocity. A section's front face (+z) meets the back face (-z) of the previous one, and each
// section's hinge ties it to the body of its predecessor, so a change of length concerns the next
// section's joint as well. Init brings a newly linked section into the chain, and SetSize does the
// smaller update after a resize. Roll goes through SetAngle, which calls SetSize again because the
// collider's extents depend on the angle. The cascade flags carry a refresh along the chain in one
// direction or both.
PC_REGISTER_COMPONENT(PaperSection)

using engine::Quaternion;
using engine::Vector3;

namespace {
const Vector3 kBack{0.0f, 0.0f, -1.0f};
const Vector3 kForward{0.0f, 0.0f, 1.0f};

/// Removes a component now, or at the end of the frame when a physics step is running.
void RemoveComponent(engine::Component* component) {
    if (!component) return;
    if (engine::Time::inFixedTimeStep)
        engine::Object::Destroy(component);
    else
        engine::Object::DestroyImmediate(component);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Properties

bool PaperSection::isHead() const {
    Paper* p = paper.get();
    return p && p->head.get() == this;
}

// While an interpolation is running its end pose counts, so a neighbour placed against this
// section meets it where it is going and not where it is drawn. After that the body's pose is
// used, or the transform's when there is no body.
Vector3 PaperSection::rbPosition() const {
    if (InterpolateOnFirstFrame* i = interpolate.get(); i && !i->stop) return i->endPosition;
    if (engine::Rigidbody* body = rb.get()) return body->position();
    return transform()->position();
}

// A running interpolation is not redirected: until it stops, the getter goes on returning its end
// position and not the value written here.
void PaperSection::rbPosition(const Vector3& value) {
    if (engine::Rigidbody* body = rb.get())
        body->position(value);
    else
        transform()->position(value);
}

Quaternion PaperSection::rbRotation() const {
    if (InterpolateOnFirstFrame* i = interpolate.get(); i && !i->stop) return i->endRotation;
    if (engine::Rigidbody* body = rb.get()) return body->rotation();
    return transform()->rotation();
}

void PaperSection::rbRotation(const Quaternion& value) {
    if (engine::Rigidbody* body = rb.get())
        body->rotation(value);
    else
        transform()->rotation(value);
}

// ---------------------------------------------------------------------------------------------
// Links

void PaperSection::Init(PaperSection* _prevSection, PaperSection* _nextSection, int _solverIterations) {
    // The order matters. The links come first because every later step reads them, and rotation
    // precedes position because the position is offset along the section's own forward axis. The
    // next section's joint is refreshed too, since its connected anchor depends on this length.
    // The body is placed after the joint connections, which clear physicInit on the sections they
    // touch.
    SetPrev(_prevSection);
    SetNext(_nextSection);
    solverIterations = _solverIterations;
    RefreshRotation(false, false);
    RefreshPosition(false, false);
    RefreshJointAnchors(false, false);
    if (PaperSection* next = nextSection.get()) next->RefreshJointAnchors(false, false);
    RefreshJointConnections(false, false);
    if (PaperSection* next = nextSection.get()) next->RefreshJointConnections(false, false);
    RefreshAngle();
    RefreshRigidbody(false);
    RefreshVelocity();
}

// Sets this side of the link only; the caller must set the neighbour's side. A link to itself
// becomes null, as a cascade would otherwise recurse without end.
void PaperSection::SetPrev(PaperSection* _prevSection) {
    prevSection = _prevSection == this ? nullptr : _prevSection;
}

void PaperSection::SetNext(PaperSection* _nextSection) {
    nextSection = _nextSection == this ? nullptr : _nextSection;
}

// ---------------------------------------------------------------------------------------------
// Size and roll

void PaperSection::SetSize(const Vector3& _size, bool refresh) {
    size = _size;
    // The collider is not turned with the roll; it gets the extents that enclose the turned
    // cross-section. For a 2 by 0.1 section, 0 degrees gives 2 by 0.1, -90 degrees gives 0.1 by 2,
    // and 45 degrees gives about 1.48 both ways. The absolute values keep the extents positive for
    // negative angles.
    const float theta = angle_ * engine::Mathf::Deg2Rad;
    const float s = std::fabs(std::sin(theta));
    const float c = std::fabs(std::cos(theta));
    if (engine::BoxCollider* box = boxCollider.get()) {
        box->size({s * size.y + c * size.x, c * size.y + s * size.x, size.z});
        // A collider on a child object is swung around the section's axis from its unrolled
        // offset. One on the section's own object is left alone, because moving it would move the
        // whole section.
        if (box->gameObject() != gameObject())
            box->transform()->localPosition(Quaternion::AngleAxis(angle_, kForward) *
                                            initBoxColliderLocalPosition);
    }
    if (engine::Rigidbody* body = rb.get()) body->centerOfMass(Vector3::zero);
    // Only the head's blade follows the size, and it takes the unrolled size, unlike the collider
    // above.
    if (isHead()) {
        if (engine::BoxCollider* blade = FindBladeBox()) {
            blade->size(size);
            blade->center(Vector3::zero);
        }
    }
    // Both joints that touch this section depend on its length, so the next section's anchors are
    // refreshed as well. RefreshPosition clears physicInit, without which the unforced body
    // placement after it would return early. The next section itself is not moved.
    if (refresh) {
        RefreshJointAnchors(false, false);
        if (PaperSection* next = nextSection.get()) next->RefreshJointAnchors(false, false);
        RefreshPosition(false, false);
        RefreshRigidbodyPositionRotation(false, 5);
    }
}

void PaperSection::SetLenght(float _lenght, bool refresh) {
    SetSize({size.x, size.y, _lenght}, refresh);
}

// roll_ holds the target at once while angle_ moves towards it from its present value. The old
// tween is killed first so that two tweens never write the angle in turn. The tween is returned so
// that callers can add an ease and a delay, as Paper::SetRoll does.
engine::Tween PaperSection::SetRoll(float _roll, float duration) {
    roll_ = _roll;
    rollTween.Kill();
    rollTween =
        engine::Tweens::To([this] { return angle_; }, [this](float a) { SetAngle(a); }, _roll, duration)
            .SetTarget(this);
    return rollTween;
}

void PaperSection::SetRollInstant(float _roll) {
    roll_ = _roll;
    SetAngle(_roll);
}

void PaperSection::SetAngle(float _angle) {
    angle_ = _angle;
    if (engine::Transform* holder = rollHolder.get()) {
        Vector3 euler = holder->localEulerAngles();
        euler.z = _angle;
        holder->localEulerAngles(euler);
    }
    // The size is unchanged, but the collider's extents and offset must be worked out again for
    // the new angle. No refresh is needed, since the length and therefore the joints stay the
    // same.
    SetSize(size, false);
}

// Takes the neighbour's roll at once, without a tween, from the previous section if there is one
// and otherwise from the next. A section with no neighbours keeps its own.
void PaperSection::RefreshAngle() {
    PaperSection* from = prevSection.get();
    if (!from) from = nextSection.get();
    if (!from) return;
    roll_ = from->roll();
    SetAngle(roll_);
}

// ---------------------------------------------------------------------------------------------
// Placement

void PaperSection::Refresh(bool cascadeOnPrev, bool cascadeOnNext) {
    RefreshPosition(cascadeOnPrev, cascadeOnNext);
    RefreshJointConnections(cascadeOnPrev, cascadeOnNext);
    RefreshJointAnchors(cascadeOnPrev, cascadeOnNext);
}

void PaperSection::Refresh() {
    Refresh(false, false);
}

void PaperSection::RefreshPosition(bool cascadeOnPrev, bool cascadeOnNext) {
    engine::Transform* t = transform();
    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    // A neighbour that the cascade is about to move cannot serve as the reference, so the other
    // one is used. With both flags set this section stays put and the two sides are laid out again
    // around it. Example, unscaled and unrotated: a previous section of length 1 at z = 0 has its
    // back at -0.5, so a section of length 0.4 is centred at -0.7.
    if (prev && !cascadeOnPrev) {
        const Vector3 prevBack = prev->transform()->TransformPoint({0.0f, 0.0f, -prev->lenght() / 2.0f});
        t->position(prevBack - t->forward() * (lenght() / 2.0f));
    } else if (next && !cascadeOnNext) {
        const Vector3 nextFront = next->transform()->TransformPoint({0.0f, 0.0f, next->lenght() / 2.0f});
        t->position(nextFront + t->forward() * (lenght() / 2.0f));
    }
    physicInit = false;
    if (cascadeOnPrev && prev) prev->RefreshPosition(true, false);
    if (cascadeOnNext && next) next->RefreshPosition(false, true);
}

void PaperSection::RefreshRotation(bool cascadeOnPrev, bool cascadeOnNext) {
    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    if (prev)
        transform()->rotation(prev->transform()->rotation());
    else if (next)
        transform()->rotation(next->transform()->rotation());
    if (cascadeOnPrev && prev) prev->RefreshRotation(true, false);
    if (cascadeOnNext && next) next->RefreshRotation(false, true);
}

void PaperSection::RefreshRigidbody(bool forceRefresh) {
    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    // Asks the section beyond the neighbour where there is one, because refreshing the joint
    // connections in Init has just cleared physicInit on the neighbours themselves.
    auto simulated = [](PaperSection* neighbour, PaperSection* further) {
        return further ? further->physicInit : neighbour->physicInit;
    };
    const bool a = prev && simulated(prev, prev->prevSection.get());
    const bool b = next && simulated(next, next->nextSection.get());
    // Placement starts on the simulated side and works across this section to the other side. Each
    // call marks its section as placed, so the following one finds a reference that already has
    // its final pose.
    if (a) {
        prev->RefreshRigidbodyPositionRotation(forceRefresh, 10);
        RefreshRigidbodyPositionRotation(forceRefresh, 10);
        if (next) next->RefreshRigidbodyPositionRotation(forceRefresh, 10);
    } else if (b) {
        next->RefreshRigidbodyPositionRotation(forceRefresh, 10);
        RefreshRigidbodyPositionRotation(forceRefresh, 10);
        if (prev) prev->RefreshRigidbodyPositionRotation(forceRefresh, 10);
    } else if (InterpolateOnFirstFrame* i = interpolate.get()) {
        // Nothing nearby has been simulated, so the transforms stand as placed, and a leftover
        // interpolation must not slide this one elsewhere. The reference is cleared by hand
        // because the removal may wait until the end of the frame.
        RemoveComponent(i);
        interpolate = nullptr;
    }
}

void PaperSection::RefreshRigidbodyPositionRotation(bool forceRefresh, int priority) {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // A section that physics has already moved keeps its pose unless the caller forces the
    // placement.
    if (physicInit && !forceRefresh) return;
    if (!interpolate.IsAlive()) {
        // A component already due for destruction is not reused, since it would vanish at the end
        // of the frame and take the slide with it.
        InterpolateOnFirstFrame* existing = GetComponent<InterpolateOnFirstFrame>();
        interpolate = existing && !existing->IsDestroyPending()
                          ? existing
                          : gameObject()->AddComponent<InterpolateOnFirstFrame>();
    }

    engine::Transform* t = transform();
    Vector3 position = t->position();
    const Quaternion r = t->rotation();

    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    const bool prevBody = prev && prev->rb.get();
    const bool nextBody = next && next->rb.get();
    PaperSection* neighbour = nullptr;
    // At equal standing the previous section wins. Neighbours without a body are passed over, and
    // if none is left the transform's own position is used.
    if (prevBody && prev->physicInit)
        neighbour = prev;
    else if (nextBody && next->physicInit)
        neighbour = next;
    else if (prevBody)
        neighbour = prev;
    else if (nextBody)
        neighbour = next;

    if (neighbour) {
        const Vector3 p = neighbour->rbPosition();
        const Quaternion q = neighbour->rbRotation();
        const Vector3 direction = neighbour == prev ? kBack : kForward;
        // Goes from the neighbour's centre to the shared face along the neighbour's rotation, then
        // on to this centre along its own, so a bent strip still meets at the hinge. Example
        // without rotation: a next section of length 0.6 at z = -1 puts a section of length 0.4 at
        // -1 + 0.3 + 0.2 = -0.5.
        position = p + q * direction * (neighbour->lenght() / 2.0f) + r * direction * (lenght() / 2.0f);
    }
    interpolate->Init(position, r, priority);
    body->position(position);
    body->rotation(r);
    // Being set against a neighbour counts as simulated, which lets the following section use this
    // one as its reference. Without a neighbour the flag stays false, so a later call places the
    // section again.
    physicInit = neighbour != nullptr;
}

// A section joining a moving strip takes over its neighbour's motion, so that it does not start at
// rest and drag on the hinge.
void PaperSection::RefreshVelocity() {
    PaperSection* from = prevSection.get();
    if (!from) from = nextSection.get();
    if (!from) return;
    engine::Rigidbody* body = rb.get();
    engine::Rigidbody* other = from->rb.get();
    if (!body || !other) return;
    body->velocity(other->velocity());
    body->angularVelocity(other->angularVelocity());
}

void PaperSection::RefreshJointConnections(bool cascadeOnPrev, bool cascadeOnNext) {
    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    if (engine::HingeJoint* j = joint.get()) {
        if (!prev) {
            // With no previous section there is nothing to hang from, so a zero break force lets
            // the hinge give way under load. The other branch restores an unbreakable joint.
            j->breakForce(0.0f);
        } else {
            j->breakForce(engine::Mathf::Infinity);
            j->connectedBody(prev->rb.get());
            // The previous section is laid out again before the joint takes load, and both flags
            // are cleared so that the next unforced body placement rewrites the two poses.
            prev->RefreshPosition(false, false);
            prev->physicInit = false;
            physicInit = false;
        }
    }
    if (cascadeOnPrev && prev) prev->RefreshJointConnections(true, false);
    if (cascadeOnNext && next) next->RefreshJointConnections(false, true);
}

void PaperSection::RefreshJointAnchors(bool cascadeOnPrev, bool cascadeOnNext) {
    PaperSection* prev = prevSection.get();
    PaperSection* next = nextSection.get();
    if (engine::HingeJoint* j = joint.get()) {
        // Automatic configuration is switched off so that it cannot replace the connected anchor
        // set here. The hinge sits on the shared face: for a length of 0.4 behind a section of
        // length 1, the anchors are at 0.2 and -0.5. Any change of length therefore calls for this
        // method on the section and on the next one.
        j->autoConfigureConnectedAnchor(false);
        j->anchor({0.0f, 0.0f, lenght() / 2.0f});
        if (prev) j->connectedAnchor({0.0f, 0.0f, -prev->lenght() / 2.0f});
    }
    if (cascadeOnPrev && prev) prev->RefreshJointAnchors(true, false);
    if (cascadeOnNext && next) next->RefreshJointAnchors(false, true);
}

// ---------------------------------------------------------------------------------------------
// Trails

void PaperSection::GatherTrails() {
    // The search runs once per section, so trails added after the first call are not switched.
    if (trailsGathered_) return;
    trailsGathered_ = true;
    trails.clear();
    for (engine::Behaviour* b : GetComponentsInChildren<engine::Behaviour>(true))
        if (b->TypeName() == std::string_view("TrailRenderer")) trails.emplace_back(b);
}

void PaperSection::SetTrailsEnabled(bool value) {
    GatherTrails();
    for (const engine::Ref<engine::Behaviour>& trail : trails)
        if (engine::Behaviour* b = trail.get()) b->enabled(value);
}

void PaperSection::EnableTrails() {
    SetTrailsEnabled(true);
}

void PaperSection::DisableTrails() {
    SetTrailsEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Engine callbacks and data

engine::BoxCollider* PaperSection::FindBladeBox() const {
    // When a hook is set its answer is final, even if it is null; the child named Blade is then
    // not looked up.
    if (findBladeBox) return findBladeBox(*this);
    engine::Transform* blade = transform()->Find("Blade");
    return blade ? blade->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
}

void PaperSection::Awake() {
    // References already filled in are kept; only empty ones are searched for. For the collider,
    // the first box that is not a trigger is taken.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!joint) joint = GetComponent<engine::HingeJoint>();
    if (!planer) planer = GetComponent<Planer>();
    if (!boxCollider) {
        for (engine::BoxCollider* box : GetComponentsInChildren<engine::BoxCollider>(true)) {
            if (!box->isTrigger()) {
                boxCollider = box;
                break;
            }
        }
    }
    if (engine::BoxCollider* box = boxCollider.get(); box && box->gameObject() != gameObject())
        initBoxColliderLocalPosition =
            Quaternion::AngleAxis(-angle_, kForward) * box->transform()->localPosition();
}

void PaperSection::Start() {
    // Init stores the solver count only in the field; this is where it reaches the body. A later
    // change has to write both, as Paper::EditorUpdate does.
    if (engine::Rigidbody* body = rb.get()) body->solverIterations(solverIterations);
    if (engine::BoxCollider* box = boxCollider.get(); box && box->gameObject() != gameObject())
        initBoxColliderLocalPosition =
            Quaternion::AngleAxis(-angle_, kForward) * box->transform()->localPosition();
}

void PaperSection::FixedUpdate() {
    physicInit = true;
}

void PaperSection::OnDestroy() {
    // The tween's callbacks hold a raw pointer to this section, so it must not outlive it.
    rollTween.Kill();
}

// Passing state is left out: physicInit, the roll tween and the gathered trails are not visited.
void PaperSection::Reflect(engine::Visitor& v) {
    v.Field("rb", rb);
    v.Field("boxCollider", boxCollider);
    v.Field("joint", joint);
    v.Field("planer", planer);
    v.Field("rollHolder", rollHolder);
    v.Field("prevSection", prevSection);
    v.Field("nextSection", nextSection);
    v.Field("solverIterations", solverIterations,
            engine::FieldRange::Between(1, engine::Rigidbody::kMaxSolverIterations));
    v.Field("paper", paper);
    v.Field("size", size);
    v.Field("interpolate", interpolate);
    v.Field("initBoxColliderLocalPosition", initBoxColliderLocalPosition);
    v.Field("angle", angle_);
    v.Field("roll", roll_);
}

// The blade lookup a test or tool may plug in.
PC_PROCESS_STATE_RESET(Game, "paper section hooks", [] { PaperSection::findBladeBox = nullptr; });
