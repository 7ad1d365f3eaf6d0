// The vibration stand-in: a record of what the device was asked to do. The records are bounded
// (a long run at a hundred haptics a second would grow without end); when one is full its older
// half goes, while the per-kind totals keep counting every request.
#include "services/haptics/Vibration.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"

#include <array>
#include <string>

namespace haptics {
namespace {

struct Record {
    std::vector<HapticRequest> requests;
    std::vector<HapticEngineEvent> engineEvents;
    std::array<int64_t, kHapticKindCount> totals{};
    bool engineRunning = false;
};

Record& R() {
    static Record record;
    return record;
}

template <typename T>
void Keep(std::vector<T>& record, const T& entry) {
    if (record.size() >= Vibration::kRecordLimit)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(record.size() / 2));
    record.push_back(entry);
}

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    return PcEnumNames(static_cast<const HapticKind*>(nullptr)).NameOf(static_cast<int>(kind));
}

void Vibration::Haptic(HapticKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kHapticKindCount) return;
    Keep(R().requests, HapticRequest{kind, engine::Time::time});
    ++R().totals[static_cast<size_t>(index)];
    engine::RunReport::AddCounter("haptics.requests." + std::string(HapticKindName(kind)));
}

void Vibration::InitializeHapticEngine() {
    Keep(R().engineEvents, HapticEngineEvent{HapticEngineCall::Initialize, engine::Time::time});
    R().engineRunning = true;
}

void Vibration::ReleaseHapticEngine() {
    Keep(R().engineEvents, HapticEngineEvent{HapticEngineCall::Release, engine::Time::time});
    R().engineRunning = false;
}

bool Vibration::hapticEngineRunning() {
    return R().engineRunning;
}

const std::vector<HapticRequest>& Vibration::requests() {
    return R().requests;
}

const std::vector<HapticEngineEvent>& Vibration::engineEvents() {
    return R().engineEvents;
}

int64_t Vibration::CountRequests(HapticKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kHapticKindCount) return 0;
    return R().totals[static_cast<size_t>(index)];
}

int64_t Vibration::TotalRequests() {
    int64_t total = 0;
    for (const int64_t n : R().totals)
        total += n;
    return total;
}

void Vibration::Reset() {
    R() = Record{};
}

// The record of the vibration device.
PC_PROCESS_STATE_RESET(Services, "vibration record", [] { Vibration::Reset(); });

}  // namespace haptics
