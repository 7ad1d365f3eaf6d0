#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class BoxCollider;
class HingeJoint;
class Rigidbody;
class Transform;
class Visitor;
}  // namespace engine

class InterpolateOnFirstFrame;
class Paper;
class Planer;

/// One link of the paper strip: a short box-shaped body whose hinge ties its front end to the
/// back end of the section in front of it. It knows its two neighbours and can place itself
/// against them, connect its joint to them, copy their motion, split in two and swap places
/// with the head. Local axes: +z points towards the head (length), x is the width, y the
/// thickness.
class PaperSection : public engine::GameBehaviour {
    PC_COMPONENT(PaperSection)
public:
    /// The section's body; none leaves the physical operations without effect.
    engine::Ref<engine::Rigidbody> rb;
    /// The collision box, on a child object (the roll holder's sibling).
    engine::Ref<engine::BoxCollider> boxCollider;
    /// Hinge to `prevSection`; kept broken while there is no previous section (none once broken).
    engine::Ref<engine::HingeJoint> joint;
    /// Aerodynamic damping; switched off when the section is released.
    engine::Ref<Planer> planer;
    /// Child turned about the forward axis by the roll angle; carries the visual.
    engine::Ref<engine::Transform> rollHolder;
    /// Neighbour towards the head, or none.
    engine::Ref<PaperSection> prevSection;
    /// Neighbour towards the tail, or none.
    engine::Ref<PaperSection> nextSection;
    /// Physics solver iterations given to `rb` on start.
    int solverIterations = 6;
    /// The owning strip; none once the section has been released.
    engine::Ref<Paper> paper;
    /// x width, y thickness, z length (world units), the cross-section without roll.
    engine::Vector3 size;
    /// Trail renderers among the children (gathered on first use); they arrive with the
    /// renderer module and are found by type name, so none are found until then.
    std::vector<engine::Ref<engine::Behaviour>> trails;
    /// True once a physics step has run since code last placed the section.
    bool physicInit = false;
    /// Smooths the first frame after a placement; none when idle.
    engine::Ref<InterpolateOnFirstFrame> interpolate;
    /// The collider object's local position at start, before roll (local space).
    engine::Vector3 initBoxColliderLocalPosition;
    /// The running roll tween (empty when none).
    engine::Tween rollTween;

    /// Current roll angle, degrees.
    float angle() const { return angle_; }
    /// Target roll angle, degrees (0 flat, −90 upright).
    float roll() const { return roll_; }
    void roll(float value) { roll_ = value; }
    /// True when the section is the head of its strip.
    bool isHead() const;
    /// Length of the section (size.z), world units.
    float lenght() const { return size.z; }
    /// Position of the body: the end pose of a running smoothing, else the body's pose (world).
    engine::Vector3 rbPosition() const;
    /// Sets the body's position (world).
    void rbPosition(const engine::Vector3& value);
    /// Rotation of the body: the end pose of a running smoothing, else the body's rotation.
    engine::Quaternion rbRotation() const;
    /// Sets the body's rotation (world).
    void rbRotation(const engine::Quaternion& value);

    /// Takes its neighbours and solver iterations right after being inserted into a strip, then
    /// takes their rotation, stands against them, connects its joint, adopts their roll and their
    /// velocity.
    void Init(PaperSection* _prevSection, PaperSection* _nextSection, int _solverIterations);
    /// Sets the neighbour towards the head (a section given as its own neighbour gets none).
    void SetPrev(PaperSection* _prevSection);
    /// Sets the neighbour towards the tail (a section given as its own neighbour gets none).
    void SetNext(PaperSection* _nextSection);

    /// Sets width, thickness and length; fits the collider to the rolled cross-section; with
    /// `refresh`, re-places the section and re-anchors its joints.
    void SetSize(const engine::Vector3& _size, bool refresh);
    /// SetSize keeping width and thickness.
    void SetLenght(float _lenght, bool refresh);

    /// Sets the target roll and tweens the angle to it over `duration` seconds; the tween is
    /// returned so the caller can add ease and delay.
    engine::Tween SetRoll(float _roll, float duration);
    /// Sets the target roll and the angle at once.
    void SetRollInstant(float _roll);
    /// Turns the roll holder to `_angle` degrees and refits the collider.
    void SetAngle(float _angle);

    /// RefreshPosition, RefreshJointConnections and RefreshJointAnchors with these cascades.
    void Refresh(bool cascadeOnPrev, bool cascadeOnNext);
    /// Refresh without cascades.
    void Refresh();
    /// Puts the section's front end on the previous section's back end (or its back end on the
    /// next section's front end).
    void RefreshPosition(bool cascadeOnPrev, bool cascadeOnNext);
    /// Copies the world rotation of the previous (else the next) section.
    void RefreshRotation(bool cascadeOnPrev, bool cascadeOnNext);
    /// Takes the target roll of the previous (else the next) section and applies it at once.
    void RefreshAngle();
    /// Places the bodies of this section and its neighbours against whichever side has run
    /// physics; drops the smoothing when neither has.
    void RefreshRigidbody(bool forceRefresh);
    /// Places the body (not only the transform) against a neighbour and asks for a smooth first
    /// frame at `priority`.
    void RefreshRigidbodyPositionRotation(bool forceRefresh, int priority);
    /// Copies velocity and angular velocity of the previous (else the next) section.
    void RefreshVelocity();
    /// Connects the joint to the previous section (or breaks it when there is none).
    void RefreshJointConnections(bool cascadeOnPrev, bool cascadeOnNext);
    /// Puts the joint's anchor on the front end and its connected anchor on the previous
    /// section's back end.
    void RefreshJointAnchors(bool cascadeOnPrev, bool cascadeOnNext);

    /// Splits the section `_cutLenght` from its front end. At either end it only unlinks the
    /// neighbour; inside, a "_Cutted" copy becomes the back part. True when both pieces exist.
    bool Cut(float _cutLenght, PaperSection*& frontPaperSection, PaperSection*& backPaperSection);
    /// Exchanges place (pose, size, motion and links) with `head`, both objects keeping their
    /// identity, so the head stays the front of its chain.
    void SwapWithHead(PaperSection* head);

    /// Switches every trail renderer among the children on.
    void EnableTrails();
    /// Switches every trail renderer among the children off.
    void DisableTrails();

    /// Finds the blade's box among a head's children. The blade component plugs its own lookup
    /// in here; until then the box of a child object named "Blade" is used.
    static inline std::function<engine::BoxCollider*(const PaperSection&)> findBladeBox;

    /// Finds missing references on its own object and children.
    void Awake() override;
    /// Gives the body its solver iterations and remembers the collider's local position.
    void Start() override;
    /// Marks that physics has run since the last placement by code.
    void FixedUpdate() override;
    /// Stops the roll tween.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void GatherTrails();
    void SetTrailsEnabled(bool value);
    engine::BoxCollider* FindBladeBox() const;

    float angle_ = 0.0f;
    float roll_ = 0.0f;
    bool trailsGathered_ = false;
};
