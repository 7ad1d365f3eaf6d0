// Upkeep of a strip laid out as data (a scene or a tool building one): the list is the truth,
// everything else (children of the holder, links, sizes, length, placement, joints) is rebuilt
// from it. The game never runs this while playing; tools and tests call it.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <algorithm>
#include <vector>

// Rebuilds a strip from its list of sections in passes that depend on one another. EditorUpdate
// drops dead entries, clears unlisted children out of the holder, then links and sizes the
// sections so that the missing or surplus length can be settled at the tail. Only then does it
// place the sections, since each one is laid against the one before it, and it wires the joints
// last. ButtonRecreate runs the same passes after a Clear.
void Paper::EditorUpdate() {
    paperSections.erase(std::remove_if(paperSections.begin(), paperSections.end(),
                                       [](const engine::Ref<PaperSection>& s) { return !s.IsAlive(); }),
                        paperSections.end());
    if (!paperSections.empty()) head = paperSections.front();

    if (engine::Transform* holder = sectionsHolder.get()) {
        // Strays are gathered before any is destroyed, so the holder's child list does not change
        // while it is being walked.
        std::vector<engine::GameObject*> strays;
        for (engine::Transform* child : holder->children()) {
            const bool listed = std::any_of(paperSections.begin(), paperSections.end(), [&](const auto& s) {
                return s.get()->gameObject() == child->gameObject();
            });
            if (!listed) strays.push_back(child->gameObject());
        }
        for (engine::GameObject* go : strays)
            engine::Object::DestroyImmediate(go);
    }

    const int count = static_cast<int>(paperSections.size());
    for (int i = 0; i < count; ++i) {
        PaperSection* s = paperSections[i].get();
        s->paper = this;
        s->SetPrev(i > 0 ? paperSections[i - 1].get() : nullptr);
        s->SetNext(i + 1 < count ? paperSections[i + 1].get() : nullptr);
    }
    for (const engine::Ref<PaperSection>& s : paperSections)
        s->SetSize({paperSize.x, paperSize.y, resolution}, false);

    // AddLenght also adds the difference to paperSize.z, which already holds the wanted length, so
    // the size is put back afterwards. With z = 1 and three sections of 0.3, the missing 0.1
    // becomes a short tail section while z goes to 1.1 and back to 1.
    const engine::Vector3 savedSize = paperSize;
    AddLenght(paperSize.z - GetRealLenght(), true);
    paperSize = savedSize;

    engine::Transform* t = transform();
    PaperSection* prev = nullptr;
    for (const engine::Ref<PaperSection>& ref : paperSections) {
        PaperSection* s = ref.get();
        if (!s) continue;
        engine::Transform* st = s->transform();
        st->rotation(t->rotation());
        if (!prev) {
            // The strip's own position marks the front face of the first section, so its centre
            // lies half a length behind.
            st->position(t->position() - t->forward() * (s->lenght() / 2.0f));
        } else {
            const engine::Vector3 prevBack =
                prev->transform()->TransformPoint({0.0f, 0.0f, -prev->lenght() / 2.0f});
            st->position(prevBack - st->forward() * (s->lenght() / 2.0f));
        }
        prev = s;
    }
    for (const engine::Ref<PaperSection>& ref : paperSections) {
        if (PaperSection* s = ref.get()) {
            s->RefreshJointAnchors(false, false);
            s->RefreshJointConnections(false, false);
        }
    }
    for (const engine::Ref<PaperSection>& ref : paperSections) {
        PaperSection* s = ref.get();
        if (!s || s == head.get()) continue;
        // The field is set along with the body because PaperSection::Start copies the field to the
        // body. The head keeps its own count.
        s->solverIterations = solverIterations;
        if (engine::Rigidbody* body = s->rb.get()) body->solverIterations(solverIterations);
    }
}

void Paper::ButtonRecreate() {
    Clear();
    EditorUpdate();
}

void Paper::ButtonRefreshAll() {
    EditorUpdate();
}
