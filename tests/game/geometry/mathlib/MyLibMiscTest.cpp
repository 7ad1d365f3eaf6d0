/*
 * Checks the small MyLib helpers: index wrapping, number formatting, list maximum, tolerance
 * comparisons, layer masks and a component query over the scene. Most tests walk a table or a few
 * literal inputs and need no setup. Those that create GameObjects keep an Engine alive on the
 * stack for the whole test, and the last one runs the scene query with no Engine at all.
 */
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::Engine;
using engine::GameObject;

namespace {

TEST(MyLibMisc, LoopIndexWrapsBothWays) {
    struct Case {
        int index, size, expected;
    };
    // In C++ the remainder takes the sign of the dividend, so -11 % 5 is -1 and a bare % would not
    // do; the wrapped result is 4. Multiples of the size, such as -5, must give 0 and not the size
    // itself.
    const Case cases[] = {
        {-1, 5, 4}, {-5, 5, 0},  {7, 5, 2}, {0, 5, 0},  {5, 5, 0},  {4, 5, 4},
        {-6, 5, 4}, {-11, 5, 4}, {3, 1, 0}, {-3, 1, 0}, {12, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyLib::LoopIndex(c.index, c.size), c.expected)
            << "LoopIndex(" << c.index << ", " << c.size << ")";
}

TEST(MyLibMisc, LoopIndexOfAnEmptyListIsZeroAndLogged) {
    engine::LogCapture log;
    // An integer remainder by zero is undefined, so a size of 0 needs an answer of its own.
    EXPECT_EQ(MyLib::LoopIndex(3, 0), 0);
    EXPECT_EQ(MyLib::LoopIndex(-2, 0), 0);
    EXPECT_TRUE(log.Contains("LoopIndex"));
}

TEST(MyLibMisc, NormalizeNumberFormatsScores) {
    struct Case {
        float number;
        int decimals;
        const char* mark;
        const char* separator;
        const char* expected;
    };
    // The ties are real ones, since 0.125 and 0.375 are exact in binary: 12.5 goes down to 12 and
    // 37.5 up to 38. 1234567.25 is exact in a float too, so its digits do not depend on the
    // input's rounding.
    const Case cases[] = {
        {1234567, 0, ",", ".", "1.234.567"},
        {1234.5f, 1, ",", " ", "1 234,5"},
        {12.05f, 2, ",", " ", "12,05"},
        {999.96f, 1, ",", " ", "1 000,0"},  // the rounding carries into the whole part
        {0, 0, ",", " ", "0"},
        {0.5f, 0, ",", " ", "0"},  // no decimals: the whole part, floored
        {999.9f, 0, ",", " ", "999"},
        {100, 3, ",", " ", "100,000"},
        {123456, 0, ",", " ", "123 456"},
        {1000, 0, ",", " ", "1 000"},
        {12.5f, -2, ",", " ", "12"},    // negative decimals count as none
        {0.125f, 2, ",", " ", "0,12"},  // an exact half rounds to even
        {0.375f, 2, ",", " ", "0,38"},
        {3.04f, 2, ",", " ", "3,04"},  // padded to the number of decimals
        {1234567.25f, 2, ".", "'", "1'234'567.25"},
        {98765, 1, "<dot>", "--", "98--765<dot>0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyLib::NormalizeNumber(c.number, c.decimals, c.mark, c.separator), c.expected)
            << c.number << " with " << c.decimals << " decimals";
    }
}

TEST(MyLibMisc, NormalizeNumberWithoutDecimalsNeverWritesTheMark) {
    for (float number : {0.0f, 0.99f, 7.5f, 1000.25f, 123456.875f}) {
        // Neither the digits nor the space separator can produce an X, so finding one means the
        // mark was written.
        const std::string text = MyLib::NormalizeNumber(number, 0, "X", " ");
        EXPECT_EQ(text.find('X'), std::string::npos) << text;
    }
}

TEST(MyLibMisc, MaxOfListStartsFromTheFirstElement) {
    EXPECT_EQ(MyLib::MaxOfList(std::vector<int>{3, 9, -2, 9, 1}), 9);
    // With all elements negative, a search starting from 0 would answer 0 instead of -3.
    EXPECT_EQ(MyLib::MaxOfList(std::vector<int>{-5, -3, -8}), -3);
    EXPECT_EQ(MyLib::MaxOfList(std::vector<int>{4}), 4);
    EXPECT_EQ(MyLib::MaxOfList(std::vector<float>{-1.5f, -0.5f, -2}), -0.5f);
    EXPECT_EQ(MyLib::MaxOfList(std::vector<float>{0.25f, 7.5f, 7.25f}), 7.5f);
}

TEST(MyLibMisc, SmallNumberHelpers) {
    for (int even : {0, -2, 10, 1000000})
        EXPECT_TRUE(MyLib::IsPair(even)) << even;
    // -3 % 2 is -1 in C++, so a test that looks for a remainder of exactly 1 would miss the
    // negative odd numbers.
    for (int odd : {1, -3, 7, -1})
        EXPECT_FALSE(MyLib::IsPair(odd)) << odd;

    // 1, 1.5 and 0.5 are exact in binary, so the difference equals the tolerance exactly and the
    // bound itself is tested.
    EXPECT_TRUE(MyLib::IsApproximativelyEqual(1, 1.5f, 0.5f));  // inclusive
    EXPECT_FALSE(MyLib::IsApproximativelyEqual(1, 1.5f, 0.25f));
    EXPECT_TRUE(MyLib::IsApproximativelyEqual(-2, -2, 0));
    EXPECT_TRUE(MyLib::IsApproximativelyEqual(2, -2, 4));
    EXPECT_FALSE(MyLib::IsApproximativelyEqual(2, -2, 3.99f));

    EXPECT_FALSE(MyLib::IntToBool(0));
    EXPECT_TRUE(MyLib::IntToBool(1));
    // Any non-zero value counts as true, negative ones included.
    EXPECT_TRUE(MyLib::IntToBool(-7));
    EXPECT_TRUE(MyLib::IntToBool(42));
    EXPECT_EQ(MyLib::BoolToInt(true), 1);
    EXPECT_EQ(MyLib::BoolToInt(false), 0);

    int a = 3, b = -8;
    MyLib::Swap(a, b);
    EXPECT_EQ(a, -8);
    EXPECT_EQ(b, 3);
}

TEST(MyLibMisc, IsSameColorComparesEveryChannelInclusively) {
    const Color base{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        Color other;
        float tolerance;
        bool same;
    };
    // Quarters are exact in binary, so the edge rows differ by precisely the tolerance. Each
    // failing row moves a single channel, so leaving that channel out of the comparison would
    // show.
    const Case cases[] = {
        {{0.75f, 0.25f, 0.5f, 1}, 0.25f, true},    // at both edges
        {{0.76f, 0.5f, 0.5f, 1}, 0.25f, false},    // red just out
        {{0.5f, 0.24f, 0.5f, 1}, 0.25f, false},    // green just out
        {{0.5f, 0.5f, 0.8f, 1}, 0.25f, false},     // blue out
        {{0.5f, 0.5f, 0.5f, 0.7f}, 0.25f, false},  // alpha counts too
        {{0.5f, 0.5f, 0.5f, 1}, 0, true},         {{0.5f, 0.5f, 0.5f, 0.75f}, 0.25f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyLib::IsSameColor(base, c.other, c.tolerance), c.same) << c.other;
}

TEST(MyLibMisc, IsInLayerMaskTestsTheObjectsLayerBit) {
    Engine engine;
    GameObject* go = GameObject::Create("layered");
    go->layer(3);
    // The layer is a bit position, not a mask: layer 3 is tested against the value 8.
    EXPECT_TRUE(MyLib::IsInLayerMask(go, 1 << 3));
    EXPECT_FALSE(MyLib::IsInLayerMask(go, (1 << 2) | (1 << 4)));
    // -1 has all bits set and so contains every layer.
    EXPECT_TRUE(MyLib::IsInLayerMask(go, -1));
    EXPECT_FALSE(MyLib::IsInLayerMask(go, 0));
    go->layer(0);
    // Layer 0 owns the lowest bit, so its mask is 1, while a mask of 0 contains no layer.
    EXPECT_TRUE(MyLib::IsInLayerMask(go, 1));
}

// Marks objects for the scene query.
class Marker : public engine::GameBehaviour {};
// A second type, so that the query has components it must pass over.
class Other : public engine::GameBehaviour {};

TEST(MyLibMisc, GetComponentsInSceneFindsOnePerActiveObjectInHierarchyOrder) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    GameObject* d = GameObject::Create("D");
    GameObject* e = GameObject::Create("E");
    GameObject* f = GameObject::Create("F");
    // The scene becomes A > B > C, then D alone, then E > F.
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    f->transform()->SetParent(e->transform());

    Marker* onA = a->AddComponent<Marker>();
    b->AddComponent<Other>();
    Marker* onC = c->AddComponent<Marker>();
    c->AddComponent<Marker>();  // a second one on the same object is not listed
    d->AddComponent<Marker>();
    d->SetActive(false);  // inactive objects are not found
    Marker* onF = f->AddComponent<Marker>();

    // C is found although its parent B has no Marker: the walk goes on below objects without a
    // match.
    EXPECT_EQ(MyLib::GetComponentsInScene<Marker>(), (std::vector<Marker*>{onA, onC, onF}));
    // F itself is still active; its inactive parent is enough to hide it.
    e->SetActive(false);  // nor are the children of inactive objects
    EXPECT_EQ(MyLib::GetComponentsInScene<Marker>(), (std::vector<Marker*>{onA, onC}));
    EXPECT_EQ(MyLib::GetComponentsInScene<Other>().size(), 1u);
}

TEST(MyLibMisc, GetComponentsInSceneWithoutAnEngineIsEmpty) {
    EXPECT_TRUE(MyLib::GetComponentsInScene<Marker>().empty());
}

}  // namespace
