/*
 * Runs on/off switches and the groups that turn the others off when one comes on. Clicks and the
 * public setters end in Set, which stores the value, updates the graphic, tells the group and only
 * then reports the change. The group answers with Set(false) on its other members, a path that
 * does not notify the group again, so the exchange ends there.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/Visitor.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(Toggle)
PC_REGISTER_COMPONENT(ToggleGroup)

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::group(ToggleGroup* value) {
    if (ToggleGroup* old = group_.get(); old && old != value) old->Unregister(this);
    group_ = Ref<ToggleGroup>(value);
    registered_ = false;
    if (value) {
        value->Register(this);
        registered_ = true;
        if (isOn_) value->NotifyToggleOn(this, true);
    }
}

void Toggle::isOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (ToggleGroup* g = group_.get()) {
        // Reflect fills group_ without going through group(), so whichever of Set and Start runs
        // first does the joining.
        if (!registered_) {
            g->Register(this);
            registered_ = true;
        }
        // The last toggle on in a group that must keep one stays on.
        if (!value && isOn_ && !g->allowSwitchOff() && g->ActiveToggles().size() == 1 && notify) return;
    }
    const bool changed = value != isOn_;
    // Stored before the group is told: when B replaces A, both count as on, ActiveToggles() has 2
    // entries, and the keep-one test above lets A go off.
    isOn_ = value;
    ShowGraphic();
    if (value)
        if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(this, notify);
    if (changed && notify) {
        if (!onValueChanged.empty()) {
            // The value is filled into a copy; written into the wired hook, it would replace None
            // and be sent again at every later change.
            Hook wired = onValueChanged;
            for (HookCall& call : wired.calls)
                if (call.argument.kind == HookArgument::Kind::None) call.argument = HookArgument::Bool(value);
            wired.Invoke();
        }
        onValueChangedEvent.Invoke(value);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff()) return;
    isOn(!isOn_);
}

void Toggle::Start() {
    if (ToggleGroup* g = group_.get(); g && !registered_) {
        g->Register(this);
        registered_ = true;
        // If A and B are both saved as on and A starts first, A finds no B registered; B's Start
        // then turns A off, without callbacks.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::Reflect(Visitor& v) {
    ReflectSelectable(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic_);
    v.Field("group", group_);
    v.Field("onValueChanged", onValueChanged);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* t = ref.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff_;
    // Lifts the keep-one test in Set, which would otherwise refuse the last toggle when callbacks
    // are sent.
    allowSwitchOff_ = true;
    for (Toggle* t : toggles())
        t->Set(false, sendCallback);
    allowSwitchOff_ = keep;
}

void ToggleGroup::Register(Toggle* toggle) {
    for (const Ref<Toggle>& ref : toggles_)
        if (ref.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also drops refs whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& ref) { return !ref || ref.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles())
        if (t != toggle && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::Reflect(Visitor& v) {
    v.Field("allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
