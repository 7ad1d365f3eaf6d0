// The ending tower. The main path builds the row one section at a time, as it streams, from the
// forced box section; each box is placed when its section is added, so the n-th box added is the
// n-th box of the row. The row is complete once boxCount() boxes are in; from then on the path
// is frozen (no forced section, no streaming) with the reward section at its end, and the tower
// keeps it frozen when the Ending menu starts (a menu change would otherwise switch streaming
// back on and take away the sections lying ahead of the head). While the tower lives the path
// never removes sections ahead of the head: a box taken away and laid again would count twice,
// and the tower, which travels with the newest box, would go with it. Nor does it put sections
// back in behind the head: the section before the first box is the level's end section, and laying
// it again would start a second tower in the middle of this one (and reset the multiplier).

#include "game/content/ending/Ending.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/content/ending/EndingBox.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/paths/SectionObjectField.h"

#include <algorithm>
#include <cmath>
#include <limits>

PC_REGISTER_COMPONENT(Ending)
PC_REGISTER_METHOD(Ending, "InitEnding", &Ending::InitEnding)
PC_REGISTER_METHOD(Ending, "OnBoxSliced", &Ending::OnBoxSlicedObject)

void Ending::Reflect(engine::Visitor& v) {
    SectionObjectField(v, "endingBoxSection", endingBoxSection);
    v.Field("multiplicatorLenght", multiplicatorLenght);
    v.Field("multiplicators", multiplicators);
    v.Field("colors", colors);
    v.Field("pitchCurve", pitchCurve);
    v.Field("startPitch", startPitch);
    v.Field("endPitch", endPitch);
    SectionObjectField(v, "rewardSection", rewardSection);
    v.Field("endingInitialized", endingInitialized);
}

int Ending::boxCount() const {
    if (multiplicatorLenght <= 0) return 0;
    const int64_t count = int64_t{multiplicatorLenght} * static_cast<int64_t>(multiplicators.size());
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

bool Ending::rowComplete() const {
    return static_cast<int>(endingBoxs.size()) >= boxCount();
}

void Ending::Start() {
    if (EndingMultiplicatorManager* manager = EndingMultiplicatorManager::instance.get())
        manager->multiplicator(1.0f);
    GamePath* path = GamePath::main.get();
    if (!path) {
        engine::Debug::LogOnce(
            engine::LogLevel::Error, "Ending.noPath:" + name(),
            engine::Fmt("ENDING: [{}] Ending: no main path to build the tower on", name()));
        return;
    }
    path_ = path;
    if (MenuManager* menu = MenuManager::instance.get()) {
        menu->onMenuChange.Add(this, &Ending::OnMenuChange);
        menu_ = menu;
    }
    if (boxCount() == 0 || !endingBoxSection) {
        engine::Debug::LogOnce(
            engine::LogLevel::Error, "Ending.noBoxes:" + name(),
            engine::Fmt("ENDING: [{}] Ending: no box section or no multiplicators; the tower has no boxes",
                        name()));
        FinishRow();
        return;
    }
    path->nextSectionForced(endingBoxSection);
    path->OnPathElementAdded.Add(this, &Ending::OnSectionAdded);
    // A box once laid stays: the row counts its boxes as they come, and the tower lives in the
    // newest one, so a strip knocked back must not make the path take boxes away ahead of it.
    frontRemovingBefore_ = path->allowFrontRemoving;
    backAddingBefore_ = path->allowBackAdding;
    path->allowFrontRemoving = false;
    path->allowBackAdding = false;
    holdsStreaming_ = true;
}

void Ending::OnDestroy() {
    if (GamePath* path = path_.get()) {
        path->OnPathElementAdded.RemoveAll(this);
        if (holdsStreaming_) {
            path->allowFrontRemoving = frontRemovingBefore_;
            path->allowBackAdding = backAddingBefore_;
        }
    }
    if (MenuManager* menu = menu_.get()) menu->onMenuChange.RemoveAll(this);
    path_.reset();
    menu_.reset();
}

void Ending::OnSectionAdded(Path3D::PathElementPtr element) {
    if (!element) return;
    Section* section = element->section.get();
    if (!section) return;
    if (EndingBox* box = section->GetComponentInChildren<EndingBox>(true)) OnEndingBoxAdded(box);
}

void Ending::OnEndingBoxAdded(EndingBox* box) {
    if (!box || rowComplete()) return;
    const int n = static_cast<int>(endingBoxs.size());
    const int count = boxCount();

    // The tower travels with its newest box, so it outlives the sections the strip leaves behind.
    // A tower put on a section's root would carry that whole section along: it stays where it is.
    // The local pose is kept: the new section is still growing from zero scale.
    if (!GetComponent<Section>()) transform()->SetParent(box->transform()->parent(), false);
    box->ending(this);

    if ((n + 1) % multiplicatorLenght == 0)
        box->SetValue(multiplicators[static_cast<size_t>(n / multiplicatorLenght)]);
    else
        box->SetValue(std::numeric_limits<float>::quiet_NaN());

    const float t =
        count == 1 ? 0.0f : engine::Mathf::Clamp01(static_cast<float>(n) / static_cast<float>(count - 1));
    box->SetColor(colors.Evaluate(t));

    float pitch = MyLib::Evaluate(pitchCurve, static_cast<float>(n), 0.0f, static_cast<float>(count - 1),
                                  startPitch, endPitch);
    // A curve without a span to map (fewer than two keys, or flat) gives no pitch: the first one.
    if (pitchCurve.length() < 2 || !std::isfinite(pitch)) pitch = startPitch;
    box->SetPitch(pitch);

    endingBoxs.emplace_back(box);
    if (rowComplete()) FinishRow();
}

void Ending::FinishRow() {
    GamePath* path = path_.get();
    if (!path) return;
    path->OnPathElementAdded.RemoveAll(this);
    path->nextSectionForced({});
    path->auto_(false);
    if (rewardSection) path->Add(rewardSection);
}

void Ending::InitEnding() {
    MenuManager* menu = MenuManager::instance.get();
    if (!menu || menu->currentMenu() != Menu::Game || endingInitialized) return;
    menu->SetMenu(Menu::Ending);
    endingInitialized = true;
}

void Ending::OnBoxSliced(EndingBox* box) {
    if (!box || !(box->value() > 0.0f)) return;
    if (EndingMultiplicatorManager* manager = EndingMultiplicatorManager::instance.get())
        manager->multiplicator(box->value());
}

void Ending::OnBoxSlicedObject(engine::GameObject* box) {
    if (box) OnBoxSliced(box->GetComponent<EndingBox>());
}

void Ending::OnMenuChange(Menu current, Menu /*old*/) {
    if (current != Menu::Ending || !rowComplete()) return;
    if (GamePath* path = path_.get()) path->auto_(false);
}
