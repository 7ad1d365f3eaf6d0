#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/common/SceneHook.h"
#include "game/paths/AdvancedPath.h"
#include "game/paths/SectionObject.h"

/// The scenery path beside the level, owned by the background manager: it streams the current
/// theme's scenery sections in a cycle, as the manager hands them out.
class BackgroundPath : public AdvancedPath {
    PC_COMPONENT(BackgroundPath)
public:
    /// The background manager's next scenery section; it plugs itself in when it wakes. While
    /// nothing is plugged in the scenery path streams nothing.
    static inline SceneHook<SectionObject()> nextSectionHook;
    /// The background manager's previous scenery section (same rules as nextSectionHook).
    static inline SceneHook<SectionObject()> prevSectionHook;

    /// The background manager's next section, or none without a manager.
    SectionObject GetNextSection() override;
    /// The background manager's previous section, or none without a manager.
    SectionObject GetPrevSection() override;
};
