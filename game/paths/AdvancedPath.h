#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/common/Menu.h"
#include "game/paths/Path3D.h"
#include "game/paths/Section.h"
#include "game/paths/SectionObject.h"

namespace engine {
class Visitor;
}

class MenuManager;

/// A path that keeps only the stretch of sections around the paper strip's head alive. Each frame
/// it notes which section the head is in, appends sections ahead of the head until the chain
/// reaches `frontSectionsDistance` in front of it, puts sections back in behind it when the head
/// has gone back, and takes away sections that lie too far ahead or that the head has left far
/// behind. Where sections come from is up to GetNextSection/GetPrevSection. Every distance is
/// along world z, the direction of every level, measured on the sections' target poses.
class AdvancedPath : public Path3D {
    PC_COMPONENT(AdvancedPath)
public:
    /// Most sections one frame appends or puts back at one end; content that never reaches the
    /// wanted distance (a chain turning away from +z) is stopped there rather than growing without end.
    static constexpr int kMaxSectionsPerFrame = 64;

    /// How far ahead of the head the chain must reach (world units along z).
    float frontSectionsDistance = 50.0f;
    /// Remove sections that start more than frontSectionsDistance ahead of the head.
    bool allowFrontRemoving = true;
    /// How far behind the head sections are kept (world units along z).
    float backSectionsDistance = 20.0f;
    /// Put sections back in behind the head when the chain starts less than backSectionsDistance
    /// behind it.
    bool allowBackAdding = true;

    /// Index in `path` of the section the head is in (kept designating it as elements come and go
    /// before it).
    int currentSectionID() const { return currentSectionID_; }
    void currentSectionID(int value) { currentSectionID_ = value; }
    /// The section the head is in; none before the head was first seen in one.
    Section* currentSection() const { return currentSection_.get(); }
    void currentSection(Section* value) { currentSection_ = value; }
    /// The section reported as current at the last change; none before the first change.
    Section* previousSection() const { return previousSection_.get(); }
    void previousSection(Section* value) { previousSection_ = value; }
    /// Number, in the level's numbering, of the next section to append at the front: the last
    /// element has number sectionNumber - 1.
    int sectionNumber() const { return sectionNumber_; }
    void sectionNumber(int value) { sectionNumber_ = value; }
    /// Streaming on; switched off while the menu is GameOver or GameWon (`auto` in the design).
    bool auto_() const { return autoStreaming_; }
    void auto_(bool value) { autoStreaming_ = value; }

    /// Raised when the head enters another section: (current, previous); previous is none at the
    /// first change.
    engine::Event<Section*, Section*> onSectionChanged;

    /// The section template to append at the front; none stops the chain growing. None here.
    virtual SectionObject GetNextSection();
    /// The section template to put back before the first element; none stops it. None here.
    virtual SectionObject GetPrevSection();

    /// Whether the head is in the element at `index`: false while the level is lost or won,
    /// without a strip, or for an index outside the path. The first section also covers
    /// everything before it and the last everything after it.
    bool IsOnSection(int index) const;
    /// IsOnSection(IndexOf(section)).
    bool IsOnSection(const Section* section) const;

    /// The element at index 0, or none on an empty path.
    PathElementPtr GetFirstPathElement() const;
    /// The element at the last index, or none on an empty path.
    PathElementPtr GetLastPathElement() const;

    /// Streaming follows the menu: off on GameOver and GameWon, on for any other menu.
    void OnMenuChange(Menu current, Menu old);

    /// The world position of the strip's head, when there is a strip.
    static bool TryGetHeadPosition(engine::Vector3& position);

    void Start() override;
    /// Tracks the current section, then streams (when `auto_` and a strip exists).
    void Update() override;
    void OnDestroy() override;

    /// Serialised fields (the path's first).
    void Reflect(engine::Visitor& v);

private:
    void UpdateCurrentSection();
    void Stream();
    void ReportRunaway(const char* end);

    int currentSectionID_ = 0;
    engine::Ref<Section> currentSection_;
    engine::Ref<Section> previousSection_;
    int sectionNumber_ = 0;
    bool autoStreaming_ = true;
    engine::Ref<MenuManager> subscribedTo_;
};
