// Streaming along the head of the paper strip.
//
// Each frame: find the section the head is in (the first index whose stretch along z holds the
// head; the first section also covers everything before it, the last everything after it), raise
// the change, then, while streaming is on, append at the front, put back at the back, remove at
// the front and remove at the back, in that order. Every test uses the target poses of the
// chain, so a section still gliding into place already counts at its final place.
//
// Bookkeeping: the last element always has number sectionNumber - 1, and currentSectionID is
// moved by one whenever an element is put in or taken out before it, so both keep designating
// the same sections while the chain changes at its ends.
//
// A template that cannot be placed stops the growth at that end for the frame (its number is not
// consumed, so the numbering stays true), and one frame never adds more than kMaxSectionsPerFrame
// sections at one end: content whose chain never reaches the wanted distance along +z is reported
// once instead of stalling the game.

#include "game/paths/AdvancedPath.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/Section.h"

#include <limits>

PC_REGISTER_COMPONENT(AdvancedPath)

namespace {

bool IsLevelOver(Menu menu) {
    return menu == Menu::GameOver || menu == Menu::GameWon;
}

// One more, without running past the largest int (the "nothing more to hand out" mark).
int Incremented(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

int Decremented(int value) {
    return value == std::numeric_limits<int>::min() ? value : value - 1;
}

}  // namespace

SectionObject AdvancedPath::GetNextSection() {
    return {};
}

SectionObject AdvancedPath::GetPrevSection() {
    return {};
}

bool AdvancedPath::TryGetHeadPosition(engine::Vector3& position) {
    const Paper* paper = Paper::main.get();
    if (!paper) return false;
    // The head's simulated pose, not its shown one: between physics steps the shown pose is
    // interpolated behind the body, so it steps back and forth across a frame, and a chain end
    // lying right at the limit would be taken away and put back again (a start section put back
    // builds its launcher, and with it a new strip).
    if (const PaperSection* head = paper->head.get())
        if (const engine::Rigidbody* body = head->rb.get()) {
            position = body->position();
            return true;
        }
    position = paper->position();
    return true;
}

bool AdvancedPath::IsOnSection(int index) const {
    if (const MenuManager* menu = MenuManager::instance.get())
        if (IsLevelOver(menu->currentMenu())) return false;
    engine::Vector3 head;
    if (!TryGetHeadPosition(head)) return false;
    const int count = static_cast<int>(path.size());
    if (index < 0 || index >= count) return false;
    const PathElement& element = *path[static_cast<size_t>(index)];
    if (index != 0 && head.z < element.startPosition().z) return false;
    if (index != count - 1 && head.z > element.endPosition().z) return false;
    return true;
}

bool AdvancedPath::IsOnSection(const Section* section) const {
    return IsOnSection(IndexOf(section));
}

Path3D::PathElementPtr AdvancedPath::GetFirstPathElement() const {
    return first();
}

Path3D::PathElementPtr AdvancedPath::GetLastPathElement() const {
    return last();
}

void AdvancedPath::OnMenuChange(Menu current, Menu old) {
    auto_(!IsLevelOver(current));
}

void AdvancedPath::Start() {
    // The menu manager may sit later in the scene and not be awake yet; its event is there already.
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (!menu) return;
    menu->onMenuChange.Add(this, &AdvancedPath::OnMenuChange);
    subscribedTo_ = menu;
}

void AdvancedPath::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get()) menu->onMenuChange.Remove(this, &AdvancedPath::OnMenuChange);
    subscribedTo_.reset();
}

void AdvancedPath::Update() {
    UpdateCurrentSection();
    Stream();
}

void AdvancedPath::UpdateCurrentSection() {
    const int count = static_cast<int>(path.size());
    for (int i = 0; i < count; ++i) {
        if (!IsOnSection(i)) continue;
        currentSectionID_ = i;
        currentSection_ = path[static_cast<size_t>(i)]->section;
        break;
    }
    Section* current = currentSection_.get();
    Section* previous = previousSection_.get();
    if (current == previous) return;
    onSectionChanged.Invoke(current, previous);
    previousSection_ = current;
}

void AdvancedPath::Stream() {
    if (!autoStreaming_) return;
    engine::Vector3 head;
    if (!TryGetHeadPosition(head)) return;
    // The head is read afresh at every test: a callback of an insertion may move the strip.
    const auto headZ = [&head] {
        TryGetHeadPosition(head);
        return head.z;
    };

    // Front adding.
    for (int added = 0;; ++added) {
        if (!path.empty() && last()->endPosition().z >= headZ() + frontSectionsDistance) break;
        if (added == kMaxSectionsPerFrame) {
            ReportRunaway("front");
            break;
        }
        const SectionObject next = GetNextSection();
        if (!next) break;
        if (!Insert(next, static_cast<int>(path.size()), offsetAdding, scaleAdding, durationAdding,
                    easeAdding, {}, false))
            break;
        sectionNumber_ = Incremented(sectionNumber_);
    }

    // Back adding.
    if (allowBackAdding) {
        for (int added = 0; !path.empty() && first()->startPosition().z > headZ() - backSectionsDistance;
             ++added) {
            if (added == kMaxSectionsPerFrame) {
                ReportRunaway("back");
                break;
            }
            const SectionObject prev = GetPrevSection();
            if (!prev) break;
            if (!Insert(prev, 0, offsetAdding, scaleAdding, durationAdding, easeAdding, {}, true)) break;
            currentSectionID_ = Incremented(currentSectionID_);
        }
    }

    // Front removing.
    if (allowFrontRemoving) {
        while (!path.empty() && last()->startPosition().z > headZ() + frontSectionsDistance) {
            RemoveAt(static_cast<int>(path.size()) - 1, offsetRemoving, scaleRemoving, durationRemoving,
                     easeRemoving, {}, false);
            sectionNumber_ = Decremented(sectionNumber_);
        }
    }

    // Back removing.
    while (!path.empty() && headZ() - backSectionsDistance > first()->endPosition().z) {
        RemoveAt(0, offsetRemoving, scaleRemoving, durationRemoving, easeRemoving, {}, false);
        currentSectionID_ = Decremented(currentSectionID_);
    }
}

void AdvancedPath::ReportRunaway(const char* end) {
    engine::Debug::LogOnce(
        engine::LogLevel::Warning, engine::Fmt("AdvancedPath.runaway.{}:{}", end, name()),
        engine::Fmt("PATHS: [{}] AdvancedPath: {} sections at the {} in one frame and the chain still does "
                    "not reach the wanted distance along z; stopped for this frame",
                    name(), kMaxSectionsPerFrame, end));
}

void AdvancedPath::Reflect(engine::Visitor& v) {
    Path3D::Reflect(v);
    v.Field("frontSectionsDistance", frontSectionsDistance);
    v.Field("allowFrontRemoving", allowFrontRemoving);
    v.Field("backSectionsDistance", backSectionsDistance);
    v.Field("allowBackAdding", allowBackAdding);
}
