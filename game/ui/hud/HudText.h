#pragma once

#include "engine/tween/Sequence.h"

#include <string>

namespace engine {
class Transform;
}

namespace hud {

/// A count as the counters show it: whole, digits grouped by three with one space (1 234 567).
std::string FormatCount(int value);

/// Stops `pop` and starts a new one on `label`: up to `scale` in 0.05 s (InSine), back to 1 in
/// 0.2 s (OutExpo). Nothing without a transform.
void Pop(engine::Transform* label, engine::Sequence& pop, float scale);

/// Stops `pop` and puts the label back at scale 1.
void StopPop(engine::Transform* label, engine::Sequence& pop);

}  // namespace hud
