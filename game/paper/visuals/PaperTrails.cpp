/*
 * Works out the trails of the whole strip again whenever a section is added or removed, so neither
 * event's arguments are needed to find the new tail. Awake subscribes Refresh to both events and
 * OnDestroy takes it off again.
 */
#include "game/paper/visuals/PaperTrails.h"

#include "engine/assets/Visitor.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(PaperTrails)

void PaperTrails::Refresh(PaperSection* /*paperSection*/, int /*index*/) {
    Paper* p = paper.get();
    if (!p) return;
    const MenuManager* menus = MenuManager::instance.get();
    const bool ending = menus && menus->currentMenu() == Menu::Ending;
    const size_t count = p->paperSections.size();
    for (size_t i = 0; i < count; ++i) {
        PaperSection* s = p->paperSections[i].get();
        if (!s) continue;
        // With three sections only i = 2 can pass; without a menu manager, ending is false and the
        // tail keeps its trails.
        if (i + 1 == count && !ending)
            s->EnableTrails();
        else
            s->DisableTrails();
    }
}

void PaperTrails::Awake() {
    paper = GetComponent<Paper>();
    if (Paper* p = paper.get()) {
        p->onPaperSectionAdded.Add(this, &PaperTrails::Refresh);
        p->onPaperSectionRemoved.Add(this, &PaperTrails::Refresh);
    }
}

void PaperTrails::OnDestroy() {
    if (Paper* p = paper.get()) {
        p->onPaperSectionAdded.RemoveAll(this);
        p->onPaperSectionRemoved.RemoveAll(this);
    }
}

void PaperTrails::Reflect(engine::Visitor& v) {
    v.Field("paper", paper);
}
