#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/gates/GateType.h"

#include <vector>

namespace engine {
class GameObject;
class Visitor;
}  // namespace engine

class Gate;

/// Gives a group of gates random operations and operands when the level starts, from a list of
/// allowed ranges (each range used once), so the same section plays differently each time. The
/// gates of a group are alternatives: once the strip takes one, CloseOthers shuts the rest.
class GateSetter : public engine::GameBehaviour {
    PC_COMPONENT(GateSetter)
public:
    /// An operation with the inclusive range its operand is drawn from.
    struct GateValue {
        GateType gateType = GateType::ADDITION;
        int min = 0;
        int max = 0;

        GateValue() = default;
        GateValue(int _min, int _max) : min(_min), max(_max) {}
        GateValue(GateType type, int _min, int _max) : gateType(type), min(_min), max(_max) {}

        void Reflect(engine::Visitor& v);
    };

    /// The gates to set, in order; unset entries are skipped.
    std::vector<engine::Ref<Gate>> gates;
    /// The ranges left to draw from; each draw removes the range it used.
    std::vector<GateValue> gateValues;

    /// Draws a range and an operand for each gate and lays it out again. With more gates than
    /// ranges, the rest become "+0". A DIVISION range is raised to 1 or more (logged).
    void SetGates();
    /// Shuts every gate of the group except the one on `taken` (its hook calls this after
    /// collecting it).
    void CloseOthers(engine::GameObject* taken);

    /// Sets the gates.
    void Start() override;

    /// The serialised fields: gates, gateValues.
    void Reflect(engine::Visitor& v);
};
