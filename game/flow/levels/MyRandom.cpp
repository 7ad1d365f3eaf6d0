/*
 * Draws repeatable numbers by borrowing the engine's global generator: each Range call saves its
 * state, reseeds it, draws once and restores it through SeededScope.
 */
#include "game/flow/levels/MyRandom.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

using engine::Random;

PC_REGISTER_COMPONENT(MyRandom)

engine::Ref<MyRandom> MyRandom::instance;

namespace {

// Saves the global generator, reseeds it for one draw and puts it back when the draw is done.
class SeededScope {
public:
    explicit SeededScope(int drawSeed) : saved_(Random::state()) {
        int32_t levelSeed = 0;
        if (MyRandom* owner = MyRandom::instance.get()) {
            levelSeed = owner->seed;
        } else {
            engine::Debug::LogOnce(engine::LogLevel::Error, "MyRandom.instance",
                                   "MyRandom: no MyRandom in the scene; seeded draws use a level seed of 0");
        }
        // Wrap on overflow rather than leave it undefined.
        const uint32_t combined = static_cast<uint32_t>(drawSeed) + static_cast<uint32_t>(levelSeed);
        // Only the sum matters: draw seed 3 with level seed 10 starts the same sequence as 4 with
        // 9.
        Random::InitState(static_cast<int32_t>(combined));
    }
    // Runs after the return value is computed, so the draw still uses the seeded state.
    ~SeededScope() { Random::state(saved_); }
    SeededScope(const SeededScope&) = delete;
    SeededScope& operator=(const SeededScope&) = delete;

private:
    Random::State saved_;
};

}  // namespace

void MyRandom::Awake() {
    instance = this;
}

void MyRandom::Reflect(engine::Visitor& v) {
    v.Field("seed", seed);
}

int MyRandom::Range(int min, int max, int _seed) {
    // Must stay a named local; an unnamed temporary would restore the generator before the draw.
    SeededScope scope(_seed);
    return Random::Range(min, max);
}

float MyRandom::Range(float min, float max, int _seed) {
    SeededScope scope(_seed);
    return Random::Range(min, max);
}
