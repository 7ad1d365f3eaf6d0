#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/slicing/SliceReaction.h"
#include "services/haptics/Vibration.h"

namespace engine {
class Visitor;
}
struct SliceResult;

/// A vibration for a cut.
class SliceableHaptics : public SliceReaction {
    PC_COMPONENT(SliceableHaptics)
public:
    haptics::HapticKind hapticType = haptics::HapticKind::LightImpact;
    int priority = 10;
    /// Seconds during which only a higher priority may vibrate after this one.
    float requestWait = 0.0f;

    void Reflect(engine::Visitor& v);
    /// Slice done: asks the haptic manager for the vibration.
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};
