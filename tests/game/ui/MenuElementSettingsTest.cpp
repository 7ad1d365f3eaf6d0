// The settings list of an element: its upkeep (one per menu type, in member order), ghost
// removal and its messages, and scene data written by hand with settings copied from others.
#include "MenuElementTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"

using namespace menutest;

namespace {

// Keeps list order and duplicates, so one comparison with kMemberNames checks the order, the count
// and the uniqueness of the settings.
std::vector<std::string> Names(const MenuElement& e) {
    std::vector<std::string> out;
    for (const MenuSetting& s : e.menuSettings)
        out.push_back(s.menuTypeName);
    return out;
}

// Leaves the other fields at their defaults. The duration serves as a mark that shows which
// setting a copy was taken from.
MenuSetting Named(const std::string& name, float showSeconds) {
    MenuSetting s;
    s.menuTypeName = name;
    s.durationShowPosition = showSeconds;
    return s;
}

// The order the upkeep must produce. Tests also index by it: START is 0, GAME is 1 and SHOP is 8.
const std::vector<std::string> kMemberNames{"START",      "GAME",
                                            "GAME_BONUS", "ENDING",
                                            "GAME_OVER",  "GAME_OVER_REVIVE",
                                            "GAME_WON",   "GAME_WON_MULTIPLIER",
                                            "SHOP"};

TEST_F(MenuElementTest, ANewElementGetsOneUnusedSettingPerMenuTypeFromItsCurrentPose) {
    engine::GameObject* go = engine::GameObject::Create("Fresh");
    // The object is inactive while its pose is set. The upkeep runs once it is activated and so
    // finds the final position, size, scale and alpha, not the defaults.
    go->SetActive(false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchoredPosition({12, 34});
    rt->sizeDelta({300, 80});
    go->transform()->localScale({2, 2, 2});
    go->AddComponent<engine::CanvasGroup>()->alpha(0.25f);
    auto* e = go->AddComponent<MenuElement>();
    go->SetActive(true);

    EXPECT_EQ(Names(*e), kMemberNames);
    for (const MenuSetting& s : e->menuSettings) {
        SCOPED_TRACE(s.menuTypeName);
        EXPECT_FALSE(s.useInThisMenu);
        EXPECT_EQ(s.menuElement.get(), e);
        // With no earlier setting to copy, start, idle and end all take the same current pose, so
        // a new setting describes no movement.
        for (const RectTransformData* pose : {&s.startRectData, &s.idleRectData, &s.endRectData}) {
            EXPECT_EQ(pose->AnchoredPosition, (engine::Vector2{12, 34}));
            EXPECT_EQ(pose->SizeDelta, (engine::Vector2{300, 80}));
            EXPECT_EQ(pose->LocalScale, (engine::Vector3{2, 2, 2}));
        }
        for (const CanvasGroupData* group :
             {&s.startCanvasGroupData, &s.idleCanvasGroupData, &s.endCanvasGroupData})
            EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
        EXPECT_FLOAT_EQ(s.durationShowPosition, 1.0f);
        EXPECT_EQ(s.easeShowPosition, engine::Ease::OutExpo);
        EXPECT_EQ(s.easeHideAlpha, engine::Ease::Linear);
    }
}

// The list holds GAME alone. START comes before it and is made fresh, while the seven members
// after it, from GAME_BONUS to SHOP, are copied from it.
TEST_F(MenuElementTest, MissingSettingsCopyTheLatestEarlierOneThatExisted) {
    MenuSetting game = Used(MenuType::GAME, 0.75f);
    // Both are set away from their defaults to show that a copy leaves them behind: the copies
    // below have fold false and the type POSITION.
    game.fold = true;
    game.animationType = AnimationType::SCALE;
    MenuElement* e = MakeElement({game});
    ASSERT_EQ(Names(*e), kMemberNames);
    // START has no earlier setting: a fresh one from the current rectangle (a new RectTransform).
    const MenuSetting& start = e->menuSettings[0];
    EXPECT_FALSE(start.useInThisMenu);
    EXPECT_FLOAT_EQ(start.durationShowPosition, 1.0f);
    EXPECT_EQ(start.idleRectData, RectTransformData{});
    // Starts at 2 because index 0 is the fresh START and index 1 is GAME, the source of the
    // copies.
    for (size_t i = 2; i < e->menuSettings.size(); ++i) {
        const MenuSetting& copy = e->menuSettings[i];
        SCOPED_TRACE(copy.menuTypeName);
        EXPECT_TRUE(copy.useInThisMenu);
        EXPECT_FLOAT_EQ(copy.durationHideScale, 0.75f);
        EXPECT_EQ(copy.easeShowPosition, engine::Ease::Linear);
        EXPECT_EQ(copy.startRectData, At(-100));
        EXPECT_EQ(copy.endRectData, At(100));
        EXPECT_FLOAT_EQ(copy.startCanvasGroupData.Alpha, 0.0f);
        EXPECT_FALSE(copy.fold);  // inspector state is not copied
        EXPECT_EQ(copy.animationType, AnimationType::POSITION);
    }

    // A copy follows the latest member that had a setting before the pass, not one made in it.
    MenuElement* f = MakeElement({Named("ENDING", 3), Named("GAME", 2)}, "Two");
    // Member order decides, not the order of the given list. GAME_BONUS follows GAME and gets 2.
    // GAME_OVER and SHOP come after ENDING and get 3, even though other copies are made between
    // ENDING and SHOP.
    EXPECT_FLOAT_EQ(f->GetMenuSetting(MenuType::GAME_BONUS)->durationShowPosition, 2.0f);
    EXPECT_FLOAT_EQ(f->GetMenuSetting(MenuType::GAME_OVER)->durationShowPosition, 3.0f);
    EXPECT_FLOAT_EQ(f->GetMenuSetting(MenuType::SHOP)->durationShowPosition, 3.0f);
}

// Of the two SHOP entries the one with 0.5 stays and the one with 9 is dropped. The unknown names
// keep their relative order behind the nine members, which makes eleven settings in total.
TEST_F(MenuElementTest, UpkeepKeepsTheFirstOfTwoAndPutsUnknownNamesLast) {
    MenuElement* e = MakeElement(
        {Named("SHOP", 0.5f), Named("OLD_MENU", 1), Named("GAME", 2), Named("SHOP", 9), Named("GHOST", 4)});
    std::vector<std::string> expected = kMemberNames;
    expected.push_back("OLD_MENU");
    expected.push_back("GHOST");
    EXPECT_EQ(Names(*e), expected);
    EXPECT_FLOAT_EQ(e->GetMenuSetting(MenuType::SHOP)->durationShowPosition, 0.5f);
    // Running the upkeep again must leave its own result alone, or the list would change on each
    // editor update.
    const std::vector<std::string> once = Names(*e);
    e->EditorUpdate();
    EXPECT_EQ(Names(*e), once);
}

TEST_F(MenuElementTest, AGhostSettingNeverAnimatesAndRemovingGhostsLogsTheirNames) {
    MakeManager();
    // Starts from a used START setting, so its unknown name is what keeps it from animating. The
    // real START is unused, which leaves nothing else to play when the menu opens.
    MenuSetting ghost = Used(MenuType::START);
    ghost.menuTypeName = "OLD_MENU";
    MenuSetting other = ghost;
    other.menuTypeName = "BONUS_2";
    MenuElement* e = MakeElement({Unused(MenuType::START), ghost, other});
    Tick(4);
    EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
    EXPECT_FALSE(engine::Tweens::IsTweening(e));

    // Capturing begins after the setup, so messages from building the element stay out of the
    // counts.
    engine::LogCapture cap;
    e->RemoveGhostMenuSettings();
    EXPECT_EQ(Names(*e), kMemberNames);
    EXPECT_EQ(cap.Count("[Panel]\nThe settings of these menus have been deleted : OLD_MENU / BONUS_2"), 1)
        << cap.Text();
    // Emptied because the next check should see what the second call logs and nothing from the
    // first.
    cap.Clear();
    e->RemoveGhostMenuSettings();
    EXPECT_EQ(cap.Count("[Panel]\nThere are no ghost menus on this element. All menus are in use !"), 1)
        << cap.Text();
}

// Nine settings written out in full would be unreadable; a setting may start from one written
// above it and give only what differs.
constexpr const char* kHandWritten = R"({
    "name": "Panel",
    "components": [
        { "type": "RectTransform", "sizeDelta": [600, 200] },
        { "type": "CanvasGroup" },
        { "type": "MenuElement", "menuSettings": [
            { "menuTypeName": "START", "useInThisMenu": true, "fold": true, "durationShowPosition": 0.4,
              "easeShowPosition": "OutBack", "delayHideAlpha": 0.2,
              "startRectData": { "AnchoredPosition": [0, -300], "SizeDelta": [600, 200] },
              "idleRectData": { "AnchoredPosition": [0, 120], "SizeDelta": [600, 200] },
              "endRectData": { "AnchoredPosition": [0, 900], "SizeDelta": [600, 200] },
              "startCanvasGroupData": { "Alpha": 0 } },
            { "menuTypeName": "GAME", "copyFrom": "START", "useInThisMenu": false },
            { "menuTypeName": "SHOP", "copyFrom": "START", "idleRectData": { "AnchoredPosition": [0, 400] } },
            { "menuTypeName": "ENDING", "copyFrom": "NOWHERE" }
        ] }
    ]
})";

// copyFrom looks up a setting by name among those written above it, copies it, and then the keys
// of the entry itself replace what they name. A name that is not found logs a message and leaves
// the entry on its defaults. The index in the message counts from zero, so ENDING, the fourth
// entry, is 3.
TEST_F(MenuElementTest, HandWrittenDataCopiesASettingAndOverridesWhatItGives) {
    // Opened before parsing, so messages from both reading the data and creating the object are
    // caught.
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(kHandWritten, "test/panel.json");
    ASSERT_TRUE(prefab) << cap.Text();
    engine::GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr) << cap.Text();
    EXPECT_EQ(cap.Count("UI: [Panel] MenuElement.menuSettings[3].copyFrom: no setting \"NOWHERE\" above it; "
                        "nothing copied"),
              1)
        << cap.Text();
    auto* e = root->GetComponent<MenuElement>();
    ASSERT_EQ(Names(*e), kMemberNames);

    // GAME takes its values from START but switches useInThisMenu off itself. The fold flag is
    // true in START and still false here, since inspector state is not copied.
    const MenuSetting& game = *e->GetMenuSetting(MenuType::GAME);
    EXPECT_FALSE(game.useInThisMenu);
    EXPECT_FLOAT_EQ(game.durationShowPosition, 0.4f);
    EXPECT_EQ(game.easeShowPosition, engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(game.delayHideAlpha, 0.2f);
    EXPECT_EQ(game.idleRectData.AnchoredPosition, (engine::Vector2{0, 120}));
    EXPECT_FLOAT_EQ(game.startCanvasGroupData.Alpha, 0.0f);
    EXPECT_FALSE(game.fold);

    // Overrides reach into nested records key by key: SHOP gives a new idle position of 400 and
    // keeps the copied size beside it.
    const MenuSetting& shop = *e->GetMenuSetting(MenuType::SHOP);
    EXPECT_TRUE(shop.useInThisMenu);
    EXPECT_EQ(shop.idleRectData.AnchoredPosition, (engine::Vector2{0, 400}));
    EXPECT_EQ(shop.idleRectData.SizeDelta, (engine::Vector2{600, 200}));  // kept from the copy
    EXPECT_EQ(shop.startRectData.AnchoredPosition, (engine::Vector2{0, -300}));

    // GAME_BONUS was not written: the upkeep copies GAME, the latest setting before it.
    EXPECT_FALSE(e->GetMenuSetting(MenuType::GAME_BONUS)->useInThisMenu);
    // The 0.4 passes through two copies: from START to GAME while reading, then from GAME to
    // GAME_BONUS in the upkeep. The false flag shows that GAME was the source, since START has
    // true.
    EXPECT_FLOAT_EQ(e->GetMenuSetting(MenuType::GAME_BONUS)->durationShowPosition, 0.4f);
    // ENDING was written, so the upkeep does not count it as missing and does not fill it from
    // GAME: its duration is the default 1.0, not 0.4.
    const MenuSetting& ending = *e->GetMenuSetting(MenuType::ENDING);
    EXPECT_FALSE(ending.useInThisMenu);
    EXPECT_FLOAT_EQ(ending.durationShowPosition, 1.0f);
}

// Writing a scene and cloning an object keep every value: copyFrom only copies while reading
// data that sets it.
TEST_F(MenuElementTest, WrittenAndClonedElementsKeepTheirOwnValues) {
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(kHandWritten, "test/panel.json");
    ASSERT_TRUE(prefab) << cap.Text();
    auto* e = prefab->Instantiate()->GetComponent<MenuElement>();
    // If copyFrom were applied again on writing, reading back or cloning, START's value would
    // replace this 7.
    e->GetMenuSetting(MenuType::SHOP)->durationHideSize = 7.0f;  // differs from START now

    // The round trip goes from live object to JSON text and back through the prefab parser; the
    // clone below is made from the live object directly.
    const engine::Json written = engine::WriteObjectTree(e->gameObject());
    auto reread = engine::Prefab::Parse(written.dump(), "test/written.json");
    ASSERT_TRUE(reread) << cap.Text();
    auto* back = reread->Instantiate()->GetComponent<MenuElement>();
    auto* clone = engine::Instantiate(e->gameObject())->GetComponent<MenuElement>();
    for (MenuElement* copy : {back, clone}) {
        // Ends the test on a size mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(copy->menuSettings.size(), e->menuSettings.size());
        // Compares settings in written form, which covers the fields the writer puts out without
        // naming them one by one.
        for (size_t i = 0; i < e->menuSettings.size(); ++i)
            EXPECT_EQ(engine::WriteRecord(copy->menuSettings[i]), engine::WriteRecord(e->menuSettings[i]))
                << e->menuSettings[i].menuTypeName;
    }
    // Both elements could match and still be wrong together, so the changed value is also checked
    // by number, in the original and in the one read back.
    EXPECT_FLOAT_EQ(e->GetMenuSetting(MenuType::SHOP)->durationHideSize, 7.0f);
    EXPECT_FLOAT_EQ(back->GetMenuSetting(MenuType::SHOP)->durationHideSize, 7.0f);
}

}  // namespace
