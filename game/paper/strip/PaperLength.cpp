// The strip's length model. L (paperSize.z) is what gameplay asks for and may run past the cap;
// P (the sum of the section lengths) follows min(L, maxPaperSize.z). Length operations grow or
// shrink the end section before making or removing sections; section operations work in whole
// sections of `_sectionLenght` and count the ones beyond the cap as existing only logically.
//
// Section counts beyond the cap go through OverflowSections: the overflow is scaled by 100000,
// rounded half to even, divided back and rounded up, so that float noise in a difference of
// whole sections (2 × 0.1 coming out as 2.0000002) does not count as a third section.
//
// Counts are clamped to ±kMaxSections before anything else, so negating one (a negative count
// turns an add into a remove and back) never overflows, and section lengths that are not finite
// and positive are refused: with them no count or length below could be trusted.

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <algorithm>
#include <cmath>

namespace {
/// What is left to build or remove below this is float noise.
constexpr float kLengthEpsilon = 1e-6f;

/// `count` within [-kMaxSections, kMaxSections].
int SaneCount(int count) {
    return std::clamp(count, -Paper::kMaxSections, Paper::kMaxSections);
}

/// Whole sections in `ratio` (a length over a section length), within ±kMaxSections.
int SaneRound(float ratio) {
    if (std::isnan(ratio)) return 0;
    const float limit = static_cast<float>(Paper::kMaxSections);
    return engine::Mathf::RoundToInt(std::clamp(ratio, -limit, limit));
}

}  // namespace

bool Paper::UsableLenght(float value, const char* what) const {
    if (std::isfinite(value) && value > 0.0f) return true;
    engine::Debug::LogOnce(
        engine::LogLevel::Error, engine::Fmt("Paper.badLenght:{}:{}", GetInstanceID(), what),
        engine::Fmt("PAPER: [{}] Paper: {} {} is not a positive length; ignored", name(), what, value));
    return false;
}

float Paper::GetLenght() const {
    return paperSize.z;
}

float Paper::GetRealLenght() const {
    float total = 0.0f;
    for (const engine::Ref<PaperSection>& s : paperSections)
        if (PaperSection* section = s.get()) total += section->lenght();
    return total;
}

PaperSection* Paper::EndSection(bool atEnd) const {
    if (paperSections.empty()) return nullptr;
    return atEnd ? paperSections.back().get() : paperSections.front().get();
}

int Paper::OverflowSections(float over, float change, float sectionLenght) {
    if (!(sectionLenght > 0.0f) || std::isnan(over) || std::isnan(change)) return 0;
    const float clamped = engine::Mathf::Clamp(over, 0.0f, change);
    const float r = engine::Mathf::Round(kOverflowPrecision * clamped / sectionLenght);
    const float sections = std::ceil(r / kOverflowPrecision);
    return static_cast<int>(std::clamp(sections, 0.0f, static_cast<float>(kMaxSections)));
}

// ---------------------------------------------------------------------------------------------
// Length

void Paper::AddLenght(float _lenght, bool _atEnd) {
    AddLenght(_lenght, _atEnd, resolution);
}

void Paper::AddLenght(float _lenght, bool _atEnd, float _sectionLenght) {
    if (_lenght == 0.0f) return;
    if (std::isnan(_lenght) || std::isinf(_lenght)) {
        UsableLenght(_lenght, "a change of length");
        return;
    }
    if (!UsableLenght(_sectionLenght, "section length")) return;
    if (_lenght < 0.0f) {
        RemoveLenght(-_lenght, _atEnd, _sectionLenght);
        return;
    }
    const float oldLenght = paperSize.z;
    paperSize.z += _lenght;
    float amount = _lenght;
    if (paperSize.z > maxPaperSize.z) amount = std::max(0.0f, maxPaperSize.z - oldLenght);
    // Without a cap a huge change would build sections without end.
    amount = std::min(amount, static_cast<float>(kMaxSections) * _sectionLenght);

    if (paperSections.empty() && amount > kLengthEpsilon) {
        if (PaperSection* first = CreatePaperSection(headRef)) {
            // The first section takes the strip's cross-section so that its collider and blade
            // are never flat boxes.
            first->SetSize({paperSize.x, paperSize.y, 0.0f}, false);
            InsertPaperSection(static_cast<int>(paperSections.size()), first);
        }
    }

    while (amount > kLengthEpsilon) {
        PaperSection* end = EndSection(_atEnd);
        if (end && end->lenght() < _sectionLenght - 0.001f) {
            const float grow = std::min(_sectionLenght - end->lenght(), amount);
            end->SetLenght(end->lenght() + grow, true);
            amount -= grow;
            continue;
        }
        PaperSection* section = CreatePaperSection();
        if (!section) break;
        const float lenght = std::min(_sectionLenght, amount);
        section->SetSize({paperSize.x, paperSize.y, lenght}, false);
        InsertPaperSection(_atEnd ? static_cast<int>(paperSections.size()) : 0, section);
        amount -= lenght;
    }
    onPaperLenghtChange.Invoke(_lenght);
}

void Paper::RemoveLenght(float _lenght, bool _atEnd) {
    RemoveLenght(_lenght, _atEnd, resolution);
}

void Paper::RemoveLenght(float _lenght, bool _atEnd, float _sectionLenght) {
    if (_lenght == 0.0f) return;
    if (std::isnan(_lenght) || std::isinf(_lenght)) {
        UsableLenght(_lenght, "a change of length");
        return;
    }
    if (_lenght < 0.0f) {
        AddLenght(-_lenght, _atEnd, _sectionLenght);
        return;
    }
    const float oldLenght = paperSize.z;
    paperSize.z -= _lenght;
    float amount = _lenght;
    if (oldLenght > maxPaperSize.z) amount = std::max(0.0f, maxPaperSize.z - paperSize.z);

    while (amount > kLengthEpsilon && !paperSections.empty()) {
        PaperSection* end = EndSection(_atEnd);
        if (!end) break;
        const float lenght = end->lenght();
        if (amount < lenght - kLengthEpsilon) {
            end->SetLenght(lenght - amount, true);
            amount = 0.0f;
        } else {
            RemovePaperSection(_atEnd ? static_cast<int>(paperSections.size()) - 1 : 0, true);
            amount -= lenght;
        }
    }
    onPaperLenghtChange.Invoke(-_lenght);
}

void Paper::SetLenght(float _lenght, bool _atEnd) {
    SetLenght(_lenght, _atEnd, resolution);
}

void Paper::SetLenght(float _lenght, bool _atEnd, float _sectionLenght) {
    if (!(_lenght >= 0.0f) || std::isinf(_lenght)) return;
    const float delta = _lenght - paperSize.z;
    if (delta != 0.0f) AddLenght(delta, _atEnd, _sectionLenght);
}

// ---------------------------------------------------------------------------------------------
// Whole sections

void Paper::AddSection() {
    AddSections(1, true, resolution);
}

void Paper::AddSections(int _count) {
    AddSections(_count, true, resolution);
}

void Paper::AddSections(int _count, bool _atEnd) {
    AddSections(_count, _atEnd, resolution);
}

void Paper::AddSections(int _count, bool _atEnd, float _sectionLenght) {
    _count = SaneCount(_count);
    if (_count == 0 || !UsableLenght(_sectionLenght, "section length")) return;
    if (_count < 0) {
        RemoveSections(-_count, _atEnd, true, _sectionLenght);
        return;
    }
    const float oldLenght = paperSize.z;
    paperSize.z += static_cast<float>(_count) * _sectionLenght;
    int beyond = 0;
    if (paperSize.z > maxPaperSize.z)
        beyond = OverflowSections(paperSize.z - maxPaperSize.z, paperSize.z - oldLenght, _sectionLenght);

    const int toCreate = _atEnd ? _count - beyond : _count;
    for (int i = 0; i < toCreate; ++i) {
        PaperSection* section = CreatePaperSection();
        if (!section) break;
        section->SetSize({paperSize.x, paperSize.y, _sectionLenght}, false);
        InsertPaperSection(_atEnd ? static_cast<int>(paperSections.size()) : 0, section);
    }
    if (!_atEnd) {
        for (int i = 0; i < beyond && !paperSections.empty(); ++i)
            RemovePaperSection(true);
    }
}

void Paper::RemoveSection() {
    RemoveSections(1, true, true, resolution);
}

void Paper::RemoveSections(int _count) {
    RemoveSections(_count, true, true, resolution);
}

void Paper::RemoveSections(int _count, bool _atEnd) {
    RemoveSections(_count, _atEnd, true, resolution);
}

void Paper::RemoveSections(int _count, bool _atEnd, bool _destroySection) {
    RemoveSections(_count, _atEnd, _destroySection, resolution);
}

void Paper::RemoveSections(int _count, bool _atEnd, bool _destroySection, float _sectionLenght) {
    _count = SaneCount(_count);
    if (_count == 0 || !UsableLenght(_sectionLenght, "section length")) return;
    const float unit = std::isfinite(resolution) && resolution > 0.0f ? resolution : _sectionLenght;
    const int existing = SaneRound(paperSize.z / unit);
    if (existing < _count) _count = existing;
    if (_count == 0) return;
    if (_count < 0) {
        AddSections(-_count, _atEnd, _sectionLenght);
        return;
    }
    const float oldLenght = paperSize.z;
    paperSize.z -= static_cast<float>(_count) * _sectionLenght;
    int logicalOnly = 0;
    if (oldLenght > maxPaperSize.z)
        logicalOnly = OverflowSections(oldLenght - maxPaperSize.z, oldLenght - paperSize.z, _sectionLenght);

    const int toRemove = _atEnd ? _count - logicalOnly : _count;
    for (int i = 0; i < toRemove && !paperSections.empty(); ++i)
        RemovePaperSection(_atEnd ? static_cast<int>(paperSections.size()) - 1 : 0, _destroySection);

    if (!_atEnd) {
        for (int i = 0; i < logicalOnly; ++i) {
            PaperSection* section = CreatePaperSection();
            if (!section) break;
            section->SetSize({paperSize.x, paperSize.y, _sectionLenght}, false);
            InsertPaperSection(static_cast<int>(paperSections.size()), section);
        }
    }
}
