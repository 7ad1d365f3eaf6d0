/*
 * Exercises the upkeep of MenuManager's menuDelays list, where each record ties a menu type name
 * to its delays. Records start with only a name and a show delay, and the upkeep steps drop
 * repeats, append records for absent types and sort the list. Names that match no menu type
 * survive that upkeep and go only through RemoveGhostMenuDelays. The last test takes the other
 * route, from scene JSON through Prefab to a live manager that hands its delays to a listener.
 */
#include "FlowTestSupport.h"

#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"

using namespace flowtest;

namespace {

class MenuSettingsTest : public FlowTest {};

// Leaves menuType at its default, so a right type after upkeep can only have come from parsing the
// name.
MenuDelay Named(const std::string& name, float show) {
    MenuDelay d;
    d.menuTypeName = name;
    d.showDelay = show;
    return d;
}

std::vector<std::string> Names(const MenuManager& m) {
    std::vector<std::string> out;
    for (const MenuDelay& d : m.menuDelays)
        out.push_back(d.menuTypeName);
    return out;
}

TEST_F(MenuSettingsTest, UpkeepLeavesOneRecordPerTypeInOrderThenUnknownNames) {
    MenuManager* m = MakeMenuManager({});
    // Six records go in. Dropping the second SHOP leaves five, six absent types are added, and the
    // sort puts the nine known types first in enum order. OLD_MENU and GHOST end up last, in the
    // order they had, which gives eleven.
    m->menuDelays = {Named("SHOP", 0.5f), Named("OLD_MENU", 1), Named("GAME", 0.25f),
                     Named("SHOP", 9),    Named("ENDING", 2),   Named("GHOST", 3)};
    m->menuDelays[2].menuType = MenuType::SHOP;  // stale: the sort parses it again

    m->EditorUpdate();
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"START", "GAME", "GAME_BONUS", "ENDING", "GAME_OVER",
                                                   "GAME_OVER_REVIVE", "GAME_WON", "GAME_WON_MULTIPLIER",
                                                   "SHOP", "OLD_MENU", "GHOST"}));
    for (int i = 0; i < kMenuTypeCount; ++i)
        EXPECT_EQ(m->menuDelays[static_cast<size_t>(i)].menuType, static_cast<MenuType>(i));
    EXPECT_FLOAT_EQ(m->GetMenuDelay(MenuType::SHOP)->showDelay, 0.5f);  // the first record wins
    EXPECT_FLOAT_EQ(m->GetMenuDelay(MenuType::GAME)->showDelay, 0.25f);
    EXPECT_FLOAT_EQ(m->GetMenuDelay(MenuType::ENDING)->showDelay, 2.0f);
    const MenuDelay* added = m->GetMenuDelay(MenuType::GAME_WON);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->showDelay, 0.0f);
    EXPECT_EQ(added->hideDelay, 0.0f);
    EXPECT_EQ(added->menuManager.get(), m);

    // Upkeep must settle in one pass: a second run over its own result may not add, drop or move a
    // record.
    const std::vector<std::string> once = Names(*m);
    m->EditorUpdate();
    EXPECT_EQ(Names(*m), once);
}

TEST_F(MenuSettingsTest, EachUpkeepStepAlone) {
    MenuManager* m = MakeMenuManager({});
    m->menuDelays = {Named("GAME", 1), Named("X", 2), Named("GAME", 3), Named("X", 4)};
    // Repeats are found by name, so an unknown name such as X is reduced to one record as well.
    // The earlier record stays, hence X keeps 2 and not 4.
    m->RemoveDuplicatedMenuSettings();
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"GAME", "X"}));
    EXPECT_FLOAT_EQ(m->menuDelays[1].showDelay, 2.0f);

    m->AddMenuSettings();
    // GAME is already present, so eight of the nine types are appended to the two records. They go
    // to the end in enum order: START lands at index 2 and SHOP at index 9.
    ASSERT_EQ(m->menuDelays.size(), 10u);
    EXPECT_EQ(Names(*m)[2], "START");
    EXPECT_EQ(Names(*m)[9], "SHOP");

    // Only the sort moves X, from index 1 behind all nine known types to index 9.
    m->SortMenuSettings();
    EXPECT_EQ(Names(*m)[0], "START");
    EXPECT_EQ(Names(*m)[1], "GAME");
    EXPECT_EQ(Names(*m)[9], "X");
}

TEST_F(MenuSettingsTest, RemovingGhostsLogsTheirNames) {
    MenuManager* m = MakeMenuManager({{MenuType::START, 0, 0}});
    m->menuDelays.push_back(Named("OLD_MENU", 1));
    m->menuDelays.push_back(Named("GAME", 1));
    m->menuDelays.push_back(Named("BONUS_2", 1));

    engine::LogCapture cap;
    // The removed names are joined in list order, and GAME between them stays because its name is
    // a known type.
    m->RemoveGhostMenuDelays();
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"START", "GAME"}));
    EXPECT_EQ(cap.Count("The delays of these menus have been deleted : \nOLD_MENU / BONUS_2"), 1)
        << cap.Text();

    // Without this the message of the first removal would still be in the captured text.
    cap.Clear();
    m->RemoveGhostMenuDelays();
    EXPECT_EQ(cap.Count("There are no ghost menus. All menus are in use !"), 1) << cap.Text();
    EXPECT_EQ(Names(*m).size(), 2u);
}

TEST_F(MenuSettingsTest, AManagerLoadedFromSceneDataUsesItsRecords) {
    ASSERT_NE(engine::TypeRegistry::FindComponent("MenuManager"), nullptr);
    // The first record gives no menuType and the second gives it as text, so both spellings of a
    // record are loaded.
    const char* text = R"({
        "name": "Managers",
        "components": [
            { "type": "MenuManager", "menuDelays": [
                { "menuTypeName": "START", "showDelay": 0.5, "hideDelay": 0.25 },
                { "menuTypeName": "GAME_OVER", "menuType": "GAME_OVER", "showDelay": 1.5 } ] }
        ]
    })";
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(text, "test/managers.json");
    ASSERT_TRUE(prefab) << cap.Text();
    engine::GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr) << cap.Text();
    auto* m = root->GetComponent<MenuManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MenuManager::instance.get(), m);
    ASSERT_EQ(m->menuDelays.size(), 2u);
    EXPECT_EQ(m->menuDelays[1].menuType, MenuType::GAME_OVER);
    EXPECT_EQ(m->menuDelays[1].menuManager.get(), m);

    // The listener has to subscribe before the Tick, since that frame raises the first START
    // change with the delays of the loaded record.
    auto* listener = Make<MenuListener>("Listener");
    listener->Listen(m);
    Tick();
    ASSERT_EQ(listener->lines.size(), 4u);
    EXPECT_EQ(listener->lines[1], "typeAdv START START 0.5 0.25");
    for (const engine::LogEntry& entry : cap.entries())
        EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;  // every field was known

    // The record's enum is written under its member name.
    engine::Json written = engine::WriteRecord(m->menuDelays[1]);
    EXPECT_EQ(written["menuType"], "GAME_OVER");
    EXPECT_EQ(written["menuTypeName"], "GAME_OVER");
}

}  // namespace
