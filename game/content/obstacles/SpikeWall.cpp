/*
 * Lists the spikes below this object and passes one break on to them with a common velocity, to
 * which each spike adds its own random part.
 */
#include "game/content/obstacles/SpikeWall.h"

#include "engine/assets/Visitor.h"
#include "game/content/obstacles/Spike.h"

PC_REGISTER_COMPONENT(SpikeWall)

void SpikeWall::Reflect(engine::Visitor& v) {
    v.Field("spikes", spikes);
    v.Field("broken", broken);
}

void SpikeWall::Start() {
    // The list is also a reflected field and may arrive filled, so it is emptied to avoid
    // duplicates.
    spikes.clear();
    for (Spike* spike : GetComponentsInChildren<Spike>(true))
        spikes.emplace_back(spike);
}

void SpikeWall::Break(const engine::Vector3& velocity, float randomness) {
    if (broken) return;
    broken = true;
    for (const engine::Ref<Spike>& spike : spikes)
        if (Spike* s = spike.get()) s->Break(velocity, randomness);
}
