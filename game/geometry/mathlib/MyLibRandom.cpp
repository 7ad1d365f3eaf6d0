#include "engine/core/Random.h"
#include "game/geometry/mathlib/MyLib.h"

using engine::Random;

bool MyLib::RandomBoolean(float Probability_True) {
    return Random::Range(0.0f, 1.0f) < Probability_True;
}

bool MyLib::RandomBoolean() {
    return Random::Range(0.0f, 1.0f) < 0.5f;
}

int MyLib::RandomIntWithout(int min, int max, int exclude) {
    if (exclude < min || exclude > max - 1) return Random::Range(min, max);
    // One value fewer to draw from; the values from exclude on shift up by one to skip it.
    int r = Random::Range(min, max - 1);
    if (r >= exclude) r += 1;
    return r;
}

std::string MyLib::RandomString(int minCharAmount, int maxCharAmount, const std::string& glyphs) {
    const int length = Random::Range(minCharAmount, maxCharAmount);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += glyphs[static_cast<size_t>(Random::Range(0, static_cast<int>(glyphs.size())))];
    return text;
}
