#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/common/MenuType.h"
#include "game/ui/MenuElementTypes.h"
#include "game/ui/MenuSetting.h"

#include <string>
#include <vector>

namespace engine {
class Visitor;
}

/// A piece of the screen interface that comes and goes with the menus. For each MenuType it
/// keeps a MenuSetting (shown there or not, three poses, per-property timings); it listens to
/// the menu manager's advanced type event and runs its own entrance and exit, so that screens
/// are composed in scene data alone. Needs a RectTransform and a CanvasGroup on its object.
///
/// The engine has no edit mode: the edit-time upkeep of `menuSettings` is run by tools and
/// tests through EditorUpdate() and the list functions below.
class MenuElement : public engine::GameBehaviour {
    PC_COMPONENT(MenuElement)
public:
    /// One setting per MenuType in member order (the setting of a type sits at the index of its
    /// value), then settings whose names are no member.
    std::vector<MenuSetting> menuSettings;
    /// Which pose the element is in or going to.
    MenuElementState currentMenuElementState = MenuElementState::UNSET;
    /// The object's layout rectangle; taken on wake.
    engine::Ref<engine::RectTransform> rectTransform;
    /// The object's canvas group; taken on wake.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// Where the transition stands.
    AnimationState currentAnimationState = AnimationState::HIDDEN;
    /// The running tween of each animated property; empty until first used.
    engine::Tween tweenPosition;
    engine::Tween tweenAnchorMin;
    engine::Tween tweenAnchorMax;
    engine::Tween tweenPivot;
    engine::Tween tweenRotation;
    engine::Tween tweenSize;
    engine::Tween tweenScale;
    engine::Tween tweenAlpha;
    /// Set once the element has been fully shown since it last started from its start pose.
    bool dontGoToStart = false;

    /// Shows the element to the idle pose of the current menu type (nothing without a manager).
    void Show(float additionalDelay);
    /// Hides the element to the end pose of the current menu type (nothing without a manager);
    /// a large negative delay (-1000) starts the hide at once, skipping the configured delays.
    void Hide(float additionalDelay);
    /// Goes to the start, idle or end pose of `menu` with `request`'s timings.
    void GoToStart(MenuType menu, AnimationRequest request, float additionalDelay);
    void GoToIdle(MenuType menu, AnimationRequest request, float additionalDelay);
    void GoToEnd(MenuType menu, AnimationRequest request, float additionalDelay);

    /// Removes the settings whose names are no MenuType member and logs which went.
    void RemoveGhostMenuSettings();

    /// Edit-time upkeep of `menuSettings`, in order: remove duplicates, add missing, sort.
    void EditorUpdate();
    /// Removes every setting whose name was already seen earlier in the list.
    void RemoveDuplicatedMenuSettings();
    /// Appends a setting for each member without one: a copy of the latest earlier member's
    /// setting that existed before this pass, else one from the current rectangle.
    void AddMenuSettings();
    /// One setting per member in member order, then the unknown names in their order.
    void SortMenuSettings();
    /// Whether a setting is named after `menuType`.
    bool isThisMenuTypeSettingExist(MenuType menuType) const;
    /// The first setting named after `menuType`, or null.
    MenuSetting* GetMenuSetting(MenuType menuType);

    /// Tries to move to `newAnimationState`; SHOWN and HIDDEN are refused while any property
    /// tween still runs unless forced. Reaching SHOWN sets dontGoToStart.
    bool TrySetAnimationState(AnimationState newAnimationState, bool forceSet);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Serialised fields. A setting may name another one written above it in `copyFrom`: it
    /// then starts from that setting's values, and the fields its data gives override them.
    void Reflect(engine::Visitor& v);

private:
    void GoTo(const RectTransformData& rectTransformData, const CanvasGroupData& canvasGroupData,
              const MenuSetting& setting, AnimationRequest request, float additionalDelay);
    void SetPosition(const RectTransformData& target, float duration, float delay, engine::Ease ease);
    void SetRotation(const engine::Quaternion& target, float duration, float delay, engine::Ease ease);
    void SetSize(const engine::Vector2& target, float duration, float delay, engine::Ease ease);
    void SetScale(const engine::Vector3& target, float duration, float delay, engine::Ease ease);
    void SetAlpha(float target, float duration, float delay, engine::Ease ease);
    /// Gives a new property tween its timing and the completion report.
    void Prepare(engine::Tween& slot, engine::Tween tween, float delay, engine::Ease ease);
    void OnTweenComplete();
    bool ShowInThisMenu(MenuType menuType) const;
    void OnMenuTypeChange(MenuType newMenu, MenuType oldMenu, float additionalShowDelay,
                          float additionalHideDelay);
    /// The setting of `menuType` at its index (the lookup by name if the list is out of order).
    const MenuSetting* SettingOf(MenuType menuType) const;
    /// The first setting named after `menuType`, or null.
    const MenuSetting* FindSetting(MenuType menuType) const;
    void Subscribe();
    void KillTweens();

    bool subscribed_ = false;
};
