/*
 * Checks the settings panel, its sound and haptic toggles, and the start screen's buttons for the
 * same two settings. Each toggle shows its own "Active" key, and switching it also changes the
 * manager's setting and the matching disable flag. The buttons change the manager and the disable
 * flag but leave the "Active" key alone, so the two controls can show different states. The
 * remaining tests cover rows that hide themselves, the privacy row, and how the panel opens and
 * closes.
 */
#include "../hud/HudTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/ui/hud/HapticButton.h"
#include "game/ui/hud/SoundButton.h"
#include "game/ui/settings/CloseSettingsButton.h"
#include "game/ui/settings/HapticToggle.h"
#include "game/ui/settings/ListElement.h"
#include "game/ui/settings/ListSubElement.h"
#include "game/ui/settings/PlayerPrefsUtils.h"
#include "game/ui/settings/PopUpSettings.h"
#include "game/ui/settings/SoundToggle.h"
#include "game/ui/settings/WithdrawConsentButton.h"

#include <string>

using namespace hudtest;
using engine::PlayerPrefs;
using namespace Orvane::Visual::UI;

namespace {

// A missing key gives the caller's default, and reading does not store it, since the second call
// gets its own default back. Any value but zero reads as true, as the 5 shows.
TEST(PlayerPrefsUtils, BooleansAreStoredAsOneAndZero) {
    EXPECT_TRUE(PlayerPrefsUtils::GetBool("Flag", true));
    EXPECT_FALSE(PlayerPrefsUtils::GetBool("Flag", false));
    PlayerPrefsUtils::SetBool("Flag", false);
    // The default of 7 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Flag", 7), 0);
    EXPECT_FALSE(PlayerPrefsUtils::GetBool("Flag", true));
    PlayerPrefs::SetInt("Flag", 5);
    EXPECT_TRUE(PlayerPrefsUtils::GetBool("Flag", false));
}

/// The two rows of the panel as their own objects (a row with a toggle and its handler), the
/// sound and haptic managers, and the start screen's two buttons.
class SettingsPanelTest : public HudTest {
protected:
    /// A row holding a toggle with handler T; the row starts off on the toggle's side.
    template <typename T>
    T* MakeRow(const std::string& name, engine::GameObject* list) {
        engine::GameObject* row = engine::GameObject::Create(name);
        row->transform()->SetParent(list->transform(), false);
        // The row gets its ListSubElement before the handler is made below it, because a handler
        // that finds none logs a warning.
        row->AddComponent<ListSubElement>();
        return Make<T>(
            name + " Toggle",
            [](T& handler) { handler.gameObject()->template AddComponent<engine::Toggle>(); }, row);
    }

    // Called by the tests rather than by SetUp, so that a test can store preferences before the
    // managers and toggles are created and read them.
    void Build() {
        sound = Make<SoundManager>("Sound");
        haptics = Make<HapticManager>("Haptics");
        list = engine::GameObject::Create("List");
        soundToggle = MakeRow<SoundToggle>("Sound", list);
        hapticToggle = MakeRow<HapticToggle>("Haptics", list);
        soundButton = Make<SoundButton>("SoundButton");
        hapticButton = Make<HapticButton>("HapticButton");
        Tick();
    }

    bool SoundShown() const { return soundToggle->_toggle->isOn(); }
    bool HapticShown() const { return hapticToggle->_toggle->isOn(); }

    SoundManager* sound = nullptr;
    HapticManager* haptics = nullptr;
    engine::GameObject* list = nullptr;
    SoundToggle* soundToggle = nullptr;
    HapticToggle* hapticToggle = nullptr;
    SoundButton* soundButton = nullptr;
    HapticButton* hapticButton = nullptr;
};

// Neither "Active" key exists yet, so both toggles fall back to on, although the disable flags say
// off.
TEST_F(SettingsPanelTest, OnAFreshInstallTheTogglesShowOnWhateverTheDisableFlagsHold) {
    PlayerPrefs::SetInt(Keys::soundDisable, 1);
    PlayerPrefs::SetInt(Keys::hapticDisable, 1);
    Build();
    EXPECT_TRUE(SoundShown());
    EXPECT_TRUE(HapticShown());
    // Opening the panel writes nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundActive"));
    // If showing the toggle as on had run its change handler, this flag would have been reset to
    // 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::soundDisable), 1);
}

// Changing the toggle's state is enough to run its handler. Off stores 0 under "SoundActive" and 1
// under the disable flag, which has the opposite sense, and on reverses both. The listener's
// volume follows at once, without a frame.
TEST_F(SettingsPanelTest, SwitchingTheSoundToggleOffStoresBothKeysAndMutes) {
    Build();
    soundToggle->_toggle->isOn(false);
    // The default of -1 makes a missing key fail the check, where a default of 0 would hide it.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::soundDisable), 1);
    EXPECT_FALSE(sound->soundEnable());
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    soundToggle->_toggle->isOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundActive"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::soundDisable), 0);
    EXPECT_TRUE(sound->soundEnable());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsPanelTest, SwitchingTheHapticToggleOffStoresBothKeys) {
    Build();
    // Haptics are switched on first, so the false read below must come from the toggle.
    haptics->hapticEnable(true);
    hapticToggle->_toggle->isOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("HapticActive", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::hapticDisable), 1);
    EXPECT_FALSE(haptics->hapticEnable());
}

// The start screen's buttons write only the "disable" flags and the panel's toggles only their
// "Active" keys, so a button press leaves the toggle showing its own key's older state. The two
// pairs of keys are kept apart on purpose: each control shows the key it writes.
TEST_F(SettingsPanelTest, TheButtonsAndTheTogglesKeepTheirOwnKeys) {
    Build();
    ASSERT_TRUE(sound->soundEnable());
    soundButton->ChangeSoundsState();
    EXPECT_FALSE(sound->soundEnable());
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::soundDisable), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundActive"));
    // The starting state of haptics is not assumed; the press only has to reverse it.
    const bool hapticsBefore = haptics->hapticEnable();
    hapticButton->ChangeHapticState();
    EXPECT_EQ(haptics->hapticEnable(), !hapticsBefore);
    EXPECT_FALSE(PlayerPrefs::HasKey("HapticActive"));

    // The panel opened again still shows the toggles on, from their own keys.
    list->SetActive(false);
    // Switching the list off and on enables the toggles again, as reopening the panel would.
    list->SetActive(true);
    EXPECT_TRUE(SoundShown());
    EXPECT_TRUE(HapticShown());
    // The toggle shows on, but refreshing it must not push that state to the manager, which stays
    // off as the button left it.
    EXPECT_FALSE(sound->soundEnable());
}

// Sound starts on, so the first press shows the off icon and the second the on icon. The icons are
// assigned after Build, so they are checked only after a press.
TEST_F(SettingsPanelTest, TheButtonIconsFollowTheirSetting) {
    Build();
    engine::Image* icon = MakeImage("Icon");
    soundButton->imageIcon = icon;
    soundButton->spriteSoundON = engine::Assets::Load<engine::Sprite>("ui/icons.json#sound_on");
    soundButton->spriteSoundOFF = engine::Assets::Load<engine::Sprite>("ui/icons.json#sound_off");
    soundButton->ChangeSoundsState();
    EXPECT_EQ(icon->sprite().path(), "ui/icons.json#sound_off");
    soundButton->ChangeSoundsState();
    EXPECT_EQ(icon->sprite().path(), "ui/icons.json#sound_on");
}

// When it is enabled, the list looks at its handlers and switches its own object off if none is
// active. One active handler is enough to keep it shown.
TEST_F(SettingsPanelTest, AListWhoseHandlersAreAllInactiveHidesWhenEnabled) {
    Build();
    auto* element = list->AddComponent<ListElement>();
    // The element gathers the handlers from the rows below as soon as it is added, one per row.
    ASSERT_EQ(element->_handlers.size(), 2u);
    // The fields are set directly, so that only the list's own check acts on them.
    soundToggle->_isActive = false;
    hapticToggle->_isActive = false;
    list->SetActive(false);
    // The rows refresh themselves active again when they are enabled, so keep them off here.
    soundToggle->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    hapticToggle->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    list->SetActive(true);
    EXPECT_FALSE(list->activeSelf());
    // The handler's flag decides, not its object: the haptic row is still switched off here, yet
    // the list stays shown.
    hapticToggle->_isActive = true;
    list->SetActive(true);
    EXPECT_TRUE(list->activeSelf());
}

TEST_F(SettingsPanelTest, AHandlerOutsideARowWarnsWhenItsActivityChanges) {
    // The capture must begin before the handler is made, since the first warning comes while it is
    // being set up.
    engine::LogCapture log;
    auto* loose =
        Make<SoundToggle>("Loose", [](SoundToggle& t) { t.gameObject()->AddComponent<engine::Toggle>(); });
    EXPECT_EQ(log.Count("A SettingsHandler requires a ListSubElement to use IsActive"), 1);
    loose->IsActive(false);
    EXPECT_EQ(log.Count("A SettingsHandler requires a ListSubElement to use IsActive"), 2);
    // The warning does not stop the change: the handler still stores its new state.
    EXPECT_FALSE(loose->IsActive());
}

TEST_F(SettingsPanelTest, ThePrivacyRowOpensTheConsentScreenAndClosesThePanel) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto* popUp = Make<PopUpSettings>("Settings", [&](PopUpSettings& p) { p.panel = panel; });
    // The pop-up is opened first, so that finding it closed at the end shows the privacy button's
    // effect.
    popUp->Show();
    engine::GameObject* row = engine::GameObject::Create("Privacy");
    row->AddComponent<ListSubElement>();
    auto* privacy = Make<WithdrawConsentButton>(
        "Button", [](WithdrawConsentButton& b) { b.gameObject()->AddComponent<engine::Button>(); }, row);
    // Earlier SDK calls are dropped, so the count below covers this press alone.
    Sdk().ClearCalls();
    engine::PointerEventData press;
    auto* button = privacy->GetComponent<engine::Button>();
    // The three events follow the order of a real press, so the button sees the pointer go down
    // and up before the click.
    button->OnPointerDown(press);
    button->OnPointerUp(press);
    button->OnPointerClick(press);
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::ConsentSettings), 1);
    EXPECT_FALSE(popUp->isShown());
}

// Creating the pop-up hides the panel, and Show activates it at once, with the fade over after one
// frame of a quarter second. The close button is given no reference to the pop-up.
TEST_F(SettingsPanelTest, ThePanelOpensAndTheCloseButtonTakesItAway) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    panel->AddComponent<engine::RectTransform>();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* popUp = Make<PopUpSettings>("Settings", [&](PopUpSettings& p) { p.panel = panel; });
    auto* close = Make<CloseSettingsButton>("Close");
    EXPECT_FALSE(panel->activeSelf());
    popUp->Show();
    EXPECT_TRUE(panel->activeSelf());
    Tick(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    close->OnClick();
    // Closing blocks input straight away, while the panel object stays active until the fade has
    // ended one frame later.
    EXPECT_FALSE(group->interactable());
    Tick(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(popUp->isShown());
}

}  // namespace
