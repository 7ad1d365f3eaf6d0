/*
 * Turns the poses of two tags into joints stored relative to the section root, then removes the
 * tags. The joints are also serialised fields, so they can be known before a tag is read. An
 * all-zero rotation marks a joint as unknown; both hasJoints and the error reports rely on that
 * mark.
 */
#include "game/paths/Section.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/paths/EndTag.h"
#include "game/paths/StartTag.h"

PC_REGISTER_COMPONENT(Section)

namespace {

// A unit rotation gives 1 with itself and the all-zero initial value gives 0, so even identity
// counts as known.
bool IsKnown(const engine::Quaternion& q) {
    return engine::Quaternion::Dot(q, q) > 0.0f;
}

// Pose of `tag` in the frame of `root`. For a direct child this is its local pose; a tag placed
// deeper is carried up through its ancestors' local poses.
void PoseInRoot(const engine::Transform* tag, const engine::Transform* root, engine::Vector3& position,
                engine::Quaternion& rotation) {
    if (tag == root) {
        position = engine::Vector3::zero;
        rotation = engine::Quaternion::identity;
        return;
    }
    position = tag->localPosition();
    rotation = tag->localRotation();
    for (const engine::Transform* p = tag->parent(); p && p != root; p = p->parent()) {
        // Scale, rotate, then translate, one ancestor at a time; the root's own pose stays out. A
        // tag at (0, 0, 5) under an unrotated parent at (0, 0, 10) with scale 2 ends at (0, 0,
        // 20).
        position =
            p->localPosition() + p->localRotation() * engine::Vector3::Scale(p->localScale(), position);
        rotation = p->localRotation() * rotation;
    }
}

// Removes the tag's object; a tag sitting on the root itself only loses its component.
void DestroyTag(engine::Component* tag, engine::GameObject* root) {
    // Destroying the object here would take the whole section with it.
    if (tag->gameObject() == root)
        engine::Object::Destroy(tag);
    else
        engine::Object::Destroy(tag->gameObject());
}

}  // namespace

bool Section::hasJoints() const {
    return IsKnown(startRot) && IsKnown(endRot);
}

void Section::Awake() {
    GetStartEndPositionDirection();
}

void Section::GetStartEndPositionDirection() {
    StartTag* startTag = GetComponentInChildren<StartTag>(true);
    EndTag* endTag = GetComponentInChildren<EndTag>(true);

    if (startTag)
        PoseInRoot(startTag->transform(), transform(), startPos, startRot);
    else if (!IsKnown(startRot))
        engine::Debug::LogOnce(engine::LogLevel::Error, "Section.noStartTag:" + name(),
                               engine::Fmt("PATHS: [{}] Section: no StartTag among its descendants", name()));

    if (endTag)
        PoseInRoot(endTag->transform(), transform(), endPos, endRot);
    else if (!IsKnown(endRot))
        engine::Debug::LogOnce(engine::LogLevel::Error, "Section.noEndTag:" + name(),
                               engine::Fmt("PATHS: [{}] Section: no EndTag among its descendants", name()));

    if (debug) return;
    // Both poses are read before either tag is destroyed, because one tag may sit below the other.
    if (startTag) DestroyTag(startTag, gameObject());
    if (endTag) DestroyTag(endTag, gameObject());
}

void Section::Reflect(engine::Visitor& v) {
    v.Field("debug", debug);
    v.Field("startPos", startPos);
    v.Field("endPos", endPos);
    v.Field("startRot", startRot);
    v.Field("endRot", endRot);
}
