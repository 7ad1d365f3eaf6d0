#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

#include <vector>

namespace engine {
class Collider;
class TextLabel;
class Transform;
class Visitor;
}  // namespace engine

/// A door at the end of a level that opens when the strip has picked up enough keys: its lock
/// turns over and its two halves slide apart. Passing it closed ends the level as won.
class LockDoor : public engine::GameBehaviour {
    PC_COMPONENT(LockDoor)
public:
    engine::Ref<engine::Transform> lockPart;
    engine::Ref<engine::Transform> topPart;
    engine::Ref<engine::Transform> bottomPart;
    /// The label on the door (the keys it takes).
    engine::Ref<engine::TextLabel> keysText;
    /// Disabled until the door opens (what lies behind it).
    std::vector<engine::Ref<engine::Collider>> collidersToEnable;
    /// The door has opened.
    bool openend = false;
    /// The running opening.
    engine::Sequence openSequence;

    /// Disables collidersToEnable.
    void Start() override;
    void OnDestroy() override;
    /// Scene hook: opens when the key counter has reached its goal.
    void TryToOpen();
    /// Hides the key counter, makes the door uncuttable, enables collidersToEnable and plays the
    /// opening.
    void Open();
    /// Scene hook: passing the door closed during the ending wins the level.
    void PassOver();

    void Reflect(engine::Visitor& v);
};
