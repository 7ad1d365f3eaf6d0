#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/common/Menu.h"

namespace engine {
class RectTransform;
class Text;
class Visitor;
}  // namespace engine
class MenuElement;
class MenuManager;

/// The screen counter of the keys picked up in a level: a key icon and the count. The lock door
/// opens once the count reaches maxKeyCount.
class EndingKeysManager : public engine::GameBehaviour {
    PC_COMPONENT(EndingKeysManager)
public:
    /// The counter of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<EndingKeysManager> instance;
    /// What the label shows before the count: the first sprite of its sprite set (the key).
    static constexpr const char* kKeyIcon = "<sprite=0>";

    /// The label that shows the count; none shows nothing.
    engine::Ref<engine::Text> text;
    /// The counter's animated element; HideText hides it.
    engine::Ref<MenuElement> menuElement;
    /// The rect transform of the counter's parent, taken on wake.
    engine::Ref<engine::RectTransform> parent;
    /// The running pulse of the text.
    engine::Sequence textSequence;
    int _keyCount = 0;
    int _maxKeyCount = 0;

    int keyCount() const { return _keyCount; }
    /// Stores the count and shows it with a pulse.
    void keyCount(int value);
    int maxKeyCount() const { return _maxKeyCount; }
    /// Stores the keys the door needs and shows the present count, without pulse.
    void maxKeyCount(int value);
    /// One more key (what a key pickup calls).
    void AddKey();
    /// Hides the counter at once.
    void HideText();

    /// Becomes `instance`, shows the icon and 0, listens to the menu.
    void Awake() override;
    /// Listens to the menu when no manager was there on wake.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// From Ending to GameWon the text grows; any other change puts it back at scale 1.
    void OnMenuChange(Menu current, Menu old);

    void Reflect(engine::Visitor& v);

private:
    void ShowCount(int count);
    void SubscribeToMenu();
    engine::Ref<MenuManager> subscribedTo_;
};
