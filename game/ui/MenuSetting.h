#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/common/MenuType.h"
#include "game/ui/CanvasGroupData.h"
#include "game/ui/MenuElementTypes.h"
#include "game/ui/RectTransformData.h"

#include <string>

namespace engine {
class Visitor;
}

class MenuElement;

/// How one menu element behaves in one MenuType: whether it is shown there, its start, idle
/// and end poses, and the duration, delay and ease of each animated property when showing and
/// when hiding (seconds).
struct MenuSetting {
    /// Member name of the menu type this setting belongs to ("GAME_WON_MULTIPLIER"); the key.
    std::string menuTypeName;
    /// Data only: the name of a setting written above this one in the same element whose
    /// values this one starts from (what the copying constructor copies); the fields this
    /// setting's own data gives then override them. Empty: none.
    std::string copyFrom;
    /// Inspector fold state.
    bool fold = false;
    /// Inspector property tab.
    AnimationType animationType = AnimationType::POSITION;
    /// The owning element; set by the element, not stored in data.
    engine::Ref<MenuElement> menuElement;
    /// Whether the element is shown in this menu type.
    bool useInThisMenu = false;

    // Anchored position, anchors and pivot.
    float durationShowPosition = 1.0f;
    float delayShowPosition = 0.0f;
    engine::Ease easeShowPosition = engine::Ease::OutExpo;
    float durationHidePosition = 1.0f;
    float delayHidePosition = 0.0f;
    engine::Ease easeHidePosition = engine::Ease::OutExpo;
    // Local rotation.
    float durationShowRotation = 1.0f;
    float delayShowRotation = 0.0f;
    engine::Ease easeShowRotation = engine::Ease::OutExpo;
    float durationHideRotation = 1.0f;
    float delayHideRotation = 0.0f;
    engine::Ease easeHideRotation = engine::Ease::OutExpo;
    // Size delta.
    float durationShowSize = 1.0f;
    float delayShowSize = 0.0f;
    engine::Ease easeShowSize = engine::Ease::OutExpo;
    float durationHideSize = 1.0f;
    float delayHideSize = 0.0f;
    engine::Ease easeHideSize = engine::Ease::OutExpo;
    // Local scale.
    float durationShowScale = 1.0f;
    float delayShowScale = 0.0f;
    engine::Ease easeShowScale = engine::Ease::OutExpo;
    float durationHideScale = 1.0f;
    float delayHideScale = 0.0f;
    engine::Ease easeHideScale = engine::Ease::OutExpo;
    // Canvas-group alpha.
    float durationShowAlpha = 1.0f;
    float delayShowAlpha = 0.0f;
    engine::Ease easeShowAlpha = engine::Ease::Linear;
    float durationHideAlpha = 1.0f;
    float delayHideAlpha = 0.0f;
    engine::Ease easeHideAlpha = engine::Ease::Linear;

    /// The pose the element enters from, rests in while shown, and leaves to.
    RectTransformData startRectData;
    RectTransformData idleRectData;
    RectTransformData endRectData;
    /// The canvas-group state of each pose.
    CanvasGroupData startCanvasGroupData;
    CanvasGroupData idleCanvasGroupData;
    CanvasGroupData endCanvasGroupData;

    /// An empty setting (data loading fills it in).
    MenuSetting() = default;
    /// The setting of `element` for `menuType`: defaults, all three poses taken from the
    /// element's current rectangle and canvas group.
    MenuSetting(MenuElement* element, MenuType menuType);
    /// The setting of `element` for `menuType`, copying from `setting` its use flag, every
    /// timing and the six poses (not the inspector state).
    MenuSetting(MenuElement* element, MenuType menuType, const MenuSetting& setting);

    /// Takes from `setting` what the copying constructor copies.
    void CopyValuesFrom(const MenuSetting& setting);

    /// Serialised fields: copyFrom, then the others in declaration order (the owner is
    /// runtime state).
    void Reflect(engine::Visitor& v);
    /// The serialised fields after copyFrom (the element reads copyFrom first, on its own).
    void ReflectValues(engine::Visitor& v);
};
