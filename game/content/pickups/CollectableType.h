#pragma once

#include "engine/assets/EnumNames.h"

/// What a pickup gives the strip: whole sections or a length.
enum class CollectableType { SECTION = 0, LENGHT = 1 };
PC_ENUM_NAMES(CollectableType, "SECTION", "LENGHT")
