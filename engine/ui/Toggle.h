#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

/// An on/off switch: a click flips it (or, in a group that does not allow switching off,
/// turns it on). Its `graphic` (a check mark, a highlight) shows only while it is on;
/// `onValueChanged` reports every change, wired calls first (they get the new value as a bool
/// argument when they take one), then code subscribers.
class Toggle : public Selectable {
    PC_COMPONENT(Toggle)
public:
    bool isOn() const { return isOn_; }
    /// Sets the value, tells the group and reports a change.
    void isOn(bool value);
    /// Sets the value without reporting it (the group still hears of it).
    void SetIsOnWithoutNotify(bool value);
    /// The graphic shown while on (none: nothing is shown or hidden).
    Graphic* graphic() const { return graphic_.get(); }
    void graphic(Graphic* value) { graphic_ = Ref<Graphic>(value); }
    /// The group it belongs to, or null.
    ToggleGroup* group() const;
    /// Joins `value` (leaving the present group); null leaves it.
    void group(ToggleGroup* value);

    /// Calls wired in scene data.
    Hook onValueChanged;
    /// Subscribers added in code, with the new value.
    Event<bool> onValueChangedEvent;

    void OnPointerClick(PointerEventData&) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// The serialised settings: interactable, targetGraphic, colours, pressedScale, isOn,
    /// graphic, group, onValueChanged.
    void Reflect(Visitor& v);

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool registered_ = false;
};

/// Keeps at most one of its toggles on: turning one on turns the others off. Unless
/// `allowSwitchOff`, the one that is on cannot be turned off by a click.
class ToggleGroup : public Behaviour {
    PC_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void allowSwitchOff(bool value) { allowSwitchOff_ = value; }
    /// The toggles that joined, in joining order.
    std::vector<Toggle*> toggles() const;
    /// The toggles that are on now.
    std::vector<Toggle*> ActiveToggles() const;
    /// Whether any toggle is on.
    bool AnyTogglesOn() const;
    /// Turns every toggle off (or all but none when switching off is not allowed: then nothing).
    void SetAllTogglesOff(bool sendCallback = true);
    /// The serialised settings: allowSwitchOff.
    void Reflect(Visitor& v);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
