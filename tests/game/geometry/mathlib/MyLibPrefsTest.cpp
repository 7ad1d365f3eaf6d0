/*
 * Checks how MyLib keeps a list of ints in PlayerPrefs: its length under the name plus "count",
 * and each element under the name plus its index. The tests read the raw keys as well as the list,
 * which pins the key layout itself; changing it would make lists that are already stored
 * unreadable. AddInScoreHistory works on the list stored under "ScoreHistory".
 */
#include "engine/prefs/PlayerPrefs.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <vector>

using engine::PlayerPrefs;

namespace {

/// Each test starts on an empty in-memory store (the process reset closes the store).
class MyLibPrefsTest : public ::testing::Test {};

TEST_F(MyLibPrefsTest, ListIsStoredAsACountAndOneKeyPerElement) {
    MyLib::PlayerPrefs_SetList("Levels", {5, -1, 7});
    EXPECT_EQ(PlayerPrefs::GetInt("Levelscount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels0"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels1"), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels2"), 7);
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("Levels"), (std::vector<int>{5, -1, 7}));
}

TEST_F(MyLibPrefsTest, IndicesAreWrittenWithoutPadding) {
    std::vector<int> list;
    // Twelve elements, to reach indices with two digits.
    for (int i = 0; i < 12; ++i)
        list.push_back(100 + i);
    MyLib::PlayerPrefs_SetList("L", list);
    EXPECT_EQ(PlayerPrefs::GetInt("L10"), 110);
    EXPECT_EQ(PlayerPrefs::GetInt("L11"), 111);
    EXPECT_FALSE(PlayerPrefs::HasKey("L010"));
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("L"), list);
}

TEST_F(MyLibPrefsTest, AnEmptyListWritesOnlyItsCount) {
    MyLib::PlayerPrefs_SetList("ScoreHistory", {});
    EXPECT_TRUE(PlayerPrefs::HasKey("ScoreHistorycount"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("ScoreHistorycount", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("ScoreHistory0"));
    EXPECT_TRUE(MyLib::PlayerPrefs_GetList("ScoreHistory").empty());
}

TEST_F(MyLibPrefsTest, AListNeverWrittenReadsEmpty) {
    EXPECT_TRUE(MyLib::PlayerPrefs_GetList("Nothing").empty());
}

TEST_F(MyLibPrefsTest, TheCountDecidesWhatIsRead) {
    MyLib::PlayerPrefs_SetList("K", {1, 2, 3});
    // The shorter list rewrites the count and K0 only, so K1 and K2 keep their old values.
    MyLib::PlayerPrefs_SetList("K", {9});
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("K"), (std::vector<int>{9}));
    EXPECT_EQ(PlayerPrefs::GetInt("K2"), 3);  // the old tail stays, unread

    PlayerPrefs::SetInt("Xcount", 2);
    PlayerPrefs::SetInt("X0", 4);
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("X"), (std::vector<int>{4, 0}));  // an absent element reads 0
}

TEST_F(MyLibPrefsTest, ScoreHistoryDropsTheOldestEntryOnce) {
    struct Case {
        std::vector<int> before;
        int value, maxLength;
        std::vector<int> after;
    };
    // The results fit appending first, then removing the front element if the list exceeds
    // maxLength. Five entries become six and then five, even with a limit of 3; with a limit of 0
    // the new value itself is removed.
    const Case cases[] = {
        {{1, 2, 3}, 7, 3, {2, 3, 7}},
        {{1, 2, 3, 4, 5}, 7, 3, {2, 3, 4, 5, 7}},  // only one element is dropped per call
        {{1, 2}, 7, 3, {1, 2, 7}},
        {{}, 7, 3, {7}},
        {{}, 7, 0, {}},
    };
    for (const Case& c : cases) {
        // The cases share one store, so each starts by clearing what the previous one left.
        PlayerPrefs::DeleteAll();
        MyLib::PlayerPrefs_SetList("ScoreHistory", c.before);
        MyLib::AddInScoreHistory(c.value, c.maxLength);
        EXPECT_EQ(MyLib::PlayerPrefs_GetList("ScoreHistory"), c.after) << c.before.size() << " before";
    }
}

TEST_F(MyLibPrefsTest, ScoreHistoryStartsFromNothing) {
    MyLib::AddInScoreHistory(4, 2);
    MyLib::AddInScoreHistory(5, 2);
    // This call makes {4, 5, 6}, one over the limit of 2, so the 4 goes.
    MyLib::AddInScoreHistory(6, 2);
    EXPECT_EQ(MyLib::PlayerPrefs_GetList("ScoreHistory"), (std::vector<int>{5, 6}));
}

}  // namespace
