#pragma once

#include "engine/assets/EnumNames.h"

/// Where an element's transition stands.
enum class AnimationState { SHOWING, SHOWN, HIDING, HIDDEN };
PC_ENUM_NAMES(AnimationState, "SHOWING", "SHOWN", "HIDING", "HIDDEN")

/// How an element goes to a pose: with the show timings, the hide timings, or at once.
enum class AnimationRequest { SHOW, HIDE, INSTANT };
PC_ENUM_NAMES(AnimationRequest, "SHOW", "HIDE", "INSTANT")

/// Which of its three poses an element is in or going to.
enum class MenuElementState { UNSET, START, IDLE, END };
PC_ENUM_NAMES(MenuElementState, "UNSET", "START", "IDLE", "END")

/// The property group an inspector of a setting is showing; nothing else depends on it.
enum class AnimationType { POSITION, ROTATION, SIZE, SCALE, ALPHA };
PC_ENUM_NAMES(AnimationType, "POSITION", "ROTATION", "SIZE", "SCALE", "ALPHA")
