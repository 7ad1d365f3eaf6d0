/*
 * Creates, copies and serialises the setting of one element for one menu type. A new setting takes
 * its poses either from the element as it stands or from another setting, and both constructors
 * store the menu type as a name. CopyValuesFrom and ReflectValues each list the fields by hand, so
 * a new timing or pose has to be added to both, or it is lost on copying or on saving.
 */
#include "game/ui/MenuSetting.h"

#include "engine/assets/Visitor.h"
#include "game/paths/EaseField.h"
#include "game/ui/MenuElement.h"

// With a null element the setting keeps the member defaults, such as one-second durations.
// Otherwise the element is read once, here, and moving it later does not change the stored poses.
MenuSetting::MenuSetting(MenuElement* element, MenuType menuType)
    : menuTypeName(MenuTypeName(menuType)), menuElement(element) {
    if (!element) return;
    startRectData.PullFromTransform(element->rectTransform.get());
    // Start and end equal idle at first, so showing or hiding has no distance to cover until a
    // pose is edited.
    idleRectData = startRectData;
    endRectData = startRectData;
    startCanvasGroupData.PullFromCanvasGroup(element->canvasGroup.get());
    idleCanvasGroupData = startCanvasGroupData;
    endCanvasGroupData = startCanvasGroupData;
}

// The element's own pose is not read: the poses come from the given setting, the key and the owner
// from the arguments.
MenuSetting::MenuSetting(MenuElement* element, MenuType menuType, const MenuSetting& setting)
    : menuTypeName(MenuTypeName(menuType)), menuElement(element) {
    CopyValuesFrom(setting);
}

// The key, the owner, copyFrom and the two inspector fields stay as they are, so the target keeps
// its identity. The rest is overwritten, so a copy must come before the setting's own data is
// read: a source duration of 0.3 replaces the default 1.0, and a value read afterwards replaces
// the 0.3.
void MenuSetting::CopyValuesFrom(const MenuSetting& s) {
    useInThisMenu = s.useInThisMenu;
    durationShowPosition = s.durationShowPosition;
    delayShowPosition = s.delayShowPosition;
    easeShowPosition = s.easeShowPosition;
    durationHidePosition = s.durationHidePosition;
    delayHidePosition = s.delayHidePosition;
    easeHidePosition = s.easeHidePosition;
    durationShowRotation = s.durationShowRotation;
    delayShowRotation = s.delayShowRotation;
    easeShowRotation = s.easeShowRotation;
    durationHideRotation = s.durationHideRotation;
    delayHideRotation = s.delayHideRotation;
    easeHideRotation = s.easeHideRotation;
    durationShowSize = s.durationShowSize;
    delayShowSize = s.delayShowSize;
    easeShowSize = s.easeShowSize;
    durationHideSize = s.durationHideSize;
    delayHideSize = s.delayHideSize;
    easeHideSize = s.easeHideSize;
    durationShowScale = s.durationShowScale;
    delayShowScale = s.delayShowScale;
    easeShowScale = s.easeShowScale;
    durationHideScale = s.durationHideScale;
    delayHideScale = s.delayHideScale;
    easeHideScale = s.easeHideScale;
    durationShowAlpha = s.durationShowAlpha;
    delayShowAlpha = s.delayShowAlpha;
    easeShowAlpha = s.easeShowAlpha;
    durationHideAlpha = s.durationHideAlpha;
    delayHideAlpha = s.delayHideAlpha;
    easeHideAlpha = s.easeHideAlpha;
    startRectData = RectTransformData(s.startRectData);
    idleRectData = RectTransformData(s.idleRectData);
    endRectData = RectTransformData(s.endRectData);
    startCanvasGroupData = CanvasGroupData(s.startCanvasGroupData);
    idleCanvasGroupData = CanvasGroupData(s.idleCanvasGroupData);
    endCanvasGroupData = CanvasGroupData(s.endCanvasGroupData);
}

// Only the name is visited here; the copying it asks for is not done by this call.
void MenuSetting::Reflect(engine::Visitor& v) {
    v.Field("copyFrom", copyFrom);
    ReflectValues(v);
}

// Unlike CopyValuesFrom this includes the key and the inspector state. The strings are the names
// used in the data, so they must stay the same even if a member is renamed.
void MenuSetting::ReflectValues(engine::Visitor& v) {
    v.Field("menuTypeName", menuTypeName);
    v.Field("fold", fold);
    v.Field("animationType", animationType);
    v.Field("useInThisMenu", useInThisMenu);
    v.Field("durationShowPosition", durationShowPosition);
    v.Field("delayShowPosition", delayShowPosition);
    EaseField(v, "easeShowPosition", easeShowPosition);
    v.Field("durationHidePosition", durationHidePosition);
    v.Field("delayHidePosition", delayHidePosition);
    EaseField(v, "easeHidePosition", easeHidePosition);
    v.Field("durationShowRotation", durationShowRotation);
    v.Field("delayShowRotation", delayShowRotation);
    EaseField(v, "easeShowRotation", easeShowRotation);
    v.Field("durationHideRotation", durationHideRotation);
    v.Field("delayHideRotation", delayHideRotation);
    EaseField(v, "easeHideRotation", easeHideRotation);
    v.Field("durationShowSize", durationShowSize);
    v.Field("delayShowSize", delayShowSize);
    EaseField(v, "easeShowSize", easeShowSize);
    v.Field("durationHideSize", durationHideSize);
    v.Field("delayHideSize", delayHideSize);
    EaseField(v, "easeHideSize", easeHideSize);
    v.Field("durationShowScale", durationShowScale);
    v.Field("delayShowScale", delayShowScale);
    EaseField(v, "easeShowScale", easeShowScale);
    v.Field("durationHideScale", durationHideScale);
    v.Field("delayHideScale", delayHideScale);
    EaseField(v, "easeHideScale", easeHideScale);
    v.Field("durationShowAlpha", durationShowAlpha);
    v.Field("delayShowAlpha", delayShowAlpha);
    EaseField(v, "easeShowAlpha", easeShowAlpha);
    v.Field("durationHideAlpha", durationHideAlpha);
    v.Field("delayHideAlpha", delayHideAlpha);
    EaseField(v, "easeHideAlpha", easeHideAlpha);
    v.Field("startRectData", startRectData);
    v.Field("idleRectData", idleRectData);
    v.Field("endRectData", endRectData);
    v.Field("startCanvasGroupData", startCanvasGroupData);
    v.Field("idleCanvasGroupData", idleCanvasGroupData);
    v.Field("endCanvasGroupData", endCanvasGroupData);
}
