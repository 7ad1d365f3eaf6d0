/*
 * Turns elapsed time into a pointer position and a cell, and reports a cell's value only when the
 * cell changes. Update advances sweepTime and Apply does the rest. Disabling leaves sweepTime as
 * it is, so the sweep resumes where it stopped.
 */
#include "game/ui/multiplier/MultiplierSelector.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/multiplier/RewardSetMultplier.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(MultiplierSelector)

void MultiplierSelector::Reflect(engine::Visitor& v) {
    v.Field("pointer", pointer);
    v.Field("values", values);
    v.Field("trackWidth", trackWidth);
    v.Field("sweepSeconds", sweepSeconds);
}

float MultiplierSelector::PositionAt(float seconds) const {
    if (sweepSeconds <= 0.0f) return 0.0f;
    // To and fro: 0 -> 1 in one sweep, back to 0 in the next.
    const float cycle = std::fmod(std::max(seconds, 0.0f), 2.0f * sweepSeconds) / sweepSeconds;
    // With 0.9 seconds a sweep, 0.45 s gives 0.5; 1.35 s gives cycle 1.5, folded back to 0.5.
    return cycle <= 1.0f ? cycle : 2.0f - cycle;
}

int MultiplierSelector::CellAt(float position) const {
    const int count = static_cast<int>(values.size());
    if (count == 0) return -1;
    const int cell =
        static_cast<int>(std::floor(std::clamp(position, 0.0f, 1.0f) * static_cast<float>(count)));
    // Position 1 with five cells gives 5, one past the end, so it counts as cell 4.
    return std::min(cell, count - 1);
}

void MultiplierSelector::OnEnable() {
    // Forces a report even when the pointer is still in the cell reported last.
    lastCell_ = -1;
    Apply();
}

void MultiplierSelector::Update() {
    sweepTime += engine::Time::deltaTime;
    Apply();
}

void MultiplierSelector::Apply() {
    const float position = PositionAt(sweepTime);
    if (engine::RectTransform* moving = pointer.get()) {
        engine::Vector2 at = moving->anchoredPosition();
        at.x = (position - 0.5f) * trackWidth;
        moving->anchoredPosition(at);
    }
    const int cell = CellAt(position);
    if (cell < 0 || cell == lastCell_) return;
    lastCell_ = cell;
    if (auto* setter = GetComponent<RewardSetMultplier>())
        setter->changeMultplier(values[static_cast<size_t>(cell)]);
}
