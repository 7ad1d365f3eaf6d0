#pragma once

#include "game/paths/SectionObject.h"

#include <string_view>
#include <vector>

namespace engine {
class Visitor;
}

/// Visits a section template field as data writes it: a prefab file ({"asset":
/// "sections/straight.json"}). A template object set by code is kept unless the data names a file.
void SectionObjectField(engine::Visitor& v, std::string_view name, SectionObject& value);
/// The same for a list of section templates.
void SectionObjectField(engine::Visitor& v, std::string_view name, std::vector<SectionObject>& values);
