#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>

using namespace engine;

// Counts heap allocations while `gCounting` is on (the whole test binary uses this operator new).
namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST_F(TweenTest, CapacityIsReservedUpFrontAndGrowsPastIt) {
    // Each engine has its own pool; reserving makes at least the room asked for.
    Tweens::SetTweensCapacity(500, 125);
    TweenManager* m = TweenManager::instance();
    ASSERT_NE(m, nullptr);
    const int tweeners = m->tweenersCapacity();
    const int sequences = m->sequencesCapacity();
    EXPECT_GE(tweeners, 500);
    EXPECT_GE(sequences, 125);
    std::vector<float> values(static_cast<size_t>(tweeners) + 1, 0.0f);
    for (int i = 0; i < tweeners; ++i)
        FloatTo(values[i], 1.0f, 1.0f);
    for (int i = 0; i < sequences; ++i)
        Tweens::Sequence().AppendInterval(1.0f);
    EXPECT_EQ(m->tweenersCapacity(), tweeners);
    EXPECT_EQ(m->sequencesCapacity(), sequences);
    FloatTo(values[tweeners], 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(m->tweenersCapacity(), tweeners + 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), tweeners + sequences + 1);
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(values[tweeners], 0.5f);
    Tick(1, 0.5f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // Finished tweens' slots are reused: the pool does not grow on a second round.
    for (int i = 0; i < tweeners; ++i)
        FloatTo(values[i], 2.0f, 1.0f);
    EXPECT_EQ(m->tweenersCapacity(), tweeners + 1);
}

// One round of what a running game does: tweens with small callbacks, timers, a kill.
void Round(std::vector<float>& values, int& completions) {
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f).OnComplete([&completions] {
            ++completions;
        });
    for (int i = 0; i < 10; ++i)
        Tweens::Sequence().AppendInterval(0.25f).AppendCallback([&completions] { ++completions; });
    Tween killed =
        Tweens::To([&values] { return values[0]; }, [&values](float x) { values[0] = x; }, 5.0f, 1.0f);
    killed.Kill();
}

class AllocationTest : public TweenTest {
public:
    void Frames() {
        for (int i = 0; i < 4; ++i)
            Tick(1, 0.25f);
    }
};

TEST_F(AllocationTest, ARunningGameMakesNoAllocationPerTweenOnceThePoolIsLargeEnough) {
    std::vector<float> values(100, 0.0f);
    int completions = 0;
    Frames();  // the engine's own first-frame work

    Tweens::SetTweensCapacity(200, 20);  // as the game does at start
    Round(values, completions);
    Frames();
    ASSERT_EQ(completions, 110);

    // The counter sees what a tween may allocate: a callback too big for std::function's
    // inline storage.
    std::array<char, 64> big{};
    gAllocations = 0;
    gCounting = true;
    Tweens::Sequence().AppendCallback([big, &completions] { completions += big[0]; });
    gCounting = false;
    EXPECT_GT(gAllocations, 0);
    Frames();

    // Rounds of tweens with small callbacks reuse the slots and allocate nothing.
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 3; ++i) {
        Round(values, completions);
        Frames();
    }
    gCounting = false;
    EXPECT_EQ(completions, 440);
    EXPECT_EQ(gAllocations, 0);
}

}  // namespace
