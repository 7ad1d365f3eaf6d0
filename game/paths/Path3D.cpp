// The chain of sections.
//
// Every element keeps a target pose (position, rotation) in the path's frame; the visible pose
// follows it through tweens. Laying the chain only ever writes target poses: each element is
// placed from a neighbour so that the joints meet (start on the previous end going forward, end
// on the next start going backwards), the element at the fixed end keeping its pose. After each
// insertion or removal the path animation compares every target with what was last handed to a
// tween and starts a glide or a turn only where it changed.
//
// A newer glide of an element replaces the older one (the older is killed, not completed):
// otherwise an older, longer tween would keep writing a stale target after the newer one ended.
// A removed section leaves the list at once and is destroyed when its sinking tween ends, or
// when that tween is stopped in any other way, so that a removed section never lingers.

#include "game/paths/Path3D.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/paths/EaseField.h"
#include "game/paths/KillTweenOnDisable.h"
#include "game/paths/Section.h"

#include <utility>

PC_REGISTER_COMPONENT(Path3D)

using engine::Quaternion;
using engine::Vector3;

namespace {

// Squared distance from which two target positions count as different.
constexpr float kPositionEpsilonSqr = 9.9999994e-11f;
// Dot product above which two target rotations count as the same.
constexpr float kRotationSameDot = 0.999999f;

}  // namespace

// ---- PathElement -------------------------------------------------------------------------

Path3D::PathElement::PathElement(Section* section, engine::Transform* transform)
    : section(section), transform(transform) {}

Vector3 Path3D::PathElement::startLocalPosition() const {
    const Section* s = section.get();
    return s ? s->startLocalPosition() : Vector3::zero;
}

Vector3 Path3D::PathElement::endLocalPosition() const {
    const Section* s = section.get();
    return s ? s->endLocalPosition() : Vector3::zero;
}

Quaternion Path3D::PathElement::startLocalRotation() const {
    const Section* s = section.get();
    return s ? s->startLocalRotation() : Quaternion::identity;
}

Quaternion Path3D::PathElement::endLocalRotation() const {
    const Section* s = section.get();
    return s ? s->endLocalRotation() : Quaternion::identity;
}

Vector3 Path3D::PathElement::GetFinalPosition(const Vector3& localPosition) const {
    const Vector3 point = position + rotation * localPosition;
    const engine::Transform* t = transform.get();
    const engine::Transform* parent = t ? t->parent() : nullptr;
    return parent ? parent->TransformPoint(point) : point;
}

// ---- Path3D ------------------------------------------------------------------------------

Path3D::PathElementPtr Path3D::first() const {
    return path.empty() ? nullptr : path.front();
}

Path3D::PathElementPtr Path3D::last() const {
    return path.empty() ? nullptr : path.back();
}

Section* Path3D::Add(const SectionObject& sectionObject, engine::TweenCallback callback) {
    return Insert(sectionObject, static_cast<int>(path.size()), offsetAdding, scaleAdding, durationAdding,
                  easeAdding, std::move(callback), false);
}

Section* Path3D::Add(const SectionObject& sectionObject, const Vector3& offset, float duration,
                     engine::Ease ease, engine::TweenCallback callback) {
    return Insert(sectionObject, static_cast<int>(path.size()), offset, scaleAdding, duration, ease,
                  std::move(callback), false);
}

Section* Path3D::Insert(const SectionObject& sectionObject, int index, engine::TweenCallback callback,
                        bool invertInsertion) {
    return Insert(sectionObject, index, offsetAdding, scaleAdding, durationAdding, easeAdding,
                  std::move(callback), invertInsertion);
}

Section* Path3D::Insert(const SectionObject& sectionObject, int index, const Vector3& offset,
                        const Vector3& scale, float duration, engine::Ease ease,
                        engine::TweenCallback callback, bool invertInsertion) {
    const int count = static_cast<int>(path.size());
    if (index < 0 || index > count) {
        engine::Debug::LogError(
            engine::Fmt("PATHS: [{}] Path3D.Insert: index {} is outside 0..{}", name(), index, count));
        return nullptr;
    }
    if (!sectionObject) {
        engine::Debug::LogError(engine::Fmt("PATHS: [{}] Path3D.Insert: no section template", name()));
        return nullptr;
    }

    engine::GameObject* go = sectionObject.Instantiate(transform());
    if (!go) return nullptr;  // the engine has logged why
    go->name("SECTION_" + sectionObject.name());
    // A section in the path is meant to be seen, even when its template is kept inactive.
    if (!go->activeSelf()) go->SetActive(true);
    Section* section = go->GetComponent<Section>();
    // Under an inactive path the copy has not woken; its joints are still needed for placing.
    if (section && !section->awoken()) section->GetStartEndPositionDirection();
    if (!section || !section->hasJoints()) {
        engine::Debug::LogOnce(
            engine::LogLevel::Error, "Path3D.badTemplate:" + sectionObject.name(),
            engine::Fmt("PATHS: [{}] Path3D.Insert: template \"{}\" has no Section with a StartTag and an "
                        "EndTag; not placed",
                        name(), sectionObject.name()));
        engine::Object::Destroy(go);
        return nullptr;
    }

    auto element = std::make_shared<PathElement>(section, go->transform());
    path.insert(path.begin() + index, element);
    go->AddComponent<KillTweenOnDisable>();
    section->sectionID(IDseter);
    ++IDseter;

    if (path.size() == 1) SetPositionAndOrientation(nullptr, element.get(), nullptr);
    OrganizePath(invertInsertion);

    engine::Transform* t = go->transform();
    t->localScale(scale);
    t->localRotation(element->rotation);
    t->localPosition(element->position + element->rotation * offset);

    AnimatePath(duration, easePath);

    engine::Tween grow = engine::TweenScale(t, Vector3::one, duration).SetEase(ease);
    if (callback) grow.OnComplete(std::move(callback));

    OnPathElementAdded.Invoke(element);
    return section;
}

void Path3D::RemoveFirst() {
    if (path.empty()) return;
    RemoveAt(0, offsetRemoving, scaleRemoving, durationRemoving, easeRemoving, {}, false);
}

void Path3D::RemoveLast() {
    if (path.empty()) return;
    RemoveAt(static_cast<int>(path.size()) - 1, offsetRemoving, scaleRemoving, durationRemoving, easeRemoving,
             {}, false);
}

void Path3D::RemoveAt(int index, engine::TweenCallback callback, bool invertInsertion) {
    RemoveAt(index, offsetRemoving, scaleRemoving, durationRemoving, easeRemoving, std::move(callback),
             invertInsertion);
}

void Path3D::RemoveAt(int index, const Vector3& offset, const Vector3& scale, float duration,
                      engine::Ease ease, engine::TweenCallback callback, bool invertInsertion) {
    const int count = static_cast<int>(path.size());
    if (index < 0 || index >= count) {
        engine::Debug::LogError(
            engine::Fmt("PATHS: [{}] Path3D.RemoveAt: index {} is outside 0..{}", name(), index, count - 1));
        return;
    }

    PathElementPtr element = path[static_cast<size_t>(index)];
    path.erase(path.begin() + index);
    OrganizePath(invertInsertion);

    if (engine::Transform* t = element->transform.get()) {
        engine::Tweens::Kill(t, false);
        engine::TweenScale(t, scale, duration).SetEase(ease);
        engine::Ref<engine::GameObject> go(t->gameObject());
        engine::Tween sink =
            engine::TweenLocalMove(t, t->localPosition() + element->rotation * offset, duration)
                .SetEase(ease)
                .OnKill([go] {
                    if (go) engine::Object::Destroy(go.get());
                });
        if (callback) sink.OnComplete(std::move(callback));
    } else if (callback) {
        // The section's object is already gone: its removal is complete now.
        callback();
    }

    OnPathElementRemoved.Invoke(element);
    AnimatePath(duration, easePath);
}

void Path3D::RemoveAll(engine::TweenCallback callback) {
    RemoveAll(offsetRemoving, scaleRemoving, durationRemoving, easeRemoving, std::move(callback));
}

void Path3D::RemoveAll(const Vector3& offset, const Vector3& scale, float duration, engine::Ease ease,
                       engine::TweenCallback callback) {
    if (path.empty()) return;
    for (int i = static_cast<int>(path.size()) - 1; i >= 1; --i) {
        if (i < static_cast<int>(path.size())) RemoveAt(i, offset, scale, duration, ease, {}, false);
    }
    if (!path.empty()) RemoveAt(0, offset, scale, duration, ease, std::move(callback), false);
}

int Path3D::IndexOf(const Section* section) const {
    if (!section || !section->hasSectionID()) return -1;
    for (size_t i = 0; i < path.size(); ++i) {
        const Section* s = path[i]->section.get();
        if (s && s->sectionID() == section->sectionID()) return static_cast<int>(i);
    }
    return -1;
}

void Path3D::OrganizePath(bool invertInsertion) {
    const int count = static_cast<int>(path.size());
    if (count <= 1) return;
    if (!invertInsertion) {
        for (int i = 1; i < count; ++i)
            SetPositionAndOrientation(path[static_cast<size_t>(i - 1)].get(),
                                      path[static_cast<size_t>(i)].get(), nullptr);
    } else {
        for (int i = count - 2; i >= 0; --i)
            SetPositionAndOrientation(nullptr, path[static_cast<size_t>(i)].get(),
                                      path[static_cast<size_t>(i + 1)].get());
    }
}

void Path3D::SetPositionAndOrientation(PathElement* previous, PathElement* current, PathElement* next) {
    if (!current) return;
    if (previous) {
        current->rotation = previous->rotation * previous->endLocalRotation() *
                            Quaternion::Inverse(current->startLocalRotation());
        current->position = previous->position + previous->rotation * previous->endLocalPosition() -
                            current->rotation * current->startLocalPosition();
    } else if (next) {
        current->rotation =
            next->rotation * next->startLocalRotation() * Quaternion::Inverse(current->endLocalRotation());
        current->position = next->position + next->rotation * next->startLocalPosition() -
                            current->rotation * current->endLocalPosition();
    } else {
        current->rotation = Quaternion::Inverse(current->startLocalRotation());
        current->position = initPosition_ - current->rotation * current->startLocalPosition();
    }
}

void Path3D::AnimatePath(float duration, engine::Ease ease) {
    if (animation_) StopRoutine(animation_);
    animation_ = {};
    // Routines need an active component; the tweens themselves do not.
    if (isActiveAndEnabled())
        animation_ = StartRoutine(AnimatePathAsync(duration, ease));
    else
        StartPathTweens(duration, ease);
}

engine::Routine Path3D::AnimatePathAsync(float duration, engine::Ease ease) {
    StartPathTweens(duration, ease);
    co_await engine::NextFrame{};
}

void Path3D::StartPathTweens(float duration, engine::Ease ease) {
    for (const PathElementPtr& e : path) {
        engine::Transform* t = e->transform.get();
        if (!t) continue;
        if (!e->prevPositionSet || (e->position - e->prevPosition).sqrMagnitude() >= kPositionEpsilonSqr) {
            e->moveTween.Kill(false);
            e->moveTween = engine::TweenLocalMove(t, e->position, duration).SetEase(ease);
            e->prevPosition = e->position;
            e->prevPositionSet = true;
        }
        if (!(Quaternion::Dot(e->rotation, e->prevRotation) > kRotationSameDot)) {
            e->turnTween.Kill(false);
            e->turnTween = engine::TweenLocalRotateQuaternion(t, e->rotation, duration).SetEase(ease);
            e->prevRotation = e->rotation;
        }
    }
}

void Path3D::Reflect(engine::Visitor& v) {
    v.Field("offsetAdding", offsetAdding);
    v.Field("scaleAdding", scaleAdding);
    v.Field("durationAdding", durationAdding);
    EaseField(v, "easeAdding", easeAdding);
    v.Field("offsetRemoving", offsetRemoving);
    v.Field("scaleRemoving", scaleRemoving);
    v.Field("durationRemoving", durationRemoving);
    EaseField(v, "easeRemoving", easeRemoving);
    EaseField(v, "easePath", easePath);
}

// The next section id.
PC_PROCESS_STATE_RESET(Game, "path section ids", [] { Path3D::IDseter = 0; });
