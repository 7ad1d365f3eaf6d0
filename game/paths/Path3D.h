#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/paths/SectionObject.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
class Visitor;
}  // namespace engine

class Section;

/// An ordered chain of sections laid joint to joint under this object's transform. Sections are
/// built from templates; an added one drops in from an offset while growing from nothing, a
/// removed one sinks away while shrinking and is then destroyed, and the sections whose place
/// changes glide to it. All poses of the chain are in this object's local frame.
class Path3D : public engine::GameBehaviour {
    PC_COMPONENT(Path3D)
public:
    /// One section of the chain: its target pose and what was last handed to its animations.
    class PathElement {
    public:
        PathElement() = default;
        PathElement(Section* section, engine::Transform* transform);

        /// The Section of the built object; none once that object is gone.
        engine::Ref<Section> section;
        /// The built object's transform; none once it is gone.
        engine::Ref<engine::Transform> transform;
        /// Target local position of the section root (path frame).
        engine::Vector3 position = engine::Vector3::zero;
        /// Last target position handed to a move animation.
        engine::Vector3 prevPosition = engine::Vector3::zero;
        /// Whether a move animation was ever started for this element.
        bool prevPositionSet = false;
        /// Target local rotation of the section root (path frame).
        engine::Quaternion rotation = engine::Quaternion::identity;
        /// Last target rotation handed to a turn animation; all zero before the first.
        engine::Quaternion prevRotation{0, 0, 0, 0};

        /// The section's joints (zero position and identity rotation once the section is gone).
        engine::Vector3 startLocalPosition() const;
        engine::Vector3 endLocalPosition() const;
        engine::Quaternion startLocalRotation() const;
        engine::Quaternion endLocalRotation() const;

        /// World position of the start joint at the target pose.
        engine::Vector3 startPosition() const { return GetFinalPosition(startLocalPosition()); }
        /// World position of the end joint at the target pose.
        engine::Vector3 endPosition() const { return GetFinalPosition(endLocalPosition()); }
        /// World position of a point given in the section's frame, at the target pose.
        engine::Vector3 GetFinalPosition(const engine::Vector3& localPosition) const;

        /// The glide and the turn last started for this element (runtime only).
        engine::Tween moveTween;
        engine::Tween turnTween;
    };
    using PathElementPtr = std::shared_ptr<PathElement>;

    /// Where an added section starts, relative to its final place, in its own frame.
    engine::Vector3 offsetAdding{0, 20, 0};
    /// Local scale an added section starts at.
    engine::Vector3 scaleAdding = engine::Vector3::zero;
    /// Seconds of the add animation.
    float durationAdding = 1.0f;
    /// Easing of an added section's scale-up.
    engine::Ease easeAdding = engine::Ease::OutQuart;
    /// How far a removed section moves, in its own frame.
    engine::Vector3 offsetRemoving{0, -20, 0};
    /// Local scale a removed section ends at.
    engine::Vector3 scaleRemoving = engine::Vector3::zero;
    /// Seconds of the remove animation.
    float durationRemoving = 1.0f;
    /// Easing of the remove animation.
    engine::Ease easeRemoving = engine::Ease::InQuart;
    /// Easing of every glide and turn of the chain.
    engine::Ease easePath = engine::Ease::OutQuart;

    /// Raised once per inserted section, with its new element.
    engine::Event<PathElementPtr> OnPathElementAdded;
    /// Raised once per removed section, with the element that has just left the chain.
    engine::Event<PathElementPtr> OnPathElementRemoved;

    /// The chain: index 0 is the first section, the last index the furthest one.
    std::vector<PathElementPtr> path;

    /// Next section id; one counter for every path, never reset.
    static inline int IDseter = 0;

    /// Where the start joint of a section alone in the path goes (path frame).
    engine::Vector3 initPosition() const { return initPosition_; }
    void initPosition(const engine::Vector3& value) { initPosition_ = value; }

    /// The element at index 0, or none on an empty path.
    PathElementPtr first() const;
    /// The element at the last index, or none on an empty path.
    PathElementPtr last() const;

    /// Appends a section with the adding defaults.
    Section* Add(const SectionObject& sectionObject, engine::TweenCallback callback = {});
    /// Appends a section with the given offset, duration and ease (and the adding scale).
    Section* Add(const SectionObject& sectionObject, const engine::Vector3& offset, float duration,
                 engine::Ease ease, engine::TweenCallback callback = {});
    /// Inserts a section at `index` with the adding defaults.
    Section* Insert(const SectionObject& sectionObject, int index, engine::TweenCallback callback = {},
                    bool invertInsertion = false);
    /// Builds a section from the template, puts it at `index` (0..count), re-lays the chain
    /// (backwards from the far end when `invertInsertion`) and animates it in from `offset` and
    /// `scale`; `callback` runs when it has grown to full size. Returns the new Section, or null
    /// (logged) for a bad index or a template that cannot be placed.
    Section* Insert(const SectionObject& sectionObject, int index, const engine::Vector3& offset,
                    const engine::Vector3& scale, float duration, engine::Ease ease,
                    engine::TweenCallback callback, bool invertInsertion);

    /// Removes the first section with the removing defaults (nothing on an empty path).
    void RemoveFirst();
    /// Removes the last section with the removing defaults (nothing on an empty path).
    void RemoveLast();
    /// Removes the section at `index` with the removing defaults.
    void RemoveAt(int index, engine::TweenCallback callback = {}, bool invertInsertion = false);
    /// Takes the section at `index` (0..count-1) out of the chain at once, re-lays the rest and
    /// lets it sink by `offset` while scaling to `scale`; `callback` runs when it has gone, just
    /// before its object is destroyed.
    void RemoveAt(int index, const engine::Vector3& offset, const engine::Vector3& scale, float duration,
                  engine::Ease ease, engine::TweenCallback callback, bool invertInsertion);
    /// Removes every section with the removing defaults.
    void RemoveAll(engine::TweenCallback callback = {});
    /// Removes every section, the last first; `callback` runs once, when the first one has gone
    /// (never on an empty path).
    void RemoveAll(const engine::Vector3& offset, const engine::Vector3& scale, float duration,
                   engine::Ease ease, engine::TweenCallback callback = {});

    /// Index of the element holding a section with the same id, or -1.
    int IndexOf(const Section* section) const;

    /// Re-lays the chain: each element from the one before it, or with `invertInsertion` each
    /// from the one after it, the far end staying put.
    void OrganizePath(bool invertInsertion);
    /// Sets `current`'s target pose so that its start joint meets `previous`'s end joint, else
    /// its end joint meets `next`'s start joint, else its start joint lies on initPosition.
    void SetPositionAndOrientation(PathElement* previous, PathElement* current, PathElement* next);

    /// Replaces the running path animation with a new one.
    void AnimatePath(float duration, engine::Ease ease);
    /// Starts a glide for each element whose target position changed and a turn for each whose
    /// target rotation changed, then waits a frame.
    engine::Routine AnimatePathAsync(float duration, engine::Ease ease);

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

private:
    void StartPathTweens(float duration, engine::Ease ease);

    engine::Vector3 initPosition_ = engine::Vector3::zero;
    engine::RoutineHandle animation_;
};
