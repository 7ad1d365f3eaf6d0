/*
 * Runs one box of the ending row, from the moment the tower takes it to the cut that passes
 * through it. Ending hands over itself, a value, a colour and a pitch, and the setters pass these
 * on to the label, the block and the slice reactions. Start hooks two events of the sliceable: the
 * try event decides whether the strip ends here, and the sliced event sends the value to the
 * multiplier counter. Missing references are skipped, so a box with fewer reactions still works.
 */
#include "game/content/ending/EndingBox.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/content/ending/CounterPulse.h"
#include "game/content/ending/Ending.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/slicing/Sliceable.h"
#include "game/slicing/SliceableBodyReactions.h"
#include "game/slicing/SliceableColor.h"
#include "game/slicing/SliceableDestroy.h"
#include "game/slicing/SliceableGameReactions.h"
#include "game/slicing/SliceableParticles.h"
#include "game/slicing/SliceableSound.h"
#include "game/slicing/SliceableSpace.h"
#include "game/slicing/SliceableStuck.h"
#include "game/slicing/SlicingKit.h"

#include <cmath>
#include <limits>

PC_REGISTER_COMPONENT(EndingBox)

void EndingBox::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("sliceableColor", sliceableColor);
    v.Field("sliceableParticles", sliceableParticles);
    v.Field("sliceableSound", sliceableSound);
    v.Field("sliceableAddSection", sliceableAddSection);
    v.Field("blockText", blockText);
    v.Field("blockRenderer", blockRenderer);
}

Ending* EndingBox::ending() const {
    return ending_.get();
}

void EndingBox::ending(Ending* value) {
    ending_ = value;
}

// References set through Reflect win; the rest are looked up on the box's own object. This has to
// come before Start, which subscribes to the sliceable found here. The label has no such fallback:
// without blockText the value is kept but not shown.
void EndingBox::Awake() {
    if (!sliceable) sliceable = GetComponent<Sliceable>();
    if (!sliceableColor) sliceableColor = GetComponent<SliceableColor>();
    if (!sliceableParticles) sliceableParticles = GetComponent<SliceableParticles>();
    if (!sliceableSound) sliceableSound = GetComponent<SliceableSound>();
    if (!sliceableAddSection) sliceableAddSection = GetComponent<SliceableAddSection>();
    if (!blockRenderer) blockRenderer = GetComponent<engine::MeshRenderer>();
}

void EndingBox::Start() {
    Sliceable* target = sliceable.get();
    if (!target) return;
    target->onSliceTryFirst.Add(this, &EndingBox::OnSliceTry);
    target->onSliced.Add(this, &EndingBox::OnSlice);
    // Remembered apart from the public sliceable field, so OnDestroy unsubscribes from the object
    // that was really hooked even if the field has been changed since.
    subscribedTo_ = target;
}

void EndingBox::OnDestroy() {
    if (Sliceable* target = subscribedTo_.get()) {
        target->onSliceTryFirst.RemoveAll(this);
        target->onSliced.RemoveAll(this);
    }
    subscribedTo_.reset();
}

// NaN is stored as 0, so value() stays a plain number and the greater-than-zero test in OnSlice
// rejects the box. With five boxes per step, the tower sends NaN for boxes 0 to 3 and the first
// multiplier for box 4.
void EndingBox::SetValue(float v) {
    engine::TextLabel* label = blockText.get();
    if (std::isnan(v)) {
        value_ = 0.0f;
        if (label) label->text("");
        return;
    }
    value_ = v;
    if (label) label->text(endingcounter::MultiplierText(v));
}

// Needs the references in place when the tower calls it: an empty one is skipped and not coloured
// later. The particles get one colour key and one alpha key, which makes their gradient a single
// flat colour.
void EndingBox::SetColor(const engine::Color& c) {
    if (engine::MeshRenderer* renderer = blockRenderer.get())
        if (engine::Material* material = renderer->material()) material->color(c);
    if (SliceableColor* color = sliceableColor.get()) color->SetColor(c);
    if (SliceableParticles* particles = sliceableParticles.get())
        particles->colors = engine::Gradient({{c, 0.0f}}, {{c.a, 0.0f}});
}

void EndingBox::SetPitch(float p) {
    if (SliceableSound* sound = sliceableSound.get()) sound->pitch = p;
}

void EndingBox::SetPosY(float h) {
    engine::Vector3 p = transform()->localPosition();
    p.y = h;
    transform()->localPosition(p);
}

// Scales the renderer's transform. When Awake took the renderer from the box's own object, that is
// the box's own transform, and its children scale along.
void EndingBox::SetSize(const engine::Vector3& s) {
    if (engine::MeshRenderer* renderer = blockRenderer.get()) renderer->transform()->localScale(s);
}

// Without a renderer the size reads as zero, while GetColor falls back to white.
engine::Vector3 EndingBox::GetSize() const {
    const engine::MeshRenderer* renderer = blockRenderer.get();
    return renderer ? renderer->transform()->localScale() : engine::Vector3::zero;
}

float EndingBox::GetPosY() const {
    return transform()->localPosition().y;
}

engine::Color EndingBox::GetColor() const {
    engine::MeshRenderer* renderer = blockRenderer.get();
    engine::Material* material = renderer ? renderer->material() : nullptr;
    return material ? material->color() : engine::Color::white;
}

void EndingBox::OnSlice(const SliceResult& result) {
    // A box that no tower has taken sets nothing, even if it carries a value.
    if (!result.sliced || !ending_ || !(value_ > 0.0f)) return;
    if (EndingMultiplicatorManager* manager = EndingMultiplicatorManager::instance.get())
        manager->multiplicator(value_);
}

void EndingBox::OnSliceTry() {
    const Paper* paper = Paper::main.get();
    // Two or more sections, or rainbow mode, leave the box an ordinary one. A strip with one
    // section or none goes on to the ending below.
    if (!paper || paper->paperSections.size() > 1 || paper->isRainbow()) return;

    // The strip is down to its last section: it stops in this box and the level is won.
    if (SliceableAddSection* add = sliceableAddSection.get()) add->count = 0;
    if (auto* stuck = GetComponent<SliceableStuck>())
        stuck->stuckDuration = std::numeric_limits<float>::infinity();
    if (auto* kinematic = GetComponent<SliceableKinematic>()) {
        kinematic->negKinematic = true;
        kinematic->posKinematic = true;
    }
    if (auto* body = GetComponent<SliceableRigidbody>()) {
        body->negKinematic = true;
        body->posKinematic = true;
    }
    if (auto* destroy = GetComponent<SliceableDestroy>()) {
        destroy->posDelay = std::numeric_limits<float>::max();
        destroy->negDelay = std::numeric_limits<float>::max();
    }
    // Looked up first so that a box which already has the component, or gets a second try, does
    // not end up with two. The new one receives the sliceable before its Start is called by hand.
    if (!GetComponent<SliceableSpace>()) {
        auto* space = gameObject()->AddComponent<SliceableSpace>();
        space->sliceable = sliceable;
        space->Start();
    }
    // Comes last, so the box is fully set up before the menu listeners react to the win.
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::GameWon);
}
