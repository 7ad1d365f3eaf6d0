/*
 * Draws progress through a zone as a fill and a row of bubbles, both derived from the stored level
 * number. Start and each return to the start menu set the state at once through UpdateInstant. A
 * win runs a delayed tween instead, which ends by calling UpdateInstant, so both paths settle
 * through the same code. The tween's callbacks hold a Ref to the bar and do nothing once it is
 * gone.
 */
#include "game/ui/hud/ZoningProgressBar.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"
#include "game/ui/hud/ZoningProgressBarElement.h"

PC_REGISTER_COMPONENT(ZoningProgressBar)

namespace {
/// The bubble that stands for the zone's bonus level.
constexpr size_t kBonusBubble = 4;
}  // namespace

void ZoningProgressBar::Reflect(engine::Visitor& v) {
    v.Field("fillBarImage", fillBarImage);
    v.Field("bubbleImages", bubbleImages);
    v.Field("currentBackgroundIcon", currentBackgroundIcon);
    v.Field("nextBackgroundIcon", nextBackgroundIcon);
    v.Field("container", container);
    v.Field("offset", offset);
}

void ZoningProgressBar::Start() {
    if (!MyAB::Zoning()) {
        // Returning before the subscription leaves subscribedTo_ empty, so menu changes never
        // reach a bar that zoning has switched off.
        gameObject()->SetActive(false);
        return;
    }
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (menu) {
        menu->onMenuChangeAdvanced.Add(this, &ZoningProgressBar::OnMenuChange);
        subscribedTo_ = menu;
    }
    // Runs without a menu manager too: the bar then shows the stored state but does not follow
    // later changes.
    UpdateInstant(false);
    UpdateIcons();
}

void ZoningProgressBar::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuChangeAdvanced.Remove(this, &ZoningProgressBar::OnMenuChange);
    subscribedTo_.reset();
    nextSequence.Kill();
}

void ZoningProgressBar::OnMenuChange(Menu current, Menu old, float showDelay, float hideDelay) {
    if (current == Menu::Start) {
        UpdateInstant(false);
        UpdateIcons();
    } else if (current == Menu::GameWon && LevelManager::StoredLevelNumber() > 1) {
        // Level 1 is left out because its index in the zone is 0, which together with atEnd would
        // fill the bar as if a zone had just been completed.
        UpdateAnimated(true);
    }
    RefreshBonusMarker();
}

int ZoningProgressBar::ZoneLength() const {
    const int n = MyAB::ZoningLevelNumber();
    // Callers divide by this length and take remainders by it, so it must not be 0.
    if (n > 0) return n;
    engine::Debug::LogOnce(
        engine::LogLevel::Warning, "ZoningProgressBar.zone:" + name(),
        engine::Fmt("UI: [{}] ZoningProgressBar: {} levels per zone; one is used", name(), n));
    return 1;
}

float ZoningProgressBar::TargetFill(int levelNumber, int zoneLength, bool atEnd) const {
    // Zero-based place in the zone. With 5 levels per zone and offset 0.1, level 7 gives 6 % 5 = 1
    // and a fill of 0.1 + 1/5 = 0.3. Level 6 gives 0: after a win that means a completed zone and
    // a fill of 1, otherwise the new zone's start at 0.1.
    const int i = (levelNumber - 1) % zoneLength;
    if (i == 0 && atEnd) return 1.0f;
    return offset + static_cast<float>(i) / static_cast<float>(zoneLength);
}

bool ZoningProgressBar::ShowContainer(int levelNumber) {
    const bool shown = levelNumber != 0;
    if (engine::GameObject* go = container.get()) go->SetActive(shown);
    return shown;
}

void ZoningProgressBar::SetFill(float value) {
    if (engine::Image* fill = fillBarImage.get()) fill->fillAmount(value);
}

float ZoningProgressBar::Fill() const {
    const engine::Image* fill = fillBarImage.get();
    return fill ? fill->fillAmount() : 0.0f;
}

void ZoningProgressBar::UpdateInstant(bool atEnd) {
    const int level = LevelManager::StoredLevelNumber();
    // Level 0 has to stop here: its index would be -1 in a zone longer than one level.
    if (!ShowContainer(level)) return;
    const int n = ZoneLength();
    const int i = (level - 1) % n;
    SetFill(TargetFill(level, n, atEnd));
    for (size_t k = 0; k < bubbleImages.size(); ++k) {
        ZoningProgressBarElement* bubble = bubbleImages[k].get();
        if (!bubble) continue;
        bubble->ResetStatus();
        // With 5 levels per zone, level 8 gives i = 2: bubbles 0 and 1 are completed, 2 is current
        // and the later ones keep their reset look.
        if (static_cast<int>(k) < i)
            bubble->SetCompleted();
        else if (static_cast<int>(k) == i)
            bubble->SetCurrent();
    }
    // The reset above also took the bonus mark off; put it back so that it stays on the bar
    // after the fill that follows a win.
    RefreshBonusMarker();
}

void ZoningProgressBar::UpdateAnimated(bool atEnd) {
    const int level = LevelManager::StoredLevelNumber();
    if (!ShowContainer(level)) return;
    const int n = ZoneLength();
    const float target = TargetFill(level, n, atEnd);
    // Ends a fill still waiting or running, so that two sequences never drive the bar together.
    nextSequence.Kill();
    engine::Ref<ZoningProgressBar> self(this);
    auto fillTween = engine::Tweens::To([self] { return self ? self->Fill() : 0.0f; },
                                        [self](float value) {
                                            if (self) self->SetFill(value);
                                        },
                                        target, kFillSeconds)
                         .OnUpdate([self, n] {
                             // Bubble k turns completed once the fill passes k/n: with n = 5, a
                             // fill of 0.3 has passed 0 and 0.2, so bubbles 0 and 1 are marked.
                             ZoningProgressBar* bar = self.get();
                             if (!bar) return;
                             const float fill = bar->Fill();
                             for (size_t k = 0; k < bar->bubbleImages.size(); ++k)
                                 if (static_cast<float>(k) / static_cast<float>(n) < fill)
                                     if (ZoningProgressBarElement* bubble = bar->bubbleImages[k].get())
                                         bubble->SetCompleted();
                         });
    nextSequence = engine::Tweens::Sequence();
    nextSequence.AppendInterval(kWinWaitSeconds);
    nextSequence.Append(fillTween);
    // A positive offset carries the fill past the current level's own bubble, which the tween
    // therefore marks completed; this last update resets the row and makes that bubble current
    // again.
    nextSequence.OnComplete([self, atEnd] {
        if (ZoningProgressBar* bar = self.get()) bar->UpdateInstant(atEnd);
    });
    nextSequence.SetTarget(this);
}

void ZoningProgressBar::UpdateIcons() {
    if (LevelManager::StoredLevelNumber() == 0 || !backgroundIconHook) return;
    const int background = engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::backgroundNumber);
    if (engine::Image* icon = currentBackgroundIcon.get()) icon->sprite(backgroundIconHook(background));
    if (engine::Image* icon = nextBackgroundIcon.get()) icon->sprite(backgroundIconHook(background + 1));
}

void ZoningProgressBar::RefreshBonusMarker() {
    // The mark needs at least five bubbles; a shorter row goes without it.
    if (!MyAB::BonusLevel() || bubbleImages.size() <= kBonusBubble) return;
    if (ZoningProgressBarElement* bubble = bubbleImages[kBonusBubble].get()) bubble->SetBonusLevel();
}

// The background manager plugged into the zone bar.
PC_PROCESS_STATE_RESET(Game, "zone bar hooks", [] { ZoningProgressBar::backgroundIconHook.Reset(); });
