/*
 * Rebuilds the strip for a revive and holds it until the player's first hold. Start turns the
 * length recorded in `Paper::paperSizeBeforeGameOver` into a section count, and only then hands
 * the strip to the camera and starts its flight. Update waits for the hold and calls Release,
 * which acts once.
 */
#include "game/paper/launch/Reviver.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/launch/LaunchSupport.h"
#include "game/paper/strip/Paper.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(Reviver)

int Reviver::SectionCount(float lenght, float resolution, bool paperAB) {
    const int minimum = paperAB ? kMinSectionsPaperAB : kMinSections;
    // Written as a negated comparison so that a NaN resolution also ends here instead of reaching
    // the division.
    if (!(resolution > 0.0f) || !std::isfinite(lenght)) return minimum;
    // In single precision, as the strip counts its sections: 0.95 / 0.1 is 9.5 there.
    const float count = std::clamp(lenght / resolution, 0.0f, static_cast<float>(Paper::kMaxSections));
    return std::max(engine::Mathf::RoundToInt(count), minimum);
}

void Reviver::Start() {
    paper = gameObject()->GetComponentInChildren<Paper>(true);
    Paper* strip = paper.get();
    if (!strip) return;
    launch::UnlockInput();
    const int count = SectionCount(Paper::paperSizeBeforeGameOver.z, strip->resolution, MyAB::PaperAB());
    // Only the difference is added: 3 sections present and a count of 8 add 5, while a surplus is
    // removed.
    strip->AddSections(count - static_cast<int>(strip->paperSections.size()));
    launch::CameraOnHead(*strip);
    launch::PlayFlight(*strip);
}

void Reviver::Update() {
    if (released || !paper) return;
    if (launch::MenuTime() > launch::kIgnoreHoldSeconds && launch::FingerHeld()) Release();
}

void Reviver::Release() {
    if (released) return;
    if (Paper* strip = paper.get()) strip->transform()->SetParent(nullptr, true);
    released = true;
}

void Reviver::Reflect(engine::Visitor& v) {
    v.Field("released", released);
}
