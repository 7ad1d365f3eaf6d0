/*
 * Switches a group of particle systems on and off together and, while it is on, moves this object
 * along with one end of the strip. Play and Stop both pass through SetSystemsPlaying and then
 * record the result in isPlaying, which GameUpdate tests before it moves anything.
 */
#include "game/paper/visuals/PaperParticles.h"

#include "engine/assets/Visitor.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(PaperParticles)

namespace {
/// Plays or stops `component` when it is one of the engine's particle systems.
void PlayEngineSystem(engine::Component* component, bool play) {
    auto* system = dynamic_cast<engine::ParticleSystem*>(component);
    if (!system) return;
    if (play)
        system->Play();
    else
        system->Stop();
}
}  // namespace

void PaperParticles::SetSystemsPlaying(bool play) {
    for (const engine::Ref<engine::Component>& system : particles) {
        engine::Component* c = system.get();
        // Empty references are skipped here, so playSystem is never handed a null component.
        if (!c) continue;
        if (playSystem)
            playSystem(c, play);
        else
            PlayEngineSystem(c, play);
    }
}

void PaperParticles::Play(bool force) {
    if (isPlaying && !force) return;
    SetSystemsPlaying(true);
    isPlaying = true;
}

void PaperParticles::Stop(bool force) {
    if (!isPlaying && !force) return;
    SetSystemsPlaying(false);
    isPlaying = false;
}

void PaperParticles::GameUpdate() {
    if (!isPlaying) return;
    const Paper* p = paper.get();
    if (!p || p->paperSections.empty()) return;
    const PaperSection* s = (useAtBack ? p->paperSections.back() : p->paperSections.front()).get();
    if (!s) return;
    const engine::Transform* t = s->transform();
    const float half = s->lenght() / 2.0f;
    // The section's position is its middle, so the end lies half a length along the forward axis:
    // a section 2 long at z = 10 and facing +z gives 11 at the front and 9 at the back.
    const engine::Vector3 end = t->position() + t->forward() * (useAtBack ? -half : half);
    const engine::Transform* roll = s->rollHolder.get();
    transform()->SetPositionAndRotation(end, roll ? roll->rotation() : t->rotation());
}

void PaperParticles::Start() {
    // Forced because isPlaying is false by default, and an unforced Stop would then return before
    // reaching the systems.
    Stop(true);
}

void PaperParticles::Reflect(engine::Visitor& v) {
    v.Field("paper", paper);
    v.Field("useAtBack", useAtBack);
    v.Field("particles", particles);
    v.Field("isPlaying", isPlaying);
}

// The call that drives the engine's particle systems (plugged in again on the next wake).
PC_PROCESS_STATE_RESET(Game, "paper particles hooks", [] { PaperParticles::playSystem = nullptr; });
