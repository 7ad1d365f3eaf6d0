#pragma once

#include "engine/tween/Ease.h"

#include <string_view>

namespace engine {
class Visitor;
}

/// Visits an easing curve field by its member name ("OutQuart"), as data files write it.
void EaseField(engine::Visitor& v, std::string_view name, engine::Ease& ease);
