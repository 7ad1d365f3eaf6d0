/*
 * Disabling and destroying run the same loop, which leaves the list filled for another pass.
 */
#include "game/feedback/SequenceKiller.h"

PC_REGISTER_COMPONENT(SequenceKiller)

void SequenceKiller::OnDisable() {
    KillAll();
}

void SequenceKiller::OnDestroy() {
    KillAll();
}

void SequenceKiller::KillAll() {
    for (const engine::Sequence& sequence : sequences)
        sequence.Kill(false);
}
