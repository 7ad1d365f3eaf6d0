#pragma once

#include "engine/assets/Asset.h"
#include "game/camera/CameraProfile.h"
#include "game/flow/levels/LevelType.h"
#include "game/paths/SectionObject.h"

#include <string>
#include <vector>

namespace engine {
class Visitor;
}

/// One level description (a levels/*.json record): the start and end sections and the sections
/// between them, in order or as a pool to pick from.
class Level {
public:
    /// How `sections` is used.
    LevelType levelType = LevelType::GAME;
    /// Added into the seed of every procedural pick.
    int seed = 0;
    /// First section (number -1); carries the launcher and a fresh strip.
    SectionObject startSection;
    /// Last section (number count); carries the ending.
    SectionObject endSection;
    /// Most sections a PROCEDURAL level may ask for.
    static constexpr int kMaxProceduralSections = 100000;
    /// Number of sections of a PROCEDURAL level.
    int proceduralSectionsCount = 5;
    /// GAME: the sections in order; PROCEDURAL: the pool.
    std::vector<SectionObject> sections;
    /// Carried with the level; not read by the level logic.
    engine::Asset<CameraProfile> cameraProfile;

    /// Number of sections between the start and the end section: the list's length for GAME,
    /// proceduralSectionsCount for PROCEDURAL.
    int count() const;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

    /// Path under the assets folder of the level file of a plain level name ("levels/<name>.json").
    static std::string FilePath(const std::string& name);
};
