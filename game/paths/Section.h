#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// The root component of every level chunk. It knows where the chunk is entered (start joint)
/// and where the next chunk attaches (end joint), read on wake from its StartTag and EndTag
/// children, and carries the id its path gave it.
class Section : public engine::GameBehaviour {
    PC_COMPONENT(Section)
public:
    /// Keep the two tag objects alive after they have been read.
    bool debug = false;
    /// Start joint position, relative to the section root.
    engine::Vector3 startPos = engine::Vector3::zero;
    /// End joint position, relative to the section root.
    engine::Vector3 endPos = engine::Vector3::zero;
    /// Start joint rotation, relative to the section root; all four components zero until read.
    engine::Quaternion startRot{0, 0, 0, 0};
    /// End joint rotation, relative to the section root; all four components zero until read.
    engine::Quaternion endRot{0, 0, 0, 0};

    /// Id given when the section was put into a path (0 before).
    int sectionID() const { return sectionID_; }
    void sectionID(int value) {
        sectionID_ = value;
        hasSectionID_ = true;
    }
    /// True once an id has been given (a section never put into a path has none).
    bool hasSectionID() const { return hasSectionID_; }

    /// The stored start joint position.
    engine::Vector3 startLocalPosition() const { return startPos; }
    /// The stored end joint position.
    engine::Vector3 endLocalPosition() const { return endPos; }
    /// The stored start joint rotation.
    engine::Quaternion startLocalRotation() const { return startRot; }
    /// The stored end joint rotation.
    engine::Quaternion endLocalRotation() const { return endRot; }

    /// True when both joints are known (read from the tags, or given directly by data); a path
    /// only places sections that have them.
    bool hasJoints() const;

    /// Reads the joints; derived sections run this first.
    void Awake() override;

    /// Copies the poses of the first StartTag and the first EndTag among the descendants into
    /// the joints and, unless `debug` is set, destroys the two tag objects. A missing tag keeps
    /// the joint already known (a copy of a section that had read its tags); a joint that stays
    /// unknown is reported.
    void GetStartEndPositionDirection();

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

private:
    int sectionID_ = 0;
    bool hasSectionID_ = false;
};
