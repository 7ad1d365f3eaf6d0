#pragma once

// The look shared by the ending's two screen counters: a short pulse when the count changes, a
// grow when the tower is won, and the way numbers are written on screen and on the boxes.

#include "engine/tween/Sequence.h"
#include "game/common/Menu.h"

#include <string>

namespace engine {
class Transform;
}

namespace endingcounter {

/// `value` in its shortest decimal form: 1.5 reads "1.5", 2 reads "2", 0.1f reads "0.1".
std::string ShortestDecimal(float value);
/// What a multiplier reads on screen and on the boxes: "x" and the value (x1.5, x2).
std::string MultiplierText(float value);

/// Stops `pulse` and starts a new one on `text`: up to 1.3 in 0.05 s (InSine), back to 1 in
/// 0.2 s (OutExpo). Nothing without a transform.
void Pulse(engine::Transform* text, engine::Sequence& pulse);

/// The counters' answer to a menu change: from Ending to GameWon the text grows to 1.5 in 0.5 s
/// (OutExpo) after 0.25 s; any other change puts it back at scale 1.
void OnMenuChange(engine::Transform* text, Menu current, Menu old);

/// Stops the text's tweens and the pulse.
void Stop(engine::Transform* text, engine::Sequence& pulse);

}  // namespace endingcounter
