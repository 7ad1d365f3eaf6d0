/*
 * Cycles through a list of named screens on a timer, entering each one without a transition delay.
 * Start silences the ads and primes the timer, Update picks the next step, and Enter turns its
 * name into menu and pop-up calls.
 */
#include "game/ui/hud/HudPreview.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "game/common/MenuType.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/ui/settings/PopUpSettings.h"
#include "services/sdk/PublisherSdk.h"

#include <optional>

PC_REGISTER_COMPONENT(HudPreview)

namespace {

// A name that matches no menu type gives no value, and Enter then leaves the menu unchanged.
std::optional<MenuType> TypeNamed(const std::string& name) {
    for (int i = 0; i < kMenuTypeCount; ++i)
        if (MenuTypeName(static_cast<MenuType>(i)) == name) return static_cast<MenuType>(i);
    return std::nullopt;
}

}  // namespace

void HudPreview::Reflect(engine::Visitor& v) {
    v.Field("steps", steps);
    v.Field("stepSeconds", stepSeconds);
    v.Field("gameScore", gameScore);
}

void HudPreview::Start() {
    // The screens are looked at without the ads: the SDK answers every request at once and shows
    // nothing over them.
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    ads.HideCrossPromo();
    ads.SetPresenter(nullptr);
    ads.SetScript(sdk::SdkScript{});
    index_ = -1;
    // Starting with a full interval makes the first Update enter a step at once, and the index of
    // -1 makes that step number 0.
    elapsed_ = stepSeconds;
}

void HudPreview::Update() {
    elapsed_ += engine::Time::deltaTime;
    // The empty check also protects the remainder below from dividing by zero.
    if (elapsed_ < stepSeconds || steps.empty()) return;
    elapsed_ = 0.0f;
    // With seven steps, index 6 is followed by 0, so the walk repeats.
    index_ = (index_ + 1) % static_cast<int>(steps.size());
    Enter(steps[static_cast<size_t>(index_)]);
}

void HudPreview::Enter(const std::string& step) {
    MenuManager* menu = MenuManager::instance.get();
    auto* popUp = Orvane::Visual::UI::PopUpSettings::Instance().get();
    // The pop-up is closed before every step, or it would stay over the screen that follows the
    // settings step.
    if (popUp) popUp->Hide();
    if (step == "SETTINGS") {
        if (menu) menu->SetMenuType(MenuType::START, 0.0f, 0.0f);
        if (popUp) popUp->Show();
        return;
    }
    const std::optional<MenuType> type = TypeNamed(step);
    if (!menu || !type) return;
    menu->SetMenuType(*type, 0.0f, 0.0f);
    if (*type == MenuType::GAME)
        if (ScoreManager* score = ScoreManager::instance.get()) score->AddScore(gameScore);
}
