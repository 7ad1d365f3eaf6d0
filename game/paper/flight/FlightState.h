#pragma once

#include "engine/assets/EnumNames.h"

/// What the head is doing in flight: falling nose-first, climbing while held, tilting by the slide
/// (easier controls), tumbling (left only by code) or steering to a big-cut target.
enum class FlightState { FALLING = 0, CLIMBING = 1, TILTING = 2, TUMBLING = 3, BIGCUTTING = 4 };

PC_ENUM_NAMES(FlightState, "FALLING", "CLIMBING", "TILTING", "TUMBLING", "BIGCUTTING")
