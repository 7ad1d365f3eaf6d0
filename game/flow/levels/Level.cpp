/*
 * Serialises a level and answers how many sections lie between its start and end.
 */
#include "game/flow/levels/Level.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "game/paths/SectionObjectField.h"

PC_REGISTER_RECORD(Level)

int Level::count() const {
    // The count doubles as the end section's number: with 5, the sections between are 0 to 4, the
    // start is -1 and the end is 5.
    return levelType == LevelType::PROCEDURAL ? proceduralSectionsCount : static_cast<int>(sections.size());
}

void Level::Reflect(engine::Visitor& v) {
    v.Field("levelType", levelType);
    v.Field("seed", seed);
    SectionObjectField(v, "startSection", startSection);
    SectionObjectField(v, "endSection", endSection);
    v.Field("proceduralSectionsCount", proceduralSectionsCount,
            engine::FieldRange::Between(0, kMaxProceduralSections));
    SectionObjectField(v, "sections", sections);
    v.Field("cameraProfile", cameraProfile);
}

std::string Level::FilePath(const std::string& name) {
    return "levels/" + name + ".json";
}
