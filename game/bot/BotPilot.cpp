// The pilot works in two passes each frame. First it decides what it would like: a chosen gate's
// middle, a pickup, the tower's middle, or the cruise height. Then it walks the stretch the head
// will cover in the next moment and, at the first place where that height is blocked (a solid
// with clearance, water with clearance, the height limit), moves the target to the nearest free
// height there. The finger follows the target with the head's height foreseen a little ahead, and
// a small dead band around it so that it does not flutter.

#include "game/bot/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

int BotPilot::SectionsAfterGate(GateType type, int value, int sections) {
    const int64_t n = std::max(sections, 0);
    int64_t after = n;
    switch (type) {
        case GateType::ADDITION:
            after = n + value;
            break;
        case GateType::SUBSTRACTION:
            after = n - value;
            break;
        case GateType::MULTIPLICATION:
            after = n + (static_cast<int64_t>(value) - 1) * n;
            break;
        case GateType::DIVISION:
            // What is kept is n / value rounded up (the removed part is rounded down).
            if (value >= 1) after = (n + value - 1) / value;
            break;
    }
    return static_cast<int>(std::clamp<int64_t>(after, 0, std::numeric_limits<int>::max()));
}

void BotPilot::Reset() {
    holding_ = false;
    groundKnown_ = false;
    ground_ = 0.0f;
    target_ = 0.0f;
    aim_ = "cruise";
}

float BotPilot::Wanted(const BotView& view, float ground) {
    // The gates of the nearest row ahead: the one that leaves the most sections.
    const BotView::Gate* best = nullptr;
    int bestSections = 0;
    float rowZ = 1e9f;
    for (const BotView::Gate& g : view.gates)
        if (g.z > view.headZ - 0.3f) rowZ = std::min(rowZ, g.z);
    for (const BotView::Gate& g : view.gates) {
        if (g.z > rowZ + 1.0f || g.z <= view.headZ - 0.3f) continue;
        const int after = SectionsAfterGate(g.type, g.value, view.sections);
        const float middle = 0.5f * (g.yMin + g.yMax);
        const bool better =
            !best || after > bestSections ||
            (after == bestSections &&
             std::fabs(middle - view.headY) < std::fabs(0.5f * (best->yMin + best->yMax) - view.headY));
        if (better) {
            best = &g;
            bestSections = after;
        }
    }
    if (best && best->z - view.headZ < 16.0f) {
        aim_ = "gate";
        return 0.5f * (best->yMin + best->yMax);
    }
    if (view.inEnding) {
        aim_ = "tower";
        return ground + kEndingHeight;
    }
    const float cruise = ground + kCruiseHeight;
    const BotView::Pickup* nearest = nullptr;
    for (const BotView::Pickup& p : view.pickups) {
        if (p.z < view.headZ + 0.5f || p.z > view.headZ + 7.0f || std::fabs(p.y - cruise) > 2.5f) continue;
        if (!nearest || p.z < nearest->z) nearest = &p;
    }
    if (nearest) {
        aim_ = "pickup";
        return nearest->y;
    }
    aim_ = "cruise";
    return cruise;
}

float BotPilot::Clear(const BotView& view, float wanted, float ground) {
    const float reach = std::clamp(view.headVz * 1.2f, 3.0f, 14.0f);
    std::vector<std::pair<float, float>> blocked;
    for (float dz = 0.0f; dz <= reach; dz += 0.5f) {
        const float z = view.headZ + dz;
        blocked.clear();
        for (const BotView::Solid& s : view.solids)
            if (z >= s.zMin - 0.5f && z <= s.zMax + 0.5f)
                blocked.emplace_back(s.yMin - kClearance, s.yMax + kClearance);
        for (const BotView::Water& w : view.water)
            if (z >= w.zMin - 0.5f && z <= w.zMax + 0.5f)
                blocked.emplace_back(-1e6f, w.top + kWaterClearance);
        blocked.emplace_back(view.ceilingY - 0.5f, 1e6f);
        blocked.emplace_back(-1e6f, ground + 0.6f);
        // Merge into disjoint stretches, lowest first.
        std::sort(blocked.begin(), blocked.end());
        std::vector<std::pair<float, float>> merged;
        for (const auto& b : blocked) {
            if (!merged.empty() && b.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, b.second);
            else
                merged.push_back(b);
        }
        const auto inside = std::find_if(merged.begin(), merged.end(), [&](const auto& b) {
            return wanted > b.first && wanted < b.second;
        });
        if (inside == merged.end()) continue;
        // The nearest free height: just below or just above the blocked stretch, when free.
        float below = inside->first - 0.05f, above = inside->second + 0.05f;
        const bool belowFree = inside != merged.begin() ? (below > std::prev(inside)->second) : true;
        const bool aboveFree = std::next(inside) != merged.end() ? (above < std::next(inside)->first) : true;
        if (belowFree && aboveFree) {
            // Between two free sides, the middle of the gap that is nearer.
            const float gapBelow = inside != merged.begin() ? std::prev(inside)->second : below - 1.0f;
            const float gapAbove =
                std::next(inside) != merged.end() ? std::next(inside)->first : above + 1.0f;
            below = std::max(0.5f * (gapBelow + inside->first), below - 1.0f);
            above = std::min(0.5f * (inside->second + gapAbove), above + 1.0f);
            wanted = (wanted - inside->first < inside->second - wanted) ? below : above;
        } else if (aboveFree) {
            const float gapAbove =
                std::next(inside) != merged.end() ? std::next(inside)->first : above + 1.0f;
            wanted = std::min(0.5f * (inside->second + gapAbove), above + 1.0f);
        } else if (belowFree) {
            const float gapBelow = inside != merged.begin() ? std::prev(inside)->second : below - 1.0f;
            wanted = std::max(0.5f * (gapBelow + inside->first), below - 1.0f);
        }
        aim_ = "clear";
        return wanted;
    }
    return wanted;
}

bool BotPilot::Decide(const BotView& view) {
    if (!view.hasHead) {
        holding_ = false;
        return holding_;
    }
    if (!view.groundMissing) {
        ground_ = view.groundY;
        groundKnown_ = true;
    }
    const float ground = groundKnown_ ? ground_ : 0.0f;
    target_ = Clear(view, Wanted(view, ground), ground);
    const float foreseen = view.headY + view.headVy * kLead;
    constexpr float kDeadBand = 0.1f;
    if (holding_ && foreseen > target_ + kDeadBand) holding_ = false;
    if (!holding_ && foreseen < target_ - kDeadBand) holding_ = true;
    return holding_;
}
