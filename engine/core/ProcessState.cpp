// The resets are kept in a function-local list, so that modules may add theirs from static
// initialisers in any order. Reset() sorts them by layer (highest first) and then by name, so
// the order never depends on the link order.

#include "engine/core/ProcessState.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

struct Entry {
    ProcessState::Layer layer;
    std::string name;
    ProcessState::ResetFunction reset;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

const char* LayerName(ProcessState::Layer layer) {
    switch (layer) {
        case ProcessState::Layer::Core:
            return "core";
        case ProcessState::Layer::Engine:
            return "engine";
        case ProcessState::Layer::Services:
            return "services";
        case ProcessState::Layer::Game:
            return "game";
    }
    return "core";
}

std::vector<const Entry*> InRunOrder() {
    std::vector<const Entry*> out;
    for (const Entry& e : Entries())
        out.push_back(&e);
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
        return std::make_tuple(-static_cast<int>(a->layer), std::cref(a->name)) <
               std::make_tuple(-static_cast<int>(b->layer), std::cref(b->name));
    });
    return out;
}

}  // namespace

bool ProcessState::Add(Layer layer, const char* name, ResetFunction reset) {
    PC_ASSERT(reset != nullptr, "a process state reset needs a function");
    Entries().push_back({layer, name, reset});
    return true;
}

void ProcessState::Reset() {
    PC_ASSERT(Engine::current() == nullptr, "the process state is reset while no engine runs");
    for (const Entry* e : InRunOrder())
        e->reset();
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> out;
    for (const Entry* e : InRunOrder())
        out.push_back(std::string(LayerName(e->layer)) + "/" + e->name);
    return out;
}

// The core's own state: the game clock and the keys LogOnce has seen.
PC_PROCESS_STATE_RESET(Core, "time", [] { Time::Reset(); });
PC_PROCESS_STATE_RESET(Core, "log once keys", [] { Debug::ResetOnce(); });

}  // namespace engine
