// The shop's save files: the exact text written, the reader's tolerance, and the backup.
#include "ShopTestSupport.h"

#include "engine/core/Debug.h"
#include "game/shop/DataReader.h"
#include "game/shop/ItemInfo.h"
#include "game/shop/ItemProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Orvane::Shop::DataReader;
using Orvane::Shop::ItemProgress;
using Orvane::Shop::PreSelectedItemData;
using shoptest::ShopTest;

namespace {

// Ids 3 and 5 owned, 5 in use, in the file's own byte format.
const std::string kTwoItems =
    "{\"itemProgresses\":[{\n"
    "    \"configId\": 3,\n"
    "    \"currentValue\": 1.0,\n"
    "    \"isUsed\": false\n"
    "},{\n"
    "    \"configId\": 5,\n"
    "    \"currentValue\": 1.0,\n"
    "    \"isUsed\": true\n"
    "}]}";

void ExpectSame(const std::vector<ItemProgress>& got, const std::vector<ItemProgress>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].configId, want[i].configId) << i;
        EXPECT_EQ(got[i].currentValue, want[i].currentValue) << i;
        EXPECT_EQ(got[i].isUsed, want[i].isUsed) << i;
    }
}

}  // namespace

TEST_F(ShopTest, ProgressListIsWrittenByteForByteAndReadBack) {
    std::vector<ItemProgress> list = {{3, 1.0, false}, {5, 1.0, true}};
    ASSERT_TRUE(DataReader::WriteJsonListToFile(list, "itemProgresses", "ITEM_SAVE"));
    EXPECT_EQ(SavedText("ITEM_SAVE"), kTwoItems);
    ExpectSame(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE"), list);
    // Writing what was read gives the same bytes again.
    auto again = DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE");
    EXPECT_EQ(DataReader::ToJson(again, "itemProgresses"), kTwoItems);
}

TEST_F(ShopTest, PreSelectionsAreWrittenInTheirFieldOrder) {
    std::vector<PreSelectedItemData> list = {{0, 7}, {12, 4}};
    EXPECT_EQ(
        DataReader::ToJson(list, "preSelectedItemDataList"),
        "{\"preSelectedItemDataList\":[{\n    \"pageId\": 0,\n    \"itemId\": 7\n},{\n    \"pageId\": 12,\n"
        "    \"itemId\": 4\n}]}");
}

TEST_F(ShopTest, EmptyMissingAndBlankFilesAreEmptyLists) {
    std::vector<ItemProgress> none;
    EXPECT_EQ(DataReader::ToJson(none, "itemProgresses"), "{\"itemProgresses\":[]}");
    EXPECT_TRUE(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE").empty()) << "missing";
    for (const std::string text : {"{\"itemProgresses\":[]}", "", "  \n"}) {
        Save("ITEM_SAVE", text);
        EXPECT_TRUE(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE").empty())
            << '"' << text << '"';
    }
}

TEST_F(ShopTest, ReaderTakesAnyWhitespaceAndFieldOrder) {
    // What the old splitting reader could not read: compact elements, fields reordered, line
    // breaks between the elements, a trailing newline.
    const std::string texts[] = {
        "{\"itemProgresses\":[{\"configId\":3,\"currentValue\":1,\"isUsed\":false},"
        "{\"configId\":5,\"currentValue\":1,\"isUsed\":true}]}",
        "{ \"itemProgresses\" : [\n  { \"isUsed\": false, \"currentValue\": 1.0, \"configId\": 3 },\n"
        "  { \"currentValue\": 1, \"configId\": 5, \"isUsed\": true }\n]\n}\n",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(DataReader::FromJson<ItemProgress>(text).size(), 2u) << text;
        ExpectSame(DataReader::FromJson<ItemProgress>(text), {{3, 1.0, false}, {5, 1.0, true}});
    }
}

TEST_F(ShopTest, UnreadableSaveFallsBackOnTheLastGoodFile) {
    std::vector<ItemProgress> first = {{3, 1.0, true}};
    std::vector<ItemProgress> second = {{3, 1.0, true}, {5, 1.0, false}};
    ASSERT_TRUE(DataReader::WriteJsonListToFile(first, "itemProgresses", "ITEM_SAVE"));
    ASSERT_TRUE(DataReader::WriteJsonListToFile(second, "itemProgresses", "ITEM_SAVE"));
    // The backup holds the file the second write replaced.
    EXPECT_EQ(engine::ReadTextFile(DataReader::BackupPath("ITEM_SAVE")),
              DataReader::ToJson(first, "itemProgresses"));

    // A main file cut short (a disk that filled up under another program, a bad sector).
    const std::string whole = SavedText("ITEM_SAVE");
    Save("ITEM_SAVE", whole.substr(0, whole.size() / 2));
    engine::LogCapture log;
    ExpectSame(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE"), first);
    EXPECT_TRUE(log.Contains("SHOP: [ITEM_SAVE.json] the save is unreadable; reading its backup"))
        << log.Text();

    // Writing over the broken file keeps the good backup rather than the broken text.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(second, "itemProgresses", "ITEM_SAVE"));
    EXPECT_EQ(engine::ReadTextFile(DataReader::BackupPath("ITEM_SAVE")),
              DataReader::ToJson(first, "itemProgresses"));
    ExpectSame(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE"), second);
}

TEST_F(ShopTest, BothFilesUnreadableStartAfresh) {
    Save("ITEM_SAVE", "{\"itemProgresses\":[{\"configId\":3,");
    ASSERT_TRUE(engine::WriteFileAtomic(DataReader::BackupPath("ITEM_SAVE"), "[1, 2"));
    engine::LogCapture log;
    EXPECT_TRUE(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE").empty());
    EXPECT_TRUE(log.Contains("the backup is unreadable too; starting afresh")) << log.Text();
}

TEST_F(ShopTest, FileNamesGetTheJsonExtensionOnce) {
    EXPECT_EQ(DataReader::FilePath("ITEM_SAVE"), dir / "ITEM_SAVE.json");
    EXPECT_EQ(DataReader::FilePath("ITEM_SAVE.json"), dir / "ITEM_SAVE.json");
    // The folder is made when missing.
    std::filesystem::remove_all(dir.path());
    EXPECT_TRUE(DataReader::WriteFile("{}", "PRESELECTED_ITEM_SAVE"));
    EXPECT_EQ(DataReader::ReadFile("PRESELECTED_ITEM_SAVE"), "{}");
}

TEST(DataReaderNoFolderTest, WithoutADataFolderNothingIsReadOrWritten) {
    // Tools and scene tests run without a data folder: the saves must not land in the working
    // folder.
    engine::Application::SetFolders("", engine::Assets::root());
    const std::string stray = std::filesystem::current_path() / "ITEM_SAVE.json";
    ASSERT_FALSE(std::filesystem::exists(stray)) << "left by an earlier run";
    std::vector<ItemProgress> list = {{3, 1.0, false}};
    EXPECT_FALSE(DataReader::WriteJsonListToFile(list, "itemProgresses", "ITEM_SAVE"));
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_TRUE(DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE").empty());
}
