#pragma once

#include "engine/assets/EnumNames.h"

/// What a gate does to the strip's number of sections.
enum class GateType { ADDITION = 0, SUBSTRACTION = 1, MULTIPLICATION = 2, DIVISION = 3 };
PC_ENUM_NAMES(GateType, "ADDITION", "SUBSTRACTION", "MULTIPLICATION", "DIVISION")
