// A gate's effect and layout. The effect counts the strip's sections as its logical length over its
// resolution, rounded half to even, and works in whole sections: a multiplication adds
// (value − 1) × n, a division removes the part of n that dividing by the value takes away, rounded
// down. That part is n − ceil(n / value), computed in integers so that 3 ÷ 3 leaves exactly 1 (in
// floats 3 × (1 − 1/3) comes out just under 2). A division needs an operand of at least 1: below
// that it would add sections or divide by zero, so it changes nothing and says so in the log.
//
// The layout puts everything in the gate's local frame: the plane stands in the XY plane (the plane
// mesh lies in XZ and is 10 units across, hence planeScale), the bars, fades and label sit a few
// thousandths in front of it (towards −z, where the strip comes from) in the order fade, bar,
// label, and the passage volume starts at the plane and reaches along +z.
#include "game/content/gates/Gate.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/paper/strip/Paper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

PC_REGISTER_COMPONENT(Gate)
PC_REGISTER_METHOD(Gate, "Collect", &Gate::Collect)
PC_REGISTER_METHOD(Gate, "Close", &Gate::Close)

namespace {

/// The division sign, UTF-8.
constexpr const char* kDivisionSign = "\xC3\xB7";

/// The strip's whole sections: its logical length over its resolution, rounded half to even.
int SectionCount(const Paper& paper) {
    if (!(paper.resolution > 0.0f) || !std::isfinite(paper.resolution)) return 0;
    const float ratio = paper.paperSize.z / paper.resolution;
    if (!(ratio > 0.0f)) return 0;
    const float limit = static_cast<float>(Paper::kMaxSections);
    return engine::Mathf::RoundToInt(std::min(ratio, limit));
}

int ClampCount(int64_t count) {
    return static_cast<int>(std::clamp<int64_t>(count, -Paper::kMaxSections, Paper::kMaxSections));
}

}  // namespace

bool Gate::bonus() const {
    switch (gateType) {
        case GateType::ADDITION:
            return value >= 0;
        case GateType::SUBSTRACTION:
            return value <= 0;
        case GateType::MULTIPLICATION:
            return value > 0;
        case GateType::DIVISION:
            return value < 2;
    }
    return false;
}

std::string Gate::Text() const {
    const char* sign = "";
    long long shown = value;
    switch (gateType) {
        case GateType::ADDITION:
            sign = value < 0 ? "-" : "+";
            shown = std::llabs(shown);
            break;
        case GateType::SUBSTRACTION:
            sign = value <= 0 ? "+" : "-";
            shown = std::llabs(shown);
            break;
        case GateType::MULTIPLICATION:
            sign = "x";
            break;
        case GateType::DIVISION:
            sign = kDivisionSign;
            break;
    }
    std::string out(sign);
    out.append(std::to_string(shown));
    return out;
}

int Gate::SectionChange(int sections) const {
    const int64_t n = std::max(sections, 0);
    switch (gateType) {
        case GateType::ADDITION:
            return ClampCount(value);
        case GateType::SUBSTRACTION:
            return ClampCount(-static_cast<int64_t>(value));
        case GateType::MULTIPLICATION:
            return ClampCount((static_cast<int64_t>(value) - 1) * n);
        case GateType::DIVISION: {
            if (value < 1) return 0;
            const int64_t kept = (n + value - 1) / value;  // ceil(n / value)
            return ClampCount(-(n - kept));
        }
    }
    return 0;
}

void Gate::Apply(Paper& paper) const {
    const int change = SectionChange(SectionCount(paper));
    switch (gateType) {
        case GateType::ADDITION:
            paper.AddSections(change);
            break;
        case GateType::SUBSTRACTION:
            paper.RemoveSections(-change);
            break;
        case GateType::MULTIPLICATION:
            paper.AddSections(change);
            break;
        case GateType::DIVISION:
            paper.RemoveSections(-change);
            break;
    }
}

void Gate::Collect() {
    if (collected || closed) return;
    Paper* paper = Paper::main.get();
    if (!paper) return;
    collected = true;
    if (gateType == GateType::DIVISION && value < 1)
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, engine::Fmt("Gate.division:{}", GetInstanceID()),
            engine::Fmt("CONTENT: [{}] Gate: a division by {} changes nothing (it needs 1 or more)",
                        gameObject()->name(), value));
    Apply(*paper);
    const engine::Asset<SoundEffect>& sound = bonus() ? bonusSound : malusSound;
    if (SoundManager* manager = SoundManager::instance.get(); manager && sound)
        manager->PlaySound(sound.get(), transform()->position());
}

void Gate::Close() {
    closed = true;
    if (engine::BoxCollider* box = boxCollider.get()) box->enabled(false);
}

void Gate::Init() {
    SetPlane();
    SetLeftSide();
    SetRightSide();
    SetLeftFade();
    SetRightFade();
    SetText();
    SetBoxCollider();
}

namespace {

/// Gives the first renderer of `part` (itself or below) `look`, when it is set.
void Dress(engine::Transform* part, const engine::Asset<engine::Material>& look) {
    if (!look) return;
    if (auto* renderer = part->gameObject()->GetComponentInChildren<engine::Renderer>(true))
        renderer->sharedMaterial(look);
}

}  // namespace

void Gate::SetPlane() {
    engine::Transform* plane = center.get();
    if (!plane) return;
    plane->localPosition({0.0f, 0.0f, 0.0f});
    plane->localEulerAngles({90.0f, 0.0f, 0.0f});
    plane->localScale({size.x * planeScale, 1.0f, planeScale * size.y});
    Dress(plane, bonus() ? centerBonusMaterial : centerMalusMaterial);
}

void Gate::SetBar(engine::Transform* bar, float x, float z, float width,
                  const engine::Asset<engine::Material>& bonusLook,
                  const engine::Asset<engine::Material>& malusLook) {
    if (!bar) return;
    bar->localPosition({x, 0.0f, z});
    bar->localEulerAngles({90.0f, 0.0f, 0.0f});
    bar->localScale({width * planeScale, 1.0f, planeScale * size.y});
    Dress(bar, bonus() ? bonusLook : malusLook);
}

void Gate::SetLeftSide() {
    SetBar(leftSide.get(), size.x * 0.5f, -0.002f, sideSize, sideBonusMaterial, sideMalusMaterial);
}

void Gate::SetRightSide() {
    SetBar(rightSide.get(), size.x * -0.5f, -0.002f, sideSize, sideBonusMaterial, sideMalusMaterial);
}

void Gate::SetLeftFade() {
    SetBar(leftFade.get(), size.x * 0.5f, -0.001f, fadeSize, fadeBonusMaterial, fadeMalusMaterial);
}

void Gate::SetRightFade() {
    SetBar(rightFade.get(), size.x * -0.5f, -0.001f, fadeSize, fadeBonusMaterial, fadeMalusMaterial);
}

void Gate::SetText() {
    engine::TextLabel* label = text.get();
    if (!label) return;
    engine::Transform* t = label->transform();
    t->localPosition({0.0f, 0.0f, -0.003f});
    t->localEulerAngles({0.0f, 0.0f, 0.0f});
    label->wrapWidth(0.0f);
    label->text(Text());
    // The label's rectangle is the opening: a text wider or taller than it is scaled down to fit.
    float fit = 1.0f;
    const float w = label->preferredWidth(), h = label->preferredHeight();
    if (w > 0.0f && size.x > 0.0f) fit = std::min(fit, size.x / w);
    if (h > 0.0f && size.y > 0.0f) fit = std::min(fit, size.y / h);
    t->localScale(engine::Vector3::one * fit);
}

void Gate::SetBoxCollider() {
    engine::BoxCollider* box = boxCollider.get();
    if (!box) return;
    const float depth = box->size().z;
    box->size({size.x, size.y, depth});
    box->center({0.0f, 0.0f, depth / 2.0f});
}

void Gate::Awake() {
    Init();
}

void Gate::Reflect(engine::Visitor& v) {
    v.Field("center", center);
    v.Field("leftSide", leftSide);
    v.Field("rightSide", rightSide);
    v.Field("leftFade", leftFade);
    v.Field("rightFade", rightFade);
    v.Field("text", text);
    v.Field("boxCollider", boxCollider);
    v.Field("centerBonusMaterial", centerBonusMaterial);
    v.Field("sideBonusMaterial", sideBonusMaterial);
    v.Field("fadeBonusMaterial", fadeBonusMaterial);
    v.Field("centerMalusMaterial", centerMalusMaterial);
    v.Field("sideMalusMaterial", sideMalusMaterial);
    v.Field("fadeMalusMaterial", fadeMalusMaterial);
    v.Field("size", size);
    v.Field("sideSize", sideSize);
    v.Field("fadeSize", fadeSize);
    v.Field("gateType", gateType);
    v.Field("value", value);
    v.Field("planeScale", planeScale);
    v.Field("bonusSound", bonusSound);
    v.Field("malusSound", malusSound);
}
