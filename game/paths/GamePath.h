#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/paths/AdvancedPath.h"
#include "game/paths/SectionObject.h"

/// The level's main path, built by the level manager: it streams the level's sections in the
/// order the level manager hands them out, unless a forced section takes their place (the ending
/// tower forces its box section; the level reset clears it).
class GamePath : public AdvancedPath {
    PC_COMPONENT(GamePath)
public:
    /// The level's main path (the last one to wake); none before one wakes and once it is destroyed.
    static inline engine::Ref<GamePath> main;

    /// When set, appended at the front again and again instead of the level's next section.
    const SectionObject& nextSectionForced() const { return nextSectionForced_; }
    void nextSectionForced(const SectionObject& value) { nextSectionForced_ = value; }
    /// When set, put back at the back instead of the level's previous section.
    const SectionObject& prevSectionForced() const { return prevSectionForced_; }
    void prevSectionForced(const SectionObject& value) { prevSectionForced_ = value; }

    /// nextSectionForced when set, else the level manager's next section (none without one).
    SectionObject GetNextSection() override;
    /// prevSectionForced when set, else the level manager's previous section (none without one).
    SectionObject GetPrevSection() override;

    /// Becomes `main`, replacing the one before.
    void Awake() override;
    /// Stops being `main` (a newer path is left alone).
    void OnDestroy() override;

private:
    SectionObject nextSectionForced_;
    SectionObject prevSectionForced_;
};
