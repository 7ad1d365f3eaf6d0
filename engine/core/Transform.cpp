/*
 * Keeps each transform's local position, rotation and scale, and derives its world matrix and
 * world rotation from the parent chain only when they are read. Local setters mark the subtree
 * dirty; the world getters recompute on demand, parents first. World-space setters convert their
 * value into the parent's space and go through the local ones, so the local values are the only
 * source of truth. Child order lives in the parent's list, or in the engine's root list for a
 * transform without a parent, and SetParent moves a transform between them while keeping scene
 * handles and activation in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Transform::~Transform() = default;

// Dirty flags: a dirty transform always has dirty descendants, so marking can stop at
// the first transform that is already dirty.
void Transform::MarkDirty() {
    // Set before the early return, so a write to a transform that is already dirty still counts as
    // a change.
    hasChanged = true;
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

// Asking the parent for its matrix recomputes it first if it is dirty, so the recursion climbs as
// far as needed and a clean transform never sits under a dirty one. One flag covers both caches,
// so both are refreshed together. The rotation is multiplied from quaternions rather than taken
// from the matrix, which keeps scale out of it.
void Transform::Recompute() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// Returns a reference to the cache, which a later recompute overwrites; copy it to keep an old
// value.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_)
        Recompute();
    else
        PC_ASSERT(!parent_ || !parent_->dirty_, "a dirty transform has dirty descendants");
    return world_;
}

void Transform::localPosition(const Vector3& value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::localRotation(const Quaternion& value) {
    localRotation_ = value.normalized();
    MarkDirty();
}

void Transform::localScale(const Vector3& value) {
    localScale_ = value;
    MarkDirty();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().MultiplyPoint3x4(Vector3::zero);
}

void Transform::position(const Vector3& value) {
    // With an unrotated parent at (10, 0, 0) and scale 2, the world position (14, 0, 0) is stored
    // as local (2, 0, 0).
    localPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    if (dirty_)
        Recompute();
    else
        PC_ASSERT(!parent_ || !parent_->dirty_, "a dirty transform has dirty descendants");
    return worldRotation_;
}

void Transform::rotation(const Quaternion& value) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::lossyScale() const {
    // Undo the world rotation; what remains on the diagonal is the scale.
    const Matrix4x4 rs = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
    // Shear, which a rotated child of an unevenly scaled parent picks up, lands off the diagonal
    // and is dropped, so the result is then only an approximation.
    return Vector3{rs(0, 0), rs(1, 1), rs(2, 2)};
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    rotation(r);
    position(p);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition_ = p;
    localRotation_ = r.normalized();
    // Writes the fields directly so that the subtree is marked once, not twice.
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // The inverse is worked out on each call; for many points, invert once and reuse it.
    return localToWorldMatrix().inverse().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    // Uses the rotation alone, so scale does not change the length, unlike InverseTransformVector.
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return localToWorldMatrix().inverse().MultiplyVector(vector);
}

// Both spaces add to the world position, so a parent's scale does not stretch the move: under a
// parent of scale 2, a world step of 1 changes the local position by 0.5.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        position(position() + translation);
    else
        position(position() + TransformDirection(translation));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
// The parent's rotation is a factor further left, so the Self case can work on the local rotation
// directly.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        localRotation(localRotation_ * q);
    else
        rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        rotation(rotation() * Quaternion::AngleAxis(angle, axis));
    else
        rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot: a half turn about the y axis through (2, 0, 0) takes (3, 0,
    // 0) to (1, 0, 0). The next line turns the transform itself by the same amount.
    position(point + q * (position() - point));
    rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError(Fmt("ENGINE: {}: child index {} out of range", name(), index));
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// The index is not stored but searched for linearly, among the parent's children or the engine's
// roots. Without an engine a root reports 0.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        PC_ASSERT(it != parent_->children_.end(), "a transform is in its parent's child list");
        return static_cast<int>(it - parent_->children_.begin());
    }
    Engine* e = Engine::current();
    if (!e) return 0;
    const auto& roots = e->roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        list->erase(std::remove(list->begin(), list->end(), this), list->end());
        // Clamped after this transform has left the list: among 3 children the size is now 2, so
        // any index from 2 up puts it last.
        const int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
        list->insert(list->begin() + clamped, this);
        return;
    }
    Engine* e = Engine::current();
    if (!e) return;
    e->RemoveRoot(gameObject());
    e->AddRoot(gameObject(), std::max(0, index));
}

void Transform::SetAsLastSibling() {
    // Far beyond any real child count; SetSiblingIndex clamps it to the end of a parent's list.
    SetSiblingIndex(1 << 30);
}

// Walks the path one name at a time, "arm/hand" being the child "hand" of the child "arm". The
// first child with a matching name is taken and there is no backtracking, so a second "arm" that
// does hold a "hand" is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform and gives null, as a missing name does.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// Counts the transform as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test. A null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call removes the child from children_.
    const std::vector<Transform*> kids = children_;
    for (Transform* child : kids)
        child->SetParent(nullptr, true);
}

// Moves the transform with its subtree under a new parent, or to the roots when null. Without
// worldPositionStays the local values are kept, so its world placement follows the new parent.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError(Fmt("ENGINE: {}: cannot become a child of its own descendant", name()));
        return;
    }
    GameObject* go = gameObject();
    Engine* e = Engine::current();
    const bool wasActive = go->activeInHierarchy();
    std::vector<GameObject*> wereActive;
    // Gathered while the old parent still applies, since Deactivate below needs the objects as
    // they were before the move.
    if (wasActive) go->CollectSubtree(wereActive, false);

    // Read before the links change; afterwards these getters would answer for the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (e) {
        e->RemoveRoot(go);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        const int scene = parent_->gameObject()->sceneHandle();
        std::vector<GameObject*> subtree;
        go->CollectSubtree(subtree, true);
        // The whole subtree joins the new parent's scene, not just the transform that moved.
        for (GameObject* o : subtree)
            o->sceneHandle_ = scene;
    } else if (e) {
        e->AddRoot(go);
    }

    dirty_ = false;  // force the whole subtree dirty, whatever it was before
    MarkDirty();
    if (worldPositionStays) {
        rotation(worldRot);
        position(worldPos);
        if (parent_) {
            // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. Where the
            // parent's scale is 0 no quotient exists, and the world scale is stored unchanged.
            const Vector3 ps = parent_->lossyScale();
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale(Vector3{safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                               safeDiv(worldScale.z, ps.z)});
        } else {
            localScale(worldScale);
        }
    }

    if (!e) return;
    // Compared only once links, scene handles and placement are final, so activation works on the
    // finished hierarchy; nothing is called if the state did not change.
    const bool nowActive = go->activeInHierarchy();
    if (wasActive && !nowActive)
        e->Deactivate(wereActive);
    else if (!wasActive && nowActive)
        e->Activate(go);
}

}  // namespace engine
