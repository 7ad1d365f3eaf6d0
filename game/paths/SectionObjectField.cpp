/*
 * Passes section templates through a visitor as plain prefab assets. Both overloads hand over a
 * copy and write back just what the visitor changed, so a template made from a scene object, whose
 * prefab is none, survives data that names no file.
 */
#include "game/paths/SectionObjectField.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Visitor.h"

void SectionObjectField(engine::Visitor& v, std::string_view name, SectionObject& value) {
    engine::Asset<engine::Prefab> prefab = value.prefab();
    v.Field(name, prefab);
    if (!(prefab == value.prefab())) value = SectionObject(prefab);
}

void SectionObjectField(engine::Visitor& v, std::string_view name, std::vector<SectionObject>& values) {
    std::vector<engine::Asset<engine::Prefab>> prefabs;
    prefabs.reserve(values.size());
    for (const SectionObject& s : values)
        prefabs.push_back(s.prefab());
    v.Field(name, prefabs);
    if (prefabs.size() != values.size()) values.resize(prefabs.size());
    for (size_t i = 0; i < prefabs.size(); ++i)
        if (!(prefabs[i] == values[i].prefab())) values[i] = SectionObject(prefabs[i]);
}
