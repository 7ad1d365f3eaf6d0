/*
 * Turns each builder call on a sequence handle into a change of the timeline kept by the running
 * TweenManager. A method looks its record up by index and serial, passes it on with a placement,
 * and returns a copy of the handle. Calls therefore chain even when the lookup fails and nothing
 * is added. The handle stores no timeline, so copies of it build the same sequence.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

using Placement = TweenManager::Placement;

// The live sequence record a handle names, or null (with its manager in `manager`).
detail::TweenRecord* FindSequence(uint32_t index, uint64_t serial, TweenManager*& manager) {
    // Serial 0 marks an empty handle and never reaches the manager.
    manager = serial ? TweenManager::current() : nullptr;
    detail::TweenRecord* r = manager ? manager->Resolve(index, serial) : nullptr;
    // Resolve can also find the record of a plain tween, which must not be given timeline items.
    return r && r->isSequence ? r : nullptr;
}

}  // namespace

Sequence Sequence::Append(const Tween& tween) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m)) m->AddTween(*r, tween, Placement::Append, 0);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m)) m->AddTween(*r, tween, Placement::Join, 0);
    return *this;
}

Sequence Sequence::Insert(float atPosition, const Tween& tween) const {
    TweenManager* m;
    // Only the Insert calls pass on a position; the other placements hand over 0 or none.
    if (auto* r = FindSequence(index_, serial_, m)) m->AddTween(*r, tween, Placement::Insert, atPosition);
    return *this;
}

Sequence Sequence::Prepend(const Tween& tween) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m)) m->AddTween(*r, tween, Placement::Prepend, 0);
    return *this;
}

Sequence Sequence::AppendInterval(float interval) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m)) m->AddInterval(*r, interval, Placement::Append);
    return *this;
}

Sequence Sequence::PrependInterval(float interval) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m)) m->AddInterval(*r, interval, Placement::Prepend);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
    TweenManager* m;
    // The callback is moved only when the record is found; otherwise it is destroyed on return
    // without having run.
    if (auto* r = FindSequence(index_, serial_, m))
        m->AddCallback(*r, std::move(callback), Placement::Append, 0);
    return *this;
}

Sequence Sequence::InsertCallback(float atPosition, TweenCallback callback) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m))
        m->AddCallback(*r, std::move(callback), Placement::Insert, atPosition);
    return *this;
}

Sequence Sequence::PrependCallback(TweenCallback callback) const {
    TweenManager* m;
    if (auto* r = FindSequence(index_, serial_, m))
        m->AddCallback(*r, std::move(callback), Placement::Prepend, 0);
    return *this;
}

}  // namespace engine
