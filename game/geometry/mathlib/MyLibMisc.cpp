// Numbers, lists and layers.
//
// NormalizeNumber rounds the decimals half to even and carries a rounding that reaches the next
// unit into the whole part (999.96 with one decimal is "1 000,0"). The work is done in double,
// which holds every float exactly, so the fraction taken off the whole part loses nothing.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/geometry/mathlib/MyLib.h"

#include <cmath>
#include <string>

using engine::GameObject;

namespace {

// Inserts separator before each group of three digits counted from the right.
std::string GroupThousands(const std::string& digits, std::string_view separator) {
    const size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::string out = digits.substr(0, start);
    const size_t count = digits.size() - start;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out += separator;
        out += digits[start + i];
    }
    return out;
}

template <typename T>
T MaxOf(const std::vector<T>& list) {
    PC_ASSERT(!list.empty(), "MaxOfList needs at least one element");
    T best = list[0];
    for (T v : list)
        if (v > best) best = v;
    return best;
}

}  // namespace

std::string MyLib::NormalizeNumber(float Nombre, int NbrChiffresApresVirgule, std::string_view Virgule,
                                   std::string_view Separateur) {
    const int p = NbrChiffresApresVirgule > 0 ? NbrChiffresApresVirgule : 0;
    long long whole = static_cast<long long>(std::floor(static_cast<double>(Nombre)));
    std::string decimals;
    if (p > 0) {
        // nearbyint rounds half to even in the default rounding mode.
        const long long m = static_cast<long long>(std::nearbyint(std::pow(10.0, p)));
        long long frac = static_cast<long long>(std::nearbyint(
            (static_cast<double>(Nombre) - static_cast<double>(whole)) * static_cast<double>(m)));
        if (frac == m) {
            whole += 1;
            frac = 0;
        }
        decimals = std::to_string(frac);
        if (static_cast<int>(decimals.size()) < p)
            decimals.insert(0, static_cast<size_t>(p) - decimals.size(), '0');
    }
    std::string text = GroupThousands(std::to_string(whole), Separateur);
    if (!decimals.empty()) {
        text += Virgule;
        text += decimals;
    }
    return text;
}

int MyLib::MaxOfList(const std::vector<int>& InputList) {
    return MaxOf(InputList);
}

float MyLib::MaxOfList(const std::vector<float>& InputList) {
    return MaxOf(InputList);
}

bool MyLib::IsPair(int Nbr) {
    return Nbr % 2 == 0;
}

bool MyLib::IsApproximativelyEqual(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

bool MyLib::IntToBool(int Value) {
    return Value != 0;
}

int MyLib::BoolToInt(bool Value) {
    return Value ? 1 : 0;
}

int MyLib::LoopIndex(int index, int size) {
    // An empty list has no index to wrap to; answer 0 instead of dividing by zero.
    if (size <= 0) {
        engine::Debug::LogOnce(engine::LogLevel::Error, "MyLib.LoopIndex.size",
                               "MyLib.LoopIndex: size must be positive; returning 0");
        return 0;
    }
    if (index < 0) return ((index % size) + size) % size;
    return index % size;
}

void MyLib::Swap(int& a, int& b) {
    const int t = a;
    a = b;
    b = t;
}

bool MyLib::IsInLayerMask(const GameObject* obj, int layerMask) {
    return (layerMask & (1 << obj->layer())) != 0;
}
