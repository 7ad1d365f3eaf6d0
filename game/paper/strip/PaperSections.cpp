// The section list of the strip. The head object never leaves the front: an insertion in front
// of it and a removal of index 0 both go through PaperSection::SwapWithHead, so the object with
// the flight controller and the blade keeps steering while another object takes or leaves the
// place behind it.

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/joints/Planer.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paper/visuals/PaperDrawer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
// New sections are parented here: under the holder object, or under the paper itself when none is
// set. Insertion compares against this same result before it touches the sibling order.
engine::Transform* HolderOf(const Paper& paper) {
    engine::Transform* holder = paper.sectionsHolder.get();
    return holder ? holder : paper.transform();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

PaperSection* Paper::AdoptSection(engine::GameObject* go, const std::string& templateName) {
    // A failed instantiation is passed on as null, and the insertion by index then does nothing.
    if (!go) return nullptr;
    go->name(templateName);
    PaperSection* section = go->GetComponent<PaperSection>();
    if (!section) {
        engine::Debug::LogError(
            engine::Fmt("PAPER: [{}] Paper: template {} has no PaperSection", name(), templateName));
        engine::Object::Destroy(go);
        return nullptr;
    }
    section->paper = this;
    section->SetSize(engine::Vector3::zero, true);
    // The section is inserted only later, so the first one made finds the list still empty and
    // becomes the head here. InsertPaperSection does not set the head itself.
    if (paperSections.empty()) {
        head = section;
        flightController = go->GetComponent<FlightController>();
        if (PaperDrawer* drawer = paperDrawer.get()) drawer->firstSection = section;
    }
    return section;
}

PaperSection* Paper::CreatePaperSection(engine::GameObject* original) {
    if (!original) {
        engine::Debug::LogError(engine::Fmt("PAPER: [{}] Paper: no section template to build from", name()));
        return nullptr;
    }
    return AdoptSection(engine::Instantiate(original, HolderOf(*this)), original->name());
}

PaperSection* Paper::CreatePaperSection(const engine::Asset<engine::Prefab>& original) {
    if (!original) {
        engine::Debug::LogError(
            engine::Fmt("PAPER: [{}] Paper: section template {} is missing", name(),
                        original.path().empty() ? std::string("(none)") : original.path()));
        return nullptr;
    }
    return AdoptSection(original->Instantiate(HolderOf(*this)), original->name());
}

// Must be asked before the insertion, while an empty list still tells the head's template from the
// plain one. After Clear the next section is built from headRef again.
PaperSection* Paper::CreatePaperSection() {
    return CreatePaperSection(paperSections.empty() ? headRef : paperSectionRef);
}

// ---------------------------------------------------------------------------------------------
// Insertion

void Paper::InsertPaperSection(int index, PaperSection* paperSection) {
    if (!paperSection) return;
    // With 3 sections, -2 becomes 0 and 9 becomes 3, which appends.
    index = std::clamp(index, 0, static_cast<int>(paperSections.size()));
    paperSection->paper = this;
    paperSections.insert(paperSections.begin() + index, engine::Ref<PaperSection>(paperSection));
    // A section under another parent keeps its sibling order, since the list index means nothing
    // among those children.
    if (paperSection->transform()->parent() == HolderOf(*this))
        paperSection->transform()->SetSiblingIndex(index);

    PaperSection* prev = index > 0 ? paperSections[index - 1].get() : nullptr;
    PaperSection* next =
        index + 1 < static_cast<int>(paperSections.size()) ? paperSections[index + 1].get() : nullptr;
    // The neighbours' links are set from this side and the section's own in Init. The swap below
    // reads them to work out the new order, so they must be in place first.
    if (prev) prev->SetNext(paperSection);
    if (next) next->SetPrev(paperSection);
    paperSection->Init(prev, next, solverIterations);

    // Met when inserting at 0. With N put before H in the strip H, A, the list reads N, H, A; the
    // swap gives H the front pose and links the chain H, N, A, and the two entries are then
    // exchanged to match. List and links must change together, since a removal finds the section
    // by index but its neighbours by link.
    if (next && next == head.get()) {
        paperSection->SwapWithHead(next);
        std::swap(paperSections[index], paperSections[index + 1]);
        if (next->transform()->parent() == HolderOf(*this)) next->transform()->SetSiblingIndex(index);
    }
    onPaperSectionAdded.Invoke(paperSection, index);
}

void Paper::InsertPaperSection(int index) {
    PaperSection* section = CreatePaperSection();
    if (!section) return;
    // The length must be known before the insertion, because Init stands the section end to end
    // with its neighbour. There is nothing to refresh against yet.
    section->SetSize({paperSize.x, paperSize.y, resolution}, false);
    InsertPaperSection(index, section);
}

void Paper::AddPaperSection(PaperSection* paperSection) {
    InsertPaperSection(static_cast<int>(paperSections.size()), paperSection);
}

void Paper::AddPaperSection() {
    InsertPaperSection(static_cast<int>(paperSections.size()));
}

// ---------------------------------------------------------------------------------------------
// Removal

void Paper::DestroySection(PaperSection* section, float delay) {
    if (!section) return;
    // During a physics step the object is handed to Destroy instead of being removed under the
    // running step. Otherwise it is gone on return, and callers must not use the pointer again.
    if (delay > 0.0f || engine::Time::inFixedTimeStep)
        engine::Object::Destroy(section->gameObject(), delay);
    else
        engine::Object::DestroyImmediate(section->gameObject());
}

// Turns a section into a loose body that lives on outside the strip. It must run before the
// section's links are cleared, because the following joint is reached through nextSection.
void Paper::ReleaseSection(PaperSection* section, bool wasHead) {
    if (engine::Rigidbody* body = section->rb.get()) body->constraints(engine::RigidbodyConstraints::None);
    if (Planer* p = section->planer.get()) p->enabled(false);
    if (engine::HingeJoint* j = section->joint.get()) j->breakForce(0.0f);
    // After a plain removal the next section already points at the previous one, so its newly
    // connected joint is spared.
    if (PaperSection* next = section->nextSection.get(); next && next->prevSection.get() == section) {
        if (engine::HingeJoint* j = next->joint.get()) j->breakForce(0.0f);
    }
    if (wasHead) {
        if (FlightController* fc = section->GetComponent<FlightController>()) fc->enabled(false);
    }
    section->paper = nullptr;
}

void Paper::RemovePaperSection(int index, bool destroySection) {
    if (index < 0 || index >= static_cast<int>(paperSections.size())) return;
    PaperSection* s = paperSections[index].get();
    // The object that will leave; on a head removal this is the second section, not the one at the
    // index. A null entry is just erased from the list.
    PaperSection* taken = s;
    bool takenIsHead = s && s == head.get();

    if (s && s == head.get() && paperSections.size() > 1) {
        // The head steps back into the second place and the section that was there, now in
        // front, leaves the strip.
        PaperSection* next = paperSections[1].get();
        if (next) {
            // In H, A, B, H takes A's pose and size and links to B, while A ends at the old head
            // pose without neighbours. Erasing entry 1 leaves H, B.
            next->SwapWithHead(s);
            taken = next;
            takenIsHead = false;
            if (PaperSection* h = head.get()) {
                h->SetPrev(nullptr);
                h->RefreshJointConnections(false, false);
            }
        }
        paperSections.erase(paperSections.begin() + 1);
    } else {
        paperSections.erase(paperSections.begin() + index);
        if (taken) {
            PaperSection* prev = taken->prevSection.get();
            PaperSection* next = taken->nextSection.get();
            // Removing A from H, A, B links H with B and ties B's joint to H's back end. The
            // checks leave alone a neighbour that a cut has already linked elsewhere.
            if (prev && prev->nextSection.get() == taken) prev->SetNext(next);
            if (next && next->prevSection.get() == taken) {
                next->SetPrev(prev);
                next->RefreshJointAnchors(false, false);
                next->RefreshJointConnections(false, false);
            }
        }
    }
    if (paperSections.empty()) {
        head = nullptr;
        flightController = nullptr;
    }

    // Fired once list and links are settled but before anything is destroyed or released, so
    // listeners still get a usable pointer.
    onPaperSectionRemoved.Invoke(s, index);

    if (taken) {
        if (destroySection) {
            DestroySection(taken);
        } else {
            ReleaseSection(taken, takenIsHead);
            taken->SetPrev(nullptr);
            taken->SetNext(nullptr);
        }
    }
    TryGameOver();
}

void Paper::RemovePaperSection(bool destroySection) {
    // On an empty strip this gives -1, which the range check turns away.
    RemovePaperSection(static_cast<int>(paperSections.size()) - 1, destroySection);
}

void Paper::Clear() {
    head = nullptr;
    // Goes from the tail so that erasing does not shift the entries still to come; the front one
    // goes last, alone, and needs no swap. Listeners and TryGameOver run for each removal.
    for (int i = static_cast<int>(paperSections.size()) - 1; i >= 0; --i)
        RemovePaperSection(i, true);
}
