// A menu element runs its own transitions. On each menu-type change it shows itself in a menu
// that uses it (from the start pose if it was hidden, else from wherever it is) and leaves one
// that does not: to the end pose once it has been fully shown, or back to the start pose when
// its entrance was cut short, so that an interrupted entrance runs out the way it came.
//
// Every property (the position group: anchored position, anchors and pivot; rotation; size;
// scale; alpha) has its own tween. The element becomes SHOWN or HIDDEN when the last of them
// completes: each completion tries the state and is refused while another still runs.
//
// A pose written at once (duration and delay both 0) first kills the running tweens of the
// same property; a tween left alive would go on and overwrite the pose just written.
#include "game/ui/MenuElement.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/managers/MenuManager.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

PC_REGISTER_COMPONENT(MenuElement)

namespace {

// The parsed value is thrown away; what counts is whether the name parses to a member at all.
bool IsMenuTypeName(std::string_view name) {
    MenuType parsed;
    return TryParseMenuType(name, parsed);
}

// Resetting the handle returns the slot to its state before first use, so a killed tween cannot
// hold up the settling check in TrySetAnimationState.
void Kill(engine::Tween& tween) {
    tween.Kill();
    tween = engine::Tween();
}

}  // namespace

// --- Lifecycle -----------------------------------------------------------------------------

void MenuElement::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!rectTransform)
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "MenuElement.rectTransform:" + name(),
            engine::Fmt("UI: [{}] MenuElement: no RectTransform on the object; it cannot move", name()));
    if (!canvasGroup)
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "MenuElement.canvasGroup:" + name(),
            engine::Fmt("UI: [{}] MenuElement: no CanvasGroup on the object; it cannot fade", name()));
    // Has to run before Subscribe, which may write a start pose at once: settings added here can
    // be built from the current rectangle, and that must still be the layout the object woke with.
    EditorUpdate();
    // HIDDEN makes the first menu that uses the element play its entrance from the start pose.
    currentAnimationState = AnimationState::HIDDEN;
    currentMenuElementState = MenuElementState::START;
    Subscribe();
}

void MenuElement::Start() {
    // A manager woken after this element is still found here, before the first change.
    Subscribe();
    if (!subscribed_)
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "MenuElement.menuManager:" + name(),
            engine::Fmt("UI: [{}] MenuElement: no MenuManager in the scene; it never animates", name()));
}

// Safe to call repeatedly: once subscribed it returns at once, and without a manager it changes
// nothing, so the call in Start can still succeed after the one in Awake did not.
void MenuElement::Subscribe() {
    if (subscribed_) return;
    MenuManager* manager = MenuManager::instance.get();
    if (!manager) return;
    manager->onMenuTypeChangeAdvanced.Add(this, &MenuElement::OnMenuTypeChange);
    subscribed_ = true;
    // Places the element at the start pose of the menu already open, whether or not it is used
    // there. GoTo leaves the animation state alone, so the element still counts as HIDDEN.
    if (const MenuSetting* setting = SettingOf(manager->currentMenuType()))
        GoTo(setting->startRectData, setting->startCanvasGroupData, *setting, AnimationRequest::INSTANT,
             0.0f);
}

void MenuElement::OnDestroy() {
    if (MenuManager* manager = MenuManager::instance.get())
        manager->onMenuTypeChangeAdvanced.Remove(this, &MenuElement::OnMenuTypeChange);
    subscribed_ = false;
    // Tween callbacks hold a raw pointer to this element, and those for rotation and scale a raw
    // transform pointer, so none may outlive it.
    KillTweens();
}

// The same eight slots are listed in TrySetAnimationState; a new property tween has to be added to
// both lists.
void MenuElement::KillTweens() {
    for (engine::Tween* tween : {&tweenPosition, &tweenAnchorMin, &tweenAnchorMax, &tweenPivot,
                                 &tweenRotation, &tweenSize, &tweenScale, &tweenAlpha})
        Kill(*tween);
}

// --- Requests ------------------------------------------------------------------------------

void MenuElement::OnMenuTypeChange(MenuType newMenu, MenuType oldMenu, float additionalShowDelay,
                                   float additionalHideDelay) {
    // An element used by both the old and the new menu takes this branch too: it travels straight
    // to the new idle pose without hiding. A true answer also means the setting exists, which is
    // why the pointer below is not tested.
    if (ShowInThisMenu(newMenu)) {
        const MenuSetting* setting = SettingOf(newMenu);
        // Only a fully hidden element jumps to the start pose. One caught while HIDING, SHOWING or
        // SHOWN would visibly jump, so it carries on from where it is.
        if (currentAnimationState == AnimationState::HIDDEN) {
            currentMenuElementState = MenuElementState::START;
            GoTo(setting->startRectData, setting->startCanvasGroupData, *setting, AnimationRequest::INSTANT,
                 0.0f);
            // Cleared only along with the jump to the start pose. An element that was SHOWN, began
            // to hide and was called back before reaching HIDDEN keeps the flag, so leaving again
            // halfway through that second entrance still takes it to the end pose.
            dontGoToStart = false;
        }
        // The state changes before the tweens are made, because their completions read it to know
        // which settled state to try.
        TrySetAnimationState(AnimationState::SHOWING, false);
        currentMenuElementState = MenuElementState::IDLE;
        GoTo(setting->idleRectData, setting->idleCanvasGroupData, *setting, AnimationRequest::SHOW,
             additionalShowDelay);
        return;
    }
    if (!ShowInThisMenu(oldMenu)) return;
    // The exit uses the poses and timings of the menu being left, not those of the menu being
    // opened.
    const MenuSetting* setting = SettingOf(oldMenu);
    // Only a first entrance that is still running goes back: SHOWING with the flag clear gives
    // START, while SHOWING with the flag set, or any other state, gives END.
    const bool toEnd = dontGoToStart || currentAnimationState != AnimationState::SHOWING;
    currentMenuElementState = toEnd ? MenuElementState::END : MenuElementState::START;
    TrySetAnimationState(AnimationState::HIDING, false);
    if (toEnd)
        GoTo(setting->endRectData, setting->endCanvasGroupData, *setting, AnimationRequest::HIDE,
             additionalHideDelay);
    else
        GoTo(setting->startRectData, setting->startCanvasGroupData, *setting, AnimationRequest::HIDE,
             additionalHideDelay);
}

// Unlike a menu change, this neither checks useInThisMenu nor jumps to the start pose first: the
// element moves to idle from its present pose, even in a menu that does not use it.
void MenuElement::Show(float additionalDelay) {
    MenuManager* manager = MenuManager::instance.get();
    if (!manager) return;
    const MenuSetting* setting = SettingOf(manager->currentMenuType());
    if (!setting) return;
    TrySetAnimationState(AnimationState::SHOWING, false);
    currentMenuElementState = MenuElementState::IDLE;
    GoTo(setting->idleRectData, setting->idleCanvasGroupData, *setting, AnimationRequest::SHOW,
         additionalDelay);
}

// Heads for the end pose even when an entrance is cut short; the choice between start and end
// belongs to OnMenuTypeChange alone.
void MenuElement::Hide(float additionalDelay) {
    MenuManager* manager = MenuManager::instance.get();
    if (!manager) return;
    const MenuSetting* setting = SettingOf(manager->currentMenuType());
    if (!setting) return;
    TrySetAnimationState(AnimationState::HIDING, false);
    currentMenuElementState = MenuElementState::END;
    GoTo(setting->endRectData, setting->endCanvasGroupData, *setting, AnimationRequest::HIDE,
         additionalDelay);
}

// The states are set even if `menu` has no setting; in that case no pose is written and no tween
// starts.
void MenuElement::GoToStart(MenuType menu, AnimationRequest request, float additionalDelay) {
    currentMenuElementState = MenuElementState::START;
    // An instant move forces the settled state, since tweens from an earlier move may still occupy
    // the slots until GoTo replaces them. With a positive additional delay the state therefore
    // reads HIDDEN while the pose is still waiting to be written.
    if (request == AnimationRequest::INSTANT)
        TrySetAnimationState(AnimationState::HIDDEN, true);
    else
        TrySetAnimationState(AnimationState::HIDING, false);
    if (const MenuSetting* setting = SettingOf(menu))
        GoTo(setting->startRectData, setting->startCanvasGroupData, *setting, request, additionalDelay);
}

// A forced SHOWN sets dontGoToStart just as a completed entrance does, so the element counts as
// having been fully shown.
void MenuElement::GoToIdle(MenuType menu, AnimationRequest request, float additionalDelay) {
    currentMenuElementState = MenuElementState::IDLE;
    if (request == AnimationRequest::INSTANT)
        TrySetAnimationState(AnimationState::SHOWN, true);
    else
        TrySetAnimationState(AnimationState::SHOWING, false);
    if (const MenuSetting* setting = SettingOf(menu))
        GoTo(setting->idleRectData, setting->idleCanvasGroupData, *setting, request, additionalDelay);
}

// Ends in HIDDEN exactly as GoToStart does; afterwards only currentMenuElementState tells which of
// the two poses was taken.
void MenuElement::GoToEnd(MenuType menu, AnimationRequest request, float additionalDelay) {
    currentMenuElementState = MenuElementState::END;
    if (request == AnimationRequest::INSTANT)
        TrySetAnimationState(AnimationState::HIDDEN, true);
    else
        TrySetAnimationState(AnimationState::HIDING, false);
    if (const MenuSetting* setting = SettingOf(menu))
        GoTo(setting->endRectData, setting->endCanvasGroupData, *setting, request, additionalDelay);
}

bool MenuElement::TrySetAnimationState(AnimationState newAnimationState, bool forceSet) {
    const bool settles =
        newAnimationState == AnimationState::SHOWN || newAnimationState == AnimationState::HIDDEN;
    // SHOWING and HIDING are accepted at any time, even over running tweens; only the two settled
    // states have to wait.
    if (settles && !forceSet) {
        // Slots that were never used or have been killed do not block, nor does a tween that is
        // complete but still active. An element without a CanvasGroup, for example, has no alpha
        // tween and settles on the others.
        for (const engine::Tween* tween : {&tweenPosition, &tweenAnchorMin, &tweenAnchorMax, &tweenPivot,
                                           &tweenRotation, &tweenSize, &tweenScale, &tweenAlpha})
            if (tween->IsActive() && !tween->IsComplete()) return false;
    }
    if (newAnimationState == AnimationState::SHOWN) dontGoToStart = true;
    currentAnimationState = newAnimationState;
    return true;
}

// --- Poses ---------------------------------------------------------------------------------

void MenuElement::GoTo(const RectTransformData& rect, const CanvasGroupData& group, const MenuSetting& s,
                       AnimationRequest request, float additionalDelay) {
    // These three switches have no in-between values, so they are written now and ignore every
    // delay. If the end pose has Interactable off, the element stops responding as soon as the
    // hide is requested, before any fade begins.
    if (engine::CanvasGroup* g = canvasGroup.get()) {
        g->interactable(group.Interactable);
        g->blocksRaycasts(group.BlockRaycasts);
        g->ignoreParentGroups(group.IgnoreParentGroups);
    }
    // The request picks only the timings; the caller has already chosen the pose.
    switch (request) {
        case AnimationRequest::INSTANT: {
            // The configured delays are left out here. With 0 each setter writes its value
            // directly; with 0.5 each makes a zero-length tween that waits half a second.
            const float d = additionalDelay;
            SetPosition(rect, 0.0f, d, engine::Ease::Linear);
            SetRotation(rect.LocalRotation, 0.0f, d, engine::Ease::Linear);
            SetSize(rect.SizeDelta, 0.0f, d, engine::Ease::Linear);
            SetScale(rect.LocalScale, 0.0f, d, engine::Ease::Linear);
            SetAlpha(group.Alpha, 0.0f, d, engine::Ease::Linear);
            break;
        }
        case AnimationRequest::HIDE: {
            // The extra delay is added to each property's own, which keeps their stagger: position
            // at 0.1 and alpha at 0.3 with 0.5 extra start at 0.6 and 0.8. A large negative value
            // brings all of them to 0 in Prepare, and the stagger is gone.
            const float d = additionalDelay;
            SetPosition(rect, s.durationHidePosition, s.delayHidePosition + d, s.easeHidePosition);
            SetRotation(rect.LocalRotation, s.durationHideRotation, s.delayHideRotation + d,
                        s.easeHideRotation);
            SetSize(rect.SizeDelta, s.durationHideSize, s.delayHideSize + d, s.easeHideSize);
            SetScale(rect.LocalScale, s.durationHideScale, s.delayHideScale + d, s.easeHideScale);
            SetAlpha(group.Alpha, s.durationHideAlpha, s.delayHideAlpha + d, s.easeHideAlpha);
            break;
        }
        case AnimationRequest::SHOW: {
            const float d = additionalDelay;
            SetPosition(rect, s.durationShowPosition, s.delayShowPosition + d, s.easeShowPosition);
            SetRotation(rect.LocalRotation, s.durationShowRotation, s.delayShowRotation + d,
                        s.easeShowRotation);
            SetSize(rect.SizeDelta, s.durationShowSize, s.delayShowSize + d, s.easeShowSize);
            SetScale(rect.LocalScale, s.durationShowScale, s.delayShowScale + d, s.easeShowScale);
            SetAlpha(group.Alpha, s.durationShowAlpha, s.delayShowAlpha + d, s.easeShowAlpha);
            break;
        }
    }
}

// Configures the tween and stores it in its slot, where the settling check and KillTweens can find
// it. The clamp is what makes -1000 work: a configured 0.3 gives -999.7, which becomes 0.
void MenuElement::Prepare(engine::Tween& slot, engine::Tween tween, float delay, engine::Ease ease) {
    // A total delay of 0 or less starts at once.
    slot = tween.SetTarget(this).SetDelay(std::max(delay, 0.0f)).SetEase(ease).OnComplete([this] {
        OnTweenComplete();
    });
}

// The target state comes from where the element stands now, not from the tween that finished. With
// position taking 0.3 s and alpha 0.5 s, both undelayed, the try at 0.3 is refused and the one at
// 0.5 settles it. In a state that is already settled, as after a delayed INSTANT move, a
// completion changes nothing.
void MenuElement::OnTweenComplete() {
    if (currentAnimationState == AnimationState::SHOWING)
        TrySetAnimationState(AnimationState::SHOWN, false);
    else if (currentAnimationState == AnimationState::HIDING)
        TrySetAnimationState(AnimationState::HIDDEN, false);
}

// Anchored position, both anchors and pivot share one duration, delay and ease, because together
// they decide where the rectangle sits; each still has a slot of its own.
void MenuElement::SetPosition(const RectTransformData& target, float duration, float delay,
                              engine::Ease ease) {
    engine::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    // Also needed when new tweens follow: an old one whose handle was merely replaced would
    // compete for the same field, and KillTweens could no longer reach it.
    Kill(tweenPosition);
    Kill(tweenAnchorMin);
    Kill(tweenAnchorMax);
    Kill(tweenPivot);
    // Both must be exactly 0 for a direct write. A zero duration with any other delay, negative
    // ones included, still goes through a tween and so reports its completion.
    if (duration == 0.0f && delay == 0.0f) {
        rt->anchoredPosition(target.AnchoredPosition);
        rt->anchorMin(target.AnchorMin);
        rt->anchorMax(target.AnchorMax);
        rt->pivot(target.Pivot);
        return;
    }
    // Copied into the callbacks, which run long after this call has returned; they look the
    // rectangle up again on each use.
    const engine::Ref<engine::RectTransform> ref = rectTransform;
    using V = engine::Vector2;
    using Getter = const V& (engine::RectTransform::*)() const;
    using Setter = void (engine::RectTransform::*)(const V&);
    // Each tween reads and writes one field of the rectangle, which may go away on its own.
    auto field = [&](engine::Tween& slot, Getter get, Setter set, V end) {
        // The outer lambda may capture by reference because it is called only within this method;
        // the two inner ones are kept by the tween and therefore capture by value.
        Prepare(slot,
                engine::Tweens::To(
                    [ref, get] {
                        const engine::RectTransform* r = ref.get();
                        return r ? (r->*get)() : V{};
                    },
                    [ref, set](V value) {
                        if (engine::RectTransform* r = ref.get()) (r->*set)(value);
                    },
                    end, duration),
                delay, ease);
    };
    // Getter and setter share one name, so the Getter and Setter parameter types are what select
    // the right overload.
    field(tweenPosition, &engine::RectTransform::anchoredPosition, &engine::RectTransform::anchoredPosition,
          target.AnchoredPosition);
    field(tweenAnchorMin, &engine::RectTransform::anchorMin, &engine::RectTransform::anchorMin,
          target.AnchorMin);
    field(tweenAnchorMax, &engine::RectTransform::anchorMax, &engine::RectTransform::anchorMax,
          target.AnchorMax);
    field(tweenPivot, &engine::RectTransform::pivot, &engine::RectTransform::pivot, target.Pivot);
}

void MenuElement::SetRotation(const engine::Quaternion& target, float duration, float delay,
                              engine::Ease ease) {
    // Rotation and scale go through the plain transform, so they still animate on an object
    // without a RectTransform.
    engine::Transform* t = transform();
    if (!t) return;
    Kill(tweenRotation);
    if (duration == 0.0f && delay == 0.0f) {
        t->localRotation(target);
        return;
    }
    // The transform lives as long as this element's object; the tween dies with the element.
    Prepare(tweenRotation,
            engine::Tweens::To([t] { return t->localRotation(); },
                               [t](engine::Quaternion value) { t->localRotation(value); }, target, duration),
            delay, ease);
}

void MenuElement::SetSize(const engine::Vector2& target, float duration, float delay, engine::Ease ease) {
    engine::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    Kill(tweenSize);
    if (duration == 0.0f && delay == 0.0f) {
        rt->sizeDelta(target);
        return;
    }
    // Same arrangement as in SetPosition: the callbacks hold a reference that can turn empty, and
    // then read a zero size and write nothing.
    const engine::Ref<engine::RectTransform> ref = rectTransform;
    Prepare(tweenSize,
            engine::Tweens::To(
                [ref] {
                    const engine::RectTransform* r = ref.get();
                    return r ? r->sizeDelta() : engine::Vector2{};
                },
                [ref](engine::Vector2 value) {
                    if (engine::RectTransform* r = ref.get()) r->sizeDelta(value);
                },
                target, duration),
            delay, ease);
}

// The callbacks keep a raw transform pointer on the same terms as in SetRotation: OnDestroy has to
// kill the tween.
void MenuElement::SetScale(const engine::Vector3& target, float duration, float delay, engine::Ease ease) {
    engine::Transform* t = transform();
    if (!t) return;
    Kill(tweenScale);
    if (duration == 0.0f && delay == 0.0f) {
        t->localScale(target);
        return;
    }
    Prepare(tweenScale,
            engine::Tweens::To([t] { return t->localScale(); },
                               [t](engine::Vector3 value) { t->localScale(value); }, target, duration),
            delay, ease);
}

void MenuElement::SetAlpha(float target, float duration, float delay, engine::Ease ease) {
    engine::CanvasGroup* g = canvasGroup.get();
    // Without a group the alpha slot stays as it is and takes no part in the transition.
    if (!g) return;
    Kill(tweenAlpha);
    if (duration == 0.0f && delay == 0.0f) {
        g->alpha(target);
        return;
    }
    const engine::Ref<engine::CanvasGroup> ref = canvasGroup;
    Prepare(tweenAlpha,
            engine::Tweens::To(
                [ref] {
                    const engine::CanvasGroup* c = ref.get();
                    return c ? c->alpha() : 0.0f;
                },
                [ref](float value) {
                    if (engine::CanvasGroup* c = ref.get()) c->alpha(value);
                },
                target, duration),
            delay, ease);
}

// --- Settings ------------------------------------------------------------------------------

bool MenuElement::ShowInThisMenu(MenuType menuType) const {
    // A menu without a setting counts as one that does not use the element.
    const MenuSetting* setting = SettingOf(menuType);
    return setting && setting->useInThisMenu;
}

// After EditorUpdate the setting of member 3 sits at index 3, so one name comparison is enough.
// The comparison guards against a list that has been changed or reordered since; a mismatch or a
// short list falls back to the search.
const MenuSetting* MenuElement::SettingOf(MenuType menuType) const {
    const auto index = static_cast<size_t>(menuType);
    if (index < menuSettings.size() && menuSettings[index].menuTypeName == MenuTypeName(menuType))
        return &menuSettings[index];
    return FindSetting(menuType);
}

// The result points into `menuSettings`, so it must not be kept across any call that adds, removes
// or sorts settings.
const MenuSetting* MenuElement::FindSetting(MenuType menuType) const {
    const std::string_view name = MenuTypeName(menuType);
    // Without this, a value that has no name would match a setting whose name is empty.
    if (name.empty()) return nullptr;
    for (const MenuSetting& setting : menuSettings)
        if (setting.menuTypeName == name) return &setting;
    return nullptr;
}

MenuSetting* MenuElement::GetMenuSetting(MenuType menuType) {
    const MenuSetting* found = FindSetting(menuType);
    // Turns the const result into a writable one by position: a setting found two places after
    // data() is returned as &menuSettings[2].
    return found ? &menuSettings[static_cast<size_t>(found - menuSettings.data())] : nullptr;
}

bool MenuElement::isThisMenuTypeSettingExist(MenuType menuType) const {
    return FindSetting(menuType) != nullptr;
}

// Adding appends at the back, so sorting has to follow it. The back pointers are filled in last,
// when the list has its final content, and thereby also reach settings that were loaded rather
// than built here.
void MenuElement::EditorUpdate() {
    RemoveDuplicatedMenuSettings();
    AddMenuSettings();
    SortMenuSettings();
    for (MenuSetting& setting : menuSettings)
        setting.menuElement = this;
}

// The first setting of each name wins and the order is kept. The set stores its own copy of the
// name before the setting is moved away.
void MenuElement::RemoveDuplicatedMenuSettings() {
    std::unordered_set<std::string> seen;
    std::vector<MenuSetting> kept;
    kept.reserve(menuSettings.size());
    for (MenuSetting& setting : menuSettings)
        if (seen.insert(setting.menuTypeName).second) kept.push_back(std::move(setting));
    menuSettings = std::move(kept);
}

// Walks the members in order and remembers the latest one that already had a setting. With
// settings for members 1 and 3 out of 0 to 4, member 0 gets one from the rectangle, 2 copies 1,
// and 4 copies 3.
void MenuElement::AddMenuSettings() {
    // Settings made here are appended behind the ones that were there, so an index below
    // `existing` always names a setting this pass found.
    const size_t existing = menuSettings.size();
    int remembered = -1;
    for (int i = 0; i < kMenuTypeCount; ++i) {
        const auto type = static_cast<MenuType>(i);
        const std::string_view name = MenuTypeName(type);
        int found = -1;
        // Stops at `existing`, so a setting appended by this pass is not looked at as a match.
        for (size_t j = 0; j < existing; ++j)
            if (menuSettings[j].menuTypeName == name) {
                found = static_cast<int>(j);
                break;
            }
        if (found >= 0) {
            remembered = found;
            continue;
        }
        if (remembered >= 0) {
            // Taken by value, since growing the vector can move its elements and would leave a
            // reference to one dangling.
            const MenuSetting source = menuSettings[static_cast<size_t>(remembered)];
            menuSettings.emplace_back(this, type, source);
        } else {
            menuSettings.emplace_back(this, type);
        }
    }
}

// Picks the first setting of each member in turn, then appends the unknown names. A list of
// unknown X, member 1, member 0 becomes member 0, member 1, X.
void MenuElement::SortMenuSettings() {
    std::vector<MenuSetting> sorted;
    std::vector<bool> taken(menuSettings.size(), false);
    sorted.reserve(menuSettings.size());
    for (int i = 0; i < kMenuTypeCount; ++i) {
        const std::string_view name = MenuTypeName(static_cast<MenuType>(i));
        for (size_t j = 0; j < menuSettings.size(); ++j) {
            // `taken` is tested first because a setting already picked has been moved from, and
            // its name no longer means anything.
            if (taken[j] || menuSettings[j].menuTypeName != name) continue;
            taken[j] = true;
            sorted.push_back(std::move(menuSettings[j]));
            break;
        }
    }
    // A leftover that does carry a member's name is a duplicate and is dropped here, even when
    // this is called without RemoveDuplicatedMenuSettings.
    for (size_t j = 0; j < menuSettings.size(); ++j)
        if (!taken[j] && !IsMenuTypeName(menuSettings[j].menuTypeName))
            sorted.push_back(std::move(menuSettings[j]));
    menuSettings = std::move(sorted);
}

// EditorUpdate does not call this: routine upkeep keeps settings with unknown names, and dropping
// them takes this separate call.
void MenuElement::RemoveGhostMenuSettings() {
    std::vector<MenuSetting> kept;
    std::string removed;
    for (MenuSetting& setting : menuSettings) {
        if (IsMenuTypeName(setting.menuTypeName)) {
            kept.push_back(std::move(setting));
            continue;
        }
        if (!removed.empty()) removed += " / ";
        removed += setting.menuTypeName;
    }
    // Compared before the list is replaced; moving settings out has not changed its size. The text
    // in `removed` would not do as a test, since a single removed setting with an empty name
    // leaves it empty.
    const bool anyRemoved = kept.size() != menuSettings.size();
    menuSettings = std::move(kept);
    if (anyRemoved)
        engine::Debug::Log("[" + name() + "]\nThe settings of these menus have been deleted : " + removed);
    else
        engine::Debug::Log("[" + name() +
                           "]\nThere are no ghost menus on this element. All menus are in use !");
}

// --- Data ----------------------------------------------------------------------------------

void MenuElement::Reflect(engine::Visitor& v) {
    // Passed to BeginArray, which can change it; the list is then cut or extended to the count
    // that comes back.
    size_t size = menuSettings.size();
    if (!v.BeginArray("menuSettings", size)) return;
    menuSettings.resize(size);
    for (size_t i = 0; i < size; ++i) {
        MenuSetting& setting = menuSettings[i];
        if (!v.BeginRecord({})) continue;
        // Only a reading visit changes copyFrom; writers and copies see it unchanged and leave
        // the values alone.
        const std::string before = setting.copyFrom;
        // Visited ahead of the other fields, because the copy it asks for must be in place before
        // they are read.
        v.Field("copyFrom", setting.copyFrom);
        if (!setting.copyFrom.empty() && setting.copyFrom != before) {
            // Only settings above index i are searched. They have already been visited, so copies
            // can be chained: setting 2 copying setting 1, itself a copy of 0, receives 1's values
            // with 1's own overrides included.
            const auto source =
                std::find_if(menuSettings.begin(), menuSettings.begin() + static_cast<long>(i),
                             [&](const MenuSetting& s) { return s.menuTypeName == setting.copyFrom; });
            if (source != menuSettings.begin() + static_cast<long>(i))
                setting.CopyValuesFrom(*source);
            else
                engine::Debug::LogWarning(
                    engine::Fmt("UI: [{}] MenuElement.menuSettings[{}].copyFrom: no setting \"{}\" above it; "
                                "nothing copied",
                                name(), i, setting.copyFrom));
        }
        // Must stay after the copy; in the other order the copied values would overwrite the ones
        // given for this setting.
        setting.ReflectValues(v);
        v.EndRecord();
    }
    v.EndArray();
}
