/*
 * Start draws one template index and instantiates that entry under this object's transform. An
 * empty list or an empty entry ends in a logged warning with nothing placed.
 */
#include "game/behaviours/RandomPlacer.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"

PC_REGISTER_COMPONENT(RandomPlacer)

void RandomPlacer::Reflect(engine::Visitor& v) {
    v.Field("gameObjects", gameObjects);
}

void RandomPlacer::Start() {
    if (gameObjects.empty()) {
        engine::Debug::LogOnce(engine::LogLevel::Warning, engine::Fmt("RandomPlacer.empty:{}", name()),
                               engine::Fmt("BEHAVIOURS: [{}] RandomPlacer: no templates to place", name()));
        return;
    }
    const int r = engine::Random::Range(0, static_cast<int>(gameObjects.size()));
    const engine::Asset<engine::Prefab>& chosen = gameObjects[static_cast<size_t>(r)];
    // An empty entry still takes its share of the draw and is not redrawn: with one among four,
    // about a quarter of the starts place nothing.
    if (!chosen) {
        engine::Debug::LogOnce(engine::LogLevel::Warning, engine::Fmt("RandomPlacer.none:{}", name()),
                               engine::Fmt("BEHAVIOURS: [{}] RandomPlacer: template {} is none", name(), r));
        return;
    }
    engine::Instantiate(chosen, transform());
}
