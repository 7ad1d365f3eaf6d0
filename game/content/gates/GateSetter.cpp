/*
 * Deals random operations and operands to a group of gates at Start and later shuts the gates that
 * were not taken. SetGates walks the gates in list order, moves one range out of gateValues for
 * each, draws the operand from it and has the gate lay itself out again. CloseOthers uses only the
 * gate list and compares game objects.
 */
#include "game/content/gates/GateSetter.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/content/gates/Gate.h"

#include <algorithm>
#include <climits>
#include <cstddef>

PC_REGISTER_COMPONENT(GateSetter)
PC_REGISTER_METHOD(GateSetter, "CloseOthers", &GateSetter::CloseOthers)

void GateSetter::GateValue::Reflect(engine::Visitor& v) {
    v.Field("gateType", gateType);
    v.Field("min", min);
    v.Field("max", max);
}

void GateSetter::SetGates() {
    for (const engine::Ref<Gate>& ref : gates) {
        Gate* gate = ref.get();
        if (!gate) continue;
        GateValue range(GateType::ADDITION, 0, 0);
        if (!gateValues.empty()) {
            const int pick = engine::Random::Range(0, static_cast<int>(gateValues.size()));
            range = gateValues[static_cast<size_t>(pick)];
            // Removing the drawn range prevents reuse: with ranges A, B, C and pick 1, B is used
            // and A, C stay for later gates. Calling SetGates again draws only from what is left.
            gateValues.erase(gateValues.begin() + pick);
        }
        if (range.max < range.min) std::swap(range.min, range.max);
        // Relies on the swap above having put the lower end in min: -2 to 4 becomes 1 to 4, and -2
        // to 0 becomes 1 to 1.
        if (range.gateType == GateType::DIVISION && range.min < 1) {
            engine::Debug::LogWarning(
                engine::Fmt("CONTENT: [{}] GateSetter: a division range from {} to {} is raised to 1 or more",
                            name(), range.min, range.max));
            range.min = 1;
            range.max = std::max(range.max, 1);
        }
        gate->gateType = range.gateType;
        // Random::Range excludes its upper end; the largest int has no successor.
        gate->value = range.max == INT_MAX ? engine::Random::Range(range.min, range.max)
                                           : engine::Random::Range(range.min, range.max + 1);
        // The label and materials depend on gateType and value, so the layout must run after both
        // are assigned.
        gate->Init();
    }
}

void GateSetter::CloseOthers(engine::GameObject* taken) {
    for (const engine::Ref<Gate>& ref : gates) {
        Gate* gate = ref.get();
        if (gate && gate->gameObject() != taken) gate->Close();
    }
}

void GateSetter::Start() {
    SetGates();
}

void GateSetter::Reflect(engine::Visitor& v) {
    v.Field("gates", gates);
    v.Field("gateValues", gateValues);
}
