// Cutting and rolling the strip.
//
// A cut splits one section and leaves two chains: the front piece (with the head) and the back
// piece. The kept piece is re-listed by walking from the head; the other one keeps its joints
// and falls as one loose chain until its delayed destruction, drawn by a copy of the drawer.
// With `keepBack`, the back piece's first section first swaps with the head, so the head object
// carries on at the front of the back piece and the discarded piece is the old front.

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paper/visuals/PaperDrawer.h"

#include <vector>

bool Paper::Cut(float cutLenght, bool keepBack, float delayToDestroy) {
    int index = 0;
    const int count = static_cast<int>(paperSections.size());
    while (index < count) {
        PaperSection* s = paperSections[index].get();
        if (!s || cutLenght < s->lenght()) break;
        cutLenght -= s->lenght();
        ++index;
    }
    if (index >= count) return false;
    return Cut(index, cutLenght, keepBack, delayToDestroy);
}

bool Paper::Cut(int index, float cutLenght, bool keepBack, float delayToDestroy) {
    if (index < 0 || index >= static_cast<int>(paperSections.size())) return false;
    return Cut(paperSections[index].get(), cutLenght, keepBack, delayToDestroy);
}

bool Paper::Cut(PaperSection* paperSection, float cutLenght, bool keepBack, float delayToDestroy) {
    if (!paperSection || paperSection->paper.get() != this) return false;
    // A cut before the head or behind the tail would leave a piece empty: refused untouched.
    if (cutLenght <= 0.0f && !paperSection->prevSection) return false;
    if (cutLenght >= paperSection->lenght() && !paperSection->nextSection) return false;

    PaperSection* front = nullptr;
    PaperSection* back = nullptr;
    if (!paperSection->Cut(cutLenght, front, back)) return false;

    PaperSection* discarded = back;
    PaperSection* discardedFrom = back;
    if (keepBack) {
        // `back` takes the head's place at the front of the old front piece, which is dropped.
        PaperSection* h = head.get();
        if (h) back->SwapWithHead(h);
        discardedFrom = front == h ? back : front;
    }

    if (PaperDrawer* drawer = paperDrawer.get()) {
        if (PaperDrawer* copy = engine::Instantiate(drawer, drawer->transform()->parent()))
            copy->firstSection = discarded;
    }

    paperSections.clear();
    for (PaperSection* s = head.get(); s; s = s->nextSection.get()) {
        paperSections.emplace_back(s);
        if (paperSections.size() > 100000) break;
    }

    std::vector<engine::GameObject*> dropped;
    for (PaperSection* s = discardedFrom; s && dropped.size() <= 100000;
         s = keepBack ? s->prevSection.get() : s->nextSection.get())
        dropped.push_back(s->gameObject());
    for (engine::GameObject* go : dropped)
        engine::Object::Destroy(go, delayToDestroy);

    paperSize.z = GetRealLenght();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Roll

void Paper::SetRoll(float _roll, float duration, engine::Ease ease, float deltaDelay, float delay) {
    roll_ = _roll;
    for (size_t i = 0; i < paperSections.size(); ++i) {
        if (PaperSection* s = paperSections[i].get())
            s->SetRoll(_roll, duration).SetEase(ease).SetDelay(delay + static_cast<float>(i) * deltaDelay);
    }
}

void Paper::FlipVertical(float duration, engine::Ease ease, float deltaDelay, float delay) {
    if (roll_ != -90.0f) SetRoll(-90.0f, duration, ease, deltaDelay, delay);
}

void Paper::FlipHorizontal(float duration, engine::Ease ease, float deltaDelay, float delay) {
    if (roll_ != 0.0f) SetRoll(0.0f, duration, ease, deltaDelay, delay);
}
